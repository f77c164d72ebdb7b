/*
 * Reads item files from the disk and turns each into a new item with its facts, or into a one-line
 * reason. One file and a batch go through the same reader, which checks the name, then the read,
 * then the length, before it copies the record out. A large batch is split into even runs of
 * paths, one for each thread, and the results keep the order of the paths.
 */
#include "vault/ItemFiles.h"

#include "files/NativeNames.h"
#include "itemfile/Formats.h"
#include "threads/UsableCores.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace vandrel::vault {

namespace {

// Files longer than this are not item files, as the editor's reader says.
constexpr qsizetype MaxItemFileLength = 32767;

QString systemReason(int error)
{
    if (error == ENOENT)
        return QStringLiteral("no such file");
    if (error == EISDIR)
        return QStringLiteral("a folder, not a file");
    return QString::fromLocal8Bit(std::strerror(error));
}

// `bytes` is scratch space: each call sizes it anew and overwrites it, and nothing returned points
// into it.
std::variant<NewItem, QString> readInto(const QString& path, const QString& here, QByteArray& bytes)
{
    const itemfile::FormatInfo* format = itemfile::formatOf(path);
    if (!format)
        return QStringLiteral("not an item file name: item files end in .itm, .hif, .mif or .die");
    const int fd = files::openForReading(path);
    if (fd < 0)
        return systemReason(errno);
    // One byte past the limit tells a file that is too long.  A file gives
    // fewer bytes than asked for only at its end: no second read to hear it.
    bytes.resize(MaxItemFileLength + 1);
    qsizetype size = 0;
    int error = 0;
    while (size < bytes.size()) {
        const qsizetype asked = bytes.size() - size;
        const ssize_t n = ::read(fd, bytes.data() + size, static_cast<size_t>(asked));
        if (n < 0 && errno == EINTR)
            continue;
        // Kept before ::close, which may set errno itself.
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        size += n;
        if (n < asked)
            break;
    }
    ::close(fd);
    if (error != 0)
        return systemReason(error);
    if (size > MaxItemFileLength)
        return QStringLiteral("the file is too long to be an item file (more than %1 bytes)").arg(MaxItemFileLength);
    // Only a file shorter than this is refused; bytes after the record are ignored.
    const qsizetype needed = format->recordStart + format->recordLength;
    if (size < needed)
        return QStringLiteral("the file is too short for %1 item file: it has %2 bytes, the format needs %3")
            .arg(QLatin1String(format->extension))
            .arg(size)
            .arg(needed);
    NewItem item;
    // A deep copy, since the buffer is used again for the next file.
    item.record = QByteArray(bytes.constData() + format->recordStart, format->recordLength);
    item.origin.hellfire = !format->diablo;
    item.file = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : here + QLatin1Char('/') + path);
    // Worked out here, on the reading thread, while the record is at hand.
    item.facts = itemFacts(item.record, item.origin);
    return item;
}

} // namespace

std::variant<NewItem, QString> readItemFile(const QString& path)
{
    QByteArray bytes;
    return readInto(path, QDir::currentPath(), bytes);
}

std::vector<std::variant<NewItem, QString>> readItemFiles(const QStringList& paths)
{
    // Sized before any thread starts, so that each writes only its own elements and needs no lock.
    std::vector<std::variant<NewItem, QString>> items(std::size_t(paths.size()));
    const QString here = QDir::currentPath();
    auto work = [&](qsizetype from, qsizetype to) {
        QByteArray bytes; // one buffer for all of a thread's files
        for (qsizetype i = from; i < to; ++i)
            items[std::size_t(i)] = readInto(paths[i], here, bytes);
    };
    constexpr qsizetype WorthAThread = 256;
    const qsizetype threads = qsizetype(vandrel::threads::workerCount(8, 8));
    if (threads == 1 || paths.size() < 2 * WorthAThread) {
        work(0, paths.size());
        return items;
    }
    std::vector<std::thread> helpers;
    // Rounded up so that no path is left over: 513 paths on 8 threads make shares of 65, and the
    // last thread's end, 520, is cut back to 513.
    const qsizetype share = (paths.size() + threads - 1) / threads;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(work, std::min(paths.size(), t * share), std::min(paths.size(), (t + 1) * share));
    // The calling thread takes the first share itself. The helpers use this function's locals by
    // reference, so they must be joined before it returns.
    work(0, std::min(paths.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    return items;
}

} // namespace vandrel::vault
