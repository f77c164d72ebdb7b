#pragma once

#include "form/Editor.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace vandrel::itemfile {

// Writes the item in the fields to `path`: Hellfire format for a name ending
// in HIF, Diablo format otherwise.  Asks first when a Diablo item would crash
// the game; repairs out-of-range fields; the target then holds exactly the
// item, whatever it held before.  A failure is shown to the user and leaves
// the target as it was.
enum class SaveResult {
    Saved,
    Declined, // no path, or the user said No at the range warning: nothing shown
    Refused,  // the target is no place for an item file; the user has been told
    Failed,   // the item or the target could not be written; the user has been told
};
SaveResult Save_ItemFile(Editor& ed, const QString& path);

// Whether the file at `path` is a saved game or a game archive (it starts
// with the archive signature): an item file is never written over one.
bool isGameArchive(const QString& path);
// What the user is told when a save would have gone over one.
void refuseGameArchive(Editor& ed, const QString& path);
QString gameArchiveRefusal();

// The 400-byte file image of the item for the format of `path`, or what
// stopped it.  Raises the same field events as a save.
struct ImageError {
    QString description;
};
std::variant<QByteArray, ImageError> buildImage(Editor& ed, const QString& path);

// The file image of a record as it stands: a Hellfire item file's header or
// a Diablo one's, then the record.
QByteArray itemFileImage(const QByteArray& record, bool hellfire);

// Replaces the file at `path` with exactly `image`, through a temporary file,
// so that a failure leaves the old file whole.  Returns a description of the
// failure, or an empty text.
QString writeItemFile(const QString& path, const QByteArray& image);

} // namespace vandrel::itemfile
