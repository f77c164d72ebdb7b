/*
 * Tells whether a file changed, either cheaply from its metadata or surely from its bytes. The
 * comparison reads through one 64 KiB buffer and stops at the first difference, so its memory use
 * does not grow with the file.
 */
#include "files/FileCompare.h"

#include <QFile>

#include <array>
#include <cstring>

namespace vandrel::files {

namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

} // namespace

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && sameTime(a.modified, b.modified)
        && sameTime(a.changed, b.changed);
}

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat status {};
    // Follows links, so the stamp describes the file a link points to.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

std::variant<bool, QString> fileHolds(const QString& path, QByteArrayView expected)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return f.errorString();
    // A different size settles the answer without reading anything.
    if (f.size() != expected.size())
        return false;
    std::array<char, 64 * 1024> piece;
    qsizetype at = 0;
    for (;;) {
        const qint64 n = f.read(piece.data(), qint64(piece.size()));
        if (n < 0)
            return f.errorString();
        if (n == 0)
            return at == expected.size();
        // The length is tested first: a file that grew since the size check would otherwise make
        // memcmp read past the end of the expected bytes.
        if (n > expected.size() - at || std::memcmp(piece.data(), expected.data() + at, std::size_t(n)) != 0)
            return false;
        at += qsizetype(n);
    }
}

} // namespace vandrel::files
