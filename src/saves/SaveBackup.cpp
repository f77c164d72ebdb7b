/*
 * Sets a save aside before a change and clears away the oldest numbered backups. backUp tries the
 * plain name first and then numbers counted up from the highest present, each through keepAs,
 * which makes a hard link or, once links prove unusable, a copy. The look-ups beforehand only pick
 * a starting name; the claim itself is the link or the exclusive create, which fails on a name in
 * use. A failure travels in errno up to backUp's message, so no call that could change it may come
 * between.
 */
#include "saves/SaveBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::saves {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString firstName(const QString& path) { return path + QStringLiteral(".bak"); }

// Numbered so that `ls` sorts them: three digits, more only past 999.
QString numberedName(const QString& path, qint64 n) { return QStringLiteral("%1.bak.%2").arg(path).arg(n, 3, 10, QLatin1Char('0')); }

// exists() follows links and so misses a dangling one, yet such a name would still fail with
// EEXIST.
bool taken(const QString& name) { return QFileInfo::exists(name) || QFileInfo(name).isSymLink(); }

// The numbered backups beside the save, by number.
std::vector<std::pair<qint64, QString>> numberedBackups(const QString& path)
{
    const QFileInfo save(path);
    const QString prefix = save.fileName() + QStringLiteral(".bak.");
    std::vector<std::pair<qint64, QString>> found;
    // System brings in links whose target is gone, and Hidden the backups of a save whose own name
    // starts with a dot.
    const QStringList names = save.dir().entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        // Twelve digits always fit in a qint64, so the conversion below cannot overflow.
        if (digits.isEmpty() || digits.size() > 12
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        // The digits are kept as written, so a file called .bak.7 is found again as .bak.7 and not
        // as .bak.007.
        found.emplace_back(digits.toLongLong(), path + QStringLiteral(".bak.") + digits.toString());
    }
    // Sorted by number first: 1000 comes after 999, which sorting by name would reverse.
    // nextNumber and pruneBackups both rely on this order.
    std::sort(found.begin(), found.end());
    return found;
}

qint64 nextNumber(const QString& path)
{
    const auto numbered = numberedBackups(path);
    // Gaps are not filled: with 001 and 004 present the next is 5, so a higher number is a later
    // backup.
    return numbered.empty() ? 1 : numbered.back().first + 1;
}

// A copy under a name no file has yet; false with errno set on failure, or
// EEXIST when the name is taken.
bool copyTo(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // O_EXCL makes the check and the claim one step. The copy stays private to the owner until it
    // gets the save's own mode below.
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
        // A write may take only part of the buffer, so the rest is offered again from where it
        // stopped.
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
    // Failing to carry the mode over does not fail the copy, which then stays readable by its
    // owner only.
    if (ok && ::fstat(in, &status) == 0)
        ::fchmod(out, status.st_mode & 07777);
    ok = ok && ::fdatasync(out) == 0;
    const int saved = errno;
    // close stands on the left so that it runs even when the copy has already failed.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // The exclusive create above succeeded, so the file removed here is the one made by this call.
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

// Puts a backup under `name` unless a file has that name already.
enum class Made { Done, Taken, Failed };
// linkWorks belongs to the caller: once linking proves unsupported it turns false, and later names
// go straight to copying. On Failed, errno says why.
Made keepAs(const QByteArray& from, const QString& path, const QString& name, bool& linkWorks)
{
    const QByteArray to = QFile::encodeName(name);
    if (linkWorks) {
        // AT_SYMLINK_FOLLOW links the file itself when the save's path is a symbolic link, so the
        // backup holds the bytes and not another pointer to the path.
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
            // The new name reaches the disk with the change's own flush of
            // the folder, unless the save lives in another folder.
            if (QFileInfo(path).canonicalPath() != QFileInfo(name).absolutePath())
                syncFolder(name);
            return Made::Done;
        }
        if (errno == EEXIST)
            return Made::Taken;
        // No second names here (another device, a file system without
        // them): copy instead.
        if (errno != EXDEV && errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            return Made::Failed;
        linkWorks = false;
    }
    if (copyTo(from, to)) {
        syncFolder(name);
        return Made::Done;
    }
    return errno == EEXIST ? Made::Taken : Made::Failed;
}

} // namespace

Backup backUp(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    bool linkWorks = true;
    const QString first = firstName(path);
    if (!taken(first)) {
        switch (keepAs(from, path, first, linkWorks)) {
        case Made::Done: return {first, {}};
        case Made::Failed: return {{}, QStringLiteral("cannot keep a backup as %1: %2").arg(first, reason(errno))};
        case Made::Taken: break; // made by someone else just now
        }
    }
    // A bound, so that a folder full of backups cannot keep this going.
    qint64 n = nextNumber(path);
    // With 007 the highest, this tries 008, 009 and so on, moving on only when a name turns out to
    // be taken.
    for (int tries = 0; tries < 1000; ++tries, ++n) {
        const QString name = numberedName(path, n);
        switch (keepAs(from, path, name, linkWorks)) {
        case Made::Done: return {name, {}};
        case Made::Failed: return {{}, QStringLiteral("cannot keep a backup as %1: %2").arg(name, reason(errno))};
        case Made::Taken: break;
        }
    }
    return {{}, QStringLiteral("cannot keep a backup: every backup name is taken")};
}

QString nextBackupName(const QString& path)
{
    const QString first = firstName(path);
    if (!taken(first))
        return first;
    qint64 n = nextNumber(path);
    // The listing leaves out folders, so one that bears the next number is stepped over here.
    while (taken(numberedName(path, n)))
        ++n;
    return numberedName(path, n);
}

// A failed backUp leaves the path empty, and then there is nothing to remove.
void dropBackup(const Backup& backup)
{
    if (!backup.path.isEmpty())
        ::unlink(QFile::encodeName(backup.path).constData());
}

QStringList pruneBackups(const QString& path)
{
    const auto numbered = numberedBackups(path);
    QStringList removed;
    // Added on the left because the size is unsigned: size minus 5 would wrap with fewer than five
    // backups. With seven, the first two go. One that cannot be removed is left out of the result.
    for (std::size_t i = 0; i + KeptBackups < numbered.size(); ++i)
        if (::unlink(QFile::encodeName(numbered[i].second).constData()) == 0)
            removed << numbered[i].second;
    return removed;
}

} // namespace vandrel::saves
