#include "saves/RunningGame.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::saves {

namespace {

constexpr std::array<std::string_view, 3> GameProgramNames{"devilutionx", "diablo.exe", "hellfire.exe"};

// At most `N` bytes of a process's own small file, read straight into
// `buffer`: the scan looks at every process on every change, so it stays
// with plain calls and no allocation.
template <std::size_t N>
std::string_view readSmall(int fd, std::array<char, N>& buffer)
{
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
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

// Whether the command line may name a game the short name does not: Wine
// shows the Windows program there and its own loader's name or a cut one
// as the short name.  Every other process is told by its short name alone,
// which spares two calls per process on every change.
bool mayRunUnderAnotherName(std::string_view comm)
{
    auto lower = [](std::string_view text) {
        std::string folded(text);
        for (char& c : folded)
            c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        return folded;
    };
    const std::string name = lower(comm);
    constexpr std::size_t CutName = 15; // the kernel keeps no more of a name
    return name.size() >= CutName || name.find("wine") != std::string::npos || name.find("preloader") != std::string::npos
        || name.ends_with(".exe");
}

QString gameProcess(std::string_view name, std::string_view id)
{
    return QStringLiteral("%1 (process %2)")
        .arg(QString::fromLocal8Bit(name.data(), qsizetype(name.size())), QString::fromLatin1(id.data(), qsizetype(id.size())));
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
        char path[300];
        std::snprintf(path, sizeof path, "%s/comm", entry->d_name);
        const int commFile = ::openat(::dirfd(dir), path, O_RDONLY | O_CLOEXEC);
        if (commFile < 0)
            continue;
        // The kernel cuts the name to 15 characters; the command line's first
        // word is whole.
        std::array<char, 64> commBuffer;
        std::array<char, 4096> commandBuffer;
        const std::string_view comm = trimmed(readSmall(commFile, commBuffer));
        // Whose the process is matters only for a name worth a second look:
        // its own files belong to its user.
        const bool worthALook = isGameName(comm) || mayRunUnderAnotherName(comm);
        struct stat status {};
        const bool mine = worthALook && ::fstat(commFile, &status) == 0 && status.st_uid == me;
        ::close(commFile);
        if (!mine)
            continue;
        if (isGameName(comm)) {
            found = gameProcess(comm, id);
            break;
        }
        std::snprintf(path, sizeof path, "%s/cmdline", entry->d_name);
        const int commandFile = ::openat(::dirfd(dir), path, O_RDONLY | O_CLOEXEC);
        std::string_view command;
        if (commandFile >= 0) {
            command = readSmall(commandFile, commandBuffer);
            ::close(commandFile);
        }
        const std::string_view program = baseName(command.substr(0, command.find('\0')));
        if (isGameName(program))
            found = gameProcess(program, id);
    }
    ::closedir(dir);
    return found;
}

} // namespace vandrel::saves
