#include "files/DurableFile.h"

#include "files/NativeNames.h"


#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::files {

namespace {

namespace fs = std::filesystem;

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file a chain of links ends at.  A link to a file that does not exist
// yet names the file to create, as writing through the link would.
std::optional<fs::path> followLinks(fs::path path, QString& why)
{
    // As many hops as the system itself allows before it calls it a loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            why = reason(error.value());
            return std::nullopt;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    why = reason(ELOOP);
    return std::nullopt;
}

// A name no other writer picks: created with O_EXCL, so an existing file is
// never opened, whoever made it.
int createTemporary(const fs::path& folder, fs::path& temporary)
{
    std::random_device entropy;
    static constexpr char Digits[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".vandrel-";
        for (std::uint32_t bits = entropy(), i = 0; i < 8; ++i, bits >>= 4)
            name += Digits[bits & 15];
        temporary = folder / (name + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// Makes the rename itself survive a power cut.  The new file is already in
// place and complete, so a folder that cannot be flushed is no failure.
void flushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<QString> writeDurably(const fs::path& path, QByteArrayView bytes, const CheckTemporary& check)
{
    QString why;
    const std::optional<fs::path> target = followLinks(path, why);
    if (!target)
        return why;
    fs::path folder = target->parent_path();
    if (folder.empty())
        folder = ".";

    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return reason(EISDIR);

    fs::path temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0)
        return errno == ENOENT ? QStringLiteral("no such folder") : reason(errno);

    const auto fail = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        return reason(error);
    };
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno, true);
    if (!writeAll(fd, bytes))
        return fail(errno, true);
    if (check) {
        // The disk writes while the copy is checked; the flush below then
        // waits only for what is left.  The check reads what the file holds
        // either way: the copy the system keeps of it.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (std::optional<QString> refused = check(temporary)) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return refused;
        }
    }
    if (::fdatasync(fd) != 0)
        return fail(errno, true);
    if (::close(fd) != 0)
        return fail(errno, false);
    if (::rename(temporary.c_str(), target->c_str()) != 0)
        return fail(errno, false);
    flushFolder(folder);
    return std::nullopt;
}

std::optional<QString> writeDurably(const QString& path, QByteArrayView bytes, const CheckTemporary& check)
{
    return writeDurably(nativePath(path), bytes, check);
}

} // namespace vandrel::files
