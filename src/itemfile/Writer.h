#pragma once

#include "form/Editor.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace vandrel::itemfile {

// Writes the item in the fields to `path`: Hellfire format for a name ending
// in HIF, Diablo format otherwise.  Asks first when a Diablo item would crash
// the game; repairs out-of-range fields; replaces the first 400 bytes of the
// target and keeps any bytes after them.  A failure is shown to the user and
// leaves the target as it was.
void Save_ItemFile(Editor& ed, const QString& path);

// The 400-byte file image of the item for the format of `path`, or what
// stopped it.  Raises the same field events as a save.
struct ImageError {
    QString description;
};
std::variant<QByteArray, ImageError> buildImage(Editor& ed, const QString& path);

// Writes `image` over the start of the file at `path` without truncating it,
// through a temporary file, so that a failure leaves the old file whole.
// Returns a description of the failure, or an empty text.
QString writeOverStart(const QString& path, const QByteArray& image);

} // namespace vandrel::itemfile
