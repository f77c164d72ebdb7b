#include "saves/SaveBackup.h"

#include "files/DurableFile.h"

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

// Writes `bytes` under a name no file has yet, flushed to disk, with the
// save's permissions; false with errno set on failure, or EEXIST when the
// name is taken.
bool writeNew(const QByteArray& name, QByteArrayView bytes, mode_t mode)
{
    const int out = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t w = ::write(out, bytes.data() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            ok = false;
        else
            done += w;
    }
    ok = ok && ::fchmod(out, mode) == 0 && ::fdatasync(out) == 0;
    const int saved = errno;
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(name.constData());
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
Made keepAs(QByteArrayView bytes, mode_t mode, const QString& name)
{
    if (writeNew(QFile::encodeName(name), bytes, mode)) {
        syncFolder(name);
        return Made::Done;
    }
    return errno == EEXIST ? Made::Taken : Made::Failed;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A backup that is another name of the save itself (left so by a write of
// an older version killed at the wrong moment) changes with the save the
// game writes in place: it gets bytes of its own, the save's as they are.
void separateFromSave(const QString& path, const struct stat& save)
{
    QStringList names{firstName(path)};
    for (const auto& numbered : numberedBackups(path))
        names << numbered.second;
    for (const QString& name : names) {
        struct stat backup {};
        if (::lstat(QFile::encodeName(name).constData(), &backup) != 0 || !sameFile(backup, save))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files::writeDurably(name, file.readAll());
    }
}

} // namespace

Backup backUp(const QString& path, QByteArrayView bytes)
{
    // A save gone meanwhile is the change's to refuse, not the backup's.
    struct stat save {};
    const bool there = ::stat(QFile::encodeName(path).constData(), &save) == 0;
    if (there && save.st_nlink > 1)
        separateFromSave(path, save);
    const mode_t mode = there ? save.st_mode & 07777 : 0600;
    const QString first = firstName(path);
    if (!taken(first)) {
        switch (keepAs(bytes, mode, first)) {
        case Made::Done: return {first, {}};
        case Made::Failed: return {{}, QStringLiteral("cannot keep a backup as %1: %2").arg(first, reason(errno))};
        case Made::Taken: break; // made by someone else just now
        }
    }
    // A bound, so that a folder full of backups cannot keep this going.
    qint64 n = nextNumber(path);
    for (int tries = 0; tries < 1000; ++tries, ++n) {
        const QString name = numberedName(path, n);
        switch (keepAs(bytes, mode, name)) {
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
