#include "saves/RunningGame.h"

#include <QFile>

#include <array>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::saves {

namespace {

constexpr std::array<std::string_view, 3> GameProgramNames{"devilutionx", "diablo.exe", "hellfire.exe"};

// A process's own small file, at most `N` bytes of it, read straight into
// `buffer`: the scan looks at every process of the user on every change, so
// it stays with plain calls and no allocation.
template <std::size_t N>
std::string_view readSmall(int folder, const char* name, std::array<char, N>& buffer)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return n > 0 ? std::string_view(buffer.data(), std::size_t(n)) : std::string_view();
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    while (!text.empty() && std::string_view(" \t\r\n").find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    return text;
}

// The last part of a path, whichever separator it uses: Wine passes
// Windows paths ("C:\GOG Games\Diablo\Diablo.exe").
std::string_view baseName(std::string_view path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return trimmed(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool isGameName(std::string_view name)
{
    for (const std::string_view game : GameProgramNames) {
        if (name.size() != game.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            const char c = name[i];
            same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == game[i];
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> runningGame(const QString& processes)
{
    DIR* dir = ::opendir(QFile::encodeName(processes).constData());
    if (!dir)
        return std::nullopt;
    const uid_t me = ::getuid();
    std::optional<QString> found;
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string_view id(entry->d_name);
        if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != me)
            continue;
        const int folder = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue;
        // The kernel cuts the name to 15 characters; the command line's first
        // word is whole.
        std::array<char, 64> commBuffer;
        std::array<char, 4096> commandBuffer;
        const std::string_view comm = trimmed(readSmall(folder, "comm", commBuffer));
        const std::string_view command = readSmall(folder, "cmdline", commandBuffer);
        const std::string_view program = baseName(command.substr(0, command.find('\0')));
        ::close(folder);
        for (const std::string_view name : {comm, program})
            if (!found && isGameName(name))
                found = QStringLiteral("%1 (process %2)")
                            .arg(QString::fromLocal8Bit(name.data(), qsizetype(name.size())),
                                 QString::fromLatin1(id.data(), qsizetype(id.size())));
    }
    ::closedir(dir);
    return found;
}

} // namespace vandrel::saves
