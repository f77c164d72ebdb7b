#pragma once

#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace vandrel::files {

// Looks at the written copy before it is flushed and takes the target's
// place; a message refuses it, and the target stays as it was.
using CheckTemporary = std::function<std::optional<QString>(const std::filesystem::path& temporary)>;

// Puts `bytes` in place of the file at `path` (or creates it) so that no
// failure, crash or power cut leaves anything but the old file or the whole
// new one: the bytes go to a temporary file of our own beside the target,
// are checked, flushed to disk, and renamed over the target.
//
// A link keeps being a link: the file it points to is the one replaced.  The
// target's permissions are kept.  Any failure returns the system's reason in
// plain words and leaves no temporary file behind.
std::optional<QString> writeDurably(const std::filesystem::path& path, QByteArrayView bytes,
                                    const CheckTemporary& check = {});
std::optional<QString> writeDurably(const QString& path, QByteArrayView bytes, const CheckTemporary& check = {});

} // namespace vandrel::files
