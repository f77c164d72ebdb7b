#pragma once

#include <QByteArray>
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

// The moments of a write, for tests that change the target at each.
enum class WriteStep {
    Started, // nothing written yet
    Written, // the temporary file holds the bytes, not yet checked
    Checked, // the check passed, not yet flushed
    Flushed, // on the disk, about to take the target's place
};

// A write that takes the place only of the very file its caller read.
struct Replacement {
    // What the target must hold at the moment it is replaced; none: there
    // must be no target.  Anything else there is left as it is.
    std::optional<QByteArray> expected;
    CheckTemporary check;
    // Removes the temporary files of writes killed before, beside the target.
    bool removeLeftovers = false;
    std::function<void(WriteStep, const std::filesystem::path& temporary)> atStep;
    // The system's renameat2, for tests of a file system that refuses the
    // exchange of two names.
    std::function<int(const char* from, const char* to, unsigned flags)> rename;
};

struct WriteFailure {
    QString why;
    bool targetChanged = false; // the target is no longer what the caller read: refused, not failed
};

// As writeDurably, but the target is swapped out in one step with the new
// file and compared with what the caller read; another file found there is
// swapped back in, and nothing is written.  Where the file system cannot
// swap two names, the comparison comes just before the rename.
std::optional<WriteFailure> replaceDurably(const QString& path, QByteArrayView bytes, const Replacement& how);

// Whether `name` is one of the temporary files our writes make.
bool isOurTemporaryName(QStringView name);

} // namespace vandrel::files
