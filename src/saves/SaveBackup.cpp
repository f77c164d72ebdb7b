#include "saves/SaveBackup.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::saves {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString candidate(const QString& path, int n)
{
    return n == 0 ? path + QStringLiteral(".bak") : QStringLiteral("%1.%2.bak").arg(path).arg(n);
}

// A copy under a name no file has yet; false with errno set on failure, or
// EEXIST when the name is taken.
bool copyTo(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok)
            break;
    }
    struct stat status {};
    if (ok && ::fstat(in, &status) == 0)
        ::fchmod(out, status.st_mode & 07777);
    ok = ok && ::fdatasync(out) == 0;
    const int saved = errno;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) {
        ::unlink(to.constData());
        errno = saved ? saved : EIO;
    }
    return ok;
}

void syncFolder(const QString& file)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

Backup backUp(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    bool linkWorks = true;
    // A bound, so that a folder full of backups cannot keep this going.
    for (int n = 0; n < 100000; ++n) {
        const QString name = candidate(path, n);
        const QByteArray to = QFile::encodeName(name);
        if (linkWorks) {
            if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
                // The new name reaches the disk with the change's own flush of
                // the folder, unless the save lives in another folder.
                if (QFileInfo(path).canonicalPath() != QFileInfo(name).absolutePath())
                    syncFolder(name);
                return {name, {}};
            }
            if (errno == EEXIST)
                continue;
            // No second names here (another device, a file system without
            // them): copy instead.
            if (errno != EXDEV && errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
                return {{}, QStringLiteral("cannot keep a backup as %1: %2").arg(name, reason(errno))};
            linkWorks = false;
        }
        if (copyTo(from, to)) {
            syncFolder(name);
            return {name, {}};
        }
        if (errno != EEXIST)
            return {{}, QStringLiteral("cannot keep a backup as %1: %2").arg(name, reason(errno))};
    }
    return {{}, QStringLiteral("cannot keep a backup: every backup name is taken")};
}

QString nextBackupName(const QString& path)
{
    for (int n = 0;; ++n) {
        const QString name = candidate(path, n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

void dropBackup(const Backup& backup)
{
    if (!backup.path.isEmpty())
        ::unlink(QFile::encodeName(backup.path).constData());
}

} // namespace vandrel::saves
