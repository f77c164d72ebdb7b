#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

#include <sys/stat.h>

namespace vandrel::files {

// What the file system says of a file without reading it.  Two equal stamps
// mean nothing moved as far as the file system tells; the clock it stamps
// files with is coarse, so only a comparison of the bytes proves a file
// unchanged.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    friend bool operator==(const FileStamp& a, const FileStamp& b);
};

// Nothing when the file cannot be looked at.
std::optional<FileStamp> stampOf(const QString& path);

// Whether the file at `path` holds exactly `expected`, compared piece by
// piece as it is read, with no copy of the whole file; or why it could not
// be read.
std::variant<bool, QString> fileHolds(const QString& path, QByteArrayView expected);

} // namespace vandrel::files
