#pragma once

#include "form/Editor.h"
#include "itemfile/Formats.h"

#include <QByteArrayView>

#include <QString>

namespace vandrel::itemfile {

// Reads one item file into the fields: the path becomes the current file
// (caption, load folder, recent files) even if the read fails; every failure
// is shown to the user and leaves the fields as they were.
void Load_ItemFile(Editor& ed, const QString& path);

// Reads one record into the fields once its bytes are in hand, as for a file
// of `format`; `record` holds at least the format's record length.
void Load_Record(Editor& ed, QByteArrayView record, const FormatInfo& format);

// Files longer than this are not item files.
inline constexpr qint64 MaxItemFileLength = 32767;

} // namespace vandrel::itemfile
