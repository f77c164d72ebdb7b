#pragma once

#include "form/Editor.h"
#include "itemfile/Formats.h"

#include <QByteArrayView>

#include <QString>

namespace vandrel::itemfile {

// Reads one item file into the fields and makes it the current file (caption,
// Reload); the load folder and the recent files take the path even if the
// read fails.  Every failure is shown to the user, naming the file, and
// leaves the window as it was: the item, the current file and the caption.
// False when nothing was read.
bool Load_ItemFile(Editor& ed, const QString& path);

// Reads one record into the fields once its bytes are in hand, as for a file
// of `format`; `record` holds at least the format's record length.
void Load_Record(Editor& ed, QByteArrayView record, const FormatInfo& format);

// Files longer than this are not item files.
inline constexpr qint64 MaxItemFileLength = 32767;

} // namespace vandrel::itemfile
