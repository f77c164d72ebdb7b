#include "files/DurableFile.h"

#include "files/FileCompare.h"
#include "files/NativeNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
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

// Every write holds its folder shared while its temporary file exists;
// removing the leftovers of killed writes takes it alone.  So a temporary
// file is a leftover only when no write of ours is under way beside it, in
// any process (a lock of the open folder, which the system lets go when a
// process dies).
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool alone() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }
    // Another process removes leftovers for a moment at most: waited for a
    // bounded time, then the write goes on unlocked rather than not at all.
    void share()
    {
        for (int wait = 0; m_fd >= 0 && wait < 2000; ++wait) {
            if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
                return;
            ::usleep(1000);
        }
    }

private:
    int m_fd;
};

void removeLeftovers(const fs::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTemporaryName(QString::fromLatin1(entry->d_name)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

int systemRename(const char* from, const char* to, unsigned flags) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags); }

// What a file system says when it cannot swap two names or refuse to replace.
bool flagRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Whether the file at `path` is a plain file holding `expected`.
std::variant<bool, QString> plainFileHolds(const fs::path& path, QByteArrayView expected)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::variant<bool, QString>(false) : reason(errno);
    if (!S_ISREG(st.st_mode))
        return false;
    return fileHolds(QFile::decodeName(path.c_str()), expected);
}

std::optional<WriteFailure> put(const fs::path& path, QByteArrayView bytes, const Replacement& how, bool guarded)
{
    const auto failure = [](QString why) { return std::optional<WriteFailure>(WriteFailure{std::move(why), false}); };
    const auto changed = [] {
        return std::optional<WriteFailure>(WriteFailure{QStringLiteral("the file changed since it was read"), true});
    };
    QString why;
    const std::optional<fs::path> target = followLinks(path, why);
    if (!target)
        return failure(why);
    fs::path folder = target->parent_path();
    if (folder.empty())
        folder = ".";

    FolderLock lock(folder);
    if (how.removeLeftovers && lock.alone())
        removeLeftovers(folder);
    lock.share();

    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return failure(reason(EISDIR));
    if (guarded && replacing != how.expected.has_value())
        return changed();

    const auto step = [&](WriteStep s, const fs::path& temporary) {
        if (how.atStep)
            how.atStep(s, temporary);
    };
    step(WriteStep::Started, {});
    fs::path temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0)
        return failure(errno == ENOENT ? QStringLiteral("no such folder") : reason(errno));

    bool holding = true;
    const auto dropTemporary = [&] {
        if (holding)
            ::close(fd);
        holding = false;
        ::unlink(temporary.c_str());
    };
    const auto fail = [&](int error) {
        dropTemporary();
        return failure(reason(error));
    };
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (!writeAll(fd, bytes))
        return fail(errno);
    step(WriteStep::Written, temporary);
    if (how.check) {
        // The disk writes while the copy is checked; the flush below then
        // waits only for what is left.  The check reads what the file holds
        // either way: the copy the system keeps of it.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (std::optional<QString> refused = how.check(temporary)) {
            dropTemporary();
            return failure(*refused);
        }
    }
    step(WriteStep::Checked, temporary);
    if (::fdatasync(fd) != 0)
        return fail(errno);
    step(WriteStep::Flushed, temporary);
    struct stat mine {};
    if (::fstat(fd, &mine) != 0)
        return fail(errno);
    // Closed once the new file is in place: the flush has reported whatever
    // the close could.
    const auto done = [&]() -> std::optional<WriteFailure> {
        ::close(fd);
        holding = false;
        flushFolder(folder);
        return std::nullopt;
    };
    const auto renameOver = [&]() -> std::optional<WriteFailure> {
        if (::rename(temporary.c_str(), target->c_str()) != 0)
            return fail(errno);
        return done();
    };
    if (!guarded)
        return renameOver();

    const auto rename2 = how.rename ? how.rename : systemRename;
    if (!how.expected) {
        if (rename2(temporary.c_str(), target->c_str(), RENAME_NOREPLACE) == 0)
            return done();
        if (errno == EEXIST) {
            dropTemporary();
            return changed();
        }
        if (!flagRefused(errno))
            return fail(errno);
        struct stat there {};
        if (::lstat(target->c_str(), &there) == 0) {
            dropTemporary();
            return changed();
        }
        return renameOver();
    }

    // The old file and the new one swap names in one step; whatever stood
    // there is then compared, under the temporary name, and put back unless
    // it is the file read.
    if (rename2(temporary.c_str(), target->c_str(), RENAME_EXCHANGE) == 0) {
        const auto same = plainFileHolds(temporary, *how.expected);
        if (std::holds_alternative<bool>(same) && std::get<bool>(same)) {
            ::unlink(temporary.c_str());
            return done();
        }
        if (rename2(temporary.c_str(), target->c_str(), RENAME_EXCHANGE) != 0) {
            const int error = errno;
            // Under our temporary name the next change would clear it away
            // as a leftover: it gets a name of its own beside the target.
            fs::path kept = temporary;
            for (int n = 1; n < 1000; ++n) {
                const fs::path name = target->string() + ".found-" + std::to_string(n);
                if (rename2(temporary.c_str(), name.c_str(), RENAME_NOREPLACE) == 0) {
                    kept = name;
                    break;
                }
                if (errno != EEXIST)
                    break;
            }
            ::close(fd);
            holding = false;
            return WriteFailure{QStringLiteral("the file changed since it was read, and the file found in its place "
                                               "cannot be put back; it is kept as %1: %2")
                                    .arg(QFile::decodeName(kept.c_str()), reason(error)),
                                false};
        }
        // Only our own file goes, should yet another have come meanwhile.
        struct stat back {};
        if (::lstat(temporary.c_str(), &back) == 0 && back.st_dev == mine.st_dev && back.st_ino == mine.st_ino)
            ::unlink(temporary.c_str());
        ::close(fd);
        holding = false;
        if (const QString* unreadable = std::get_if<QString>(&same))
            return failure(QStringLiteral("cannot read the file to compare: ") + *unreadable);
        return changed();
    }
    if (!flagRefused(errno))
        return fail(errno);
    // No swap here: the comparison comes as late as it can, after the flush.
    const auto same = plainFileHolds(*target, *how.expected);
    if (const QString* unreadable = std::get_if<QString>(&same)) {
        dropTemporary();
        return failure(QStringLiteral("cannot read the file to compare: ") + *unreadable);
    }
    if (!std::get<bool>(same)) {
        dropTemporary();
        return changed();
    }
    return renameOver();
}

} // namespace

std::optional<QString> writeDurably(const fs::path& path, QByteArrayView bytes, const CheckTemporary& check)
{
    Replacement how;
    how.check = check;
    if (auto failed = put(path, bytes, how, false))
        return failed->why;
    return std::nullopt;
}

std::optional<WriteFailure> replaceDurably(const QString& path, QByteArrayView bytes, const Replacement& how)
{
    return put(nativePath(path), bytes, how, true);
}

bool isOurTemporaryName(QStringView name)
{
    static constexpr QStringView Head = u".vandrel-", Tail = u".tmp";
    if (name.size() != Head.size() + 8 + Tail.size() || !name.startsWith(Head) || !name.endsWith(Tail))
        return false;
    const QStringView digits = name.mid(Head.size(), 8);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

std::optional<QString> writeDurably(const QString& path, QByteArrayView bytes, const CheckTemporary& check)
{
    return writeDurably(nativePath(path), bytes, check);
}

} // namespace vandrel::files
