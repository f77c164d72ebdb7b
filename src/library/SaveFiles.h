#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vandrel::library {

// What tells a save that has not changed since it was last read: the file
// system's own identity of the file, its size and the time it was last
// written, to the nanosecond.  A save rewritten in place or replaced by
// another file differs in one of them.
struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 mtime = 0; // nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};

// The file's stamp, or why it has none (it cannot be looked at, or it is
// not a plain file).
std::variant<FileStamp, QString> stampOf(const QString& path);

// Whether a file of this name is a saved game or a stash of the games or
// the port (*.sv, *.hsv, the original Hellfire's *.drv), by any letter case.
bool isSaveFileName(const QString& fileName);

// The saves a folder holds, not looking into folders below it, sorted by
// name; every path from the root.
QStringList saveFilesIn(const QString& folder);

} // namespace vandrel::library
