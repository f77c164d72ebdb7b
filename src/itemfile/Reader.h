#pragma once

#include "form/Editor.h"

#include <QString>

namespace vandrel::itemfile {

// Reads one item file into the fields: the path becomes the current file
// (caption, load folder, recent files) even if the read fails; every failure
// is shown to the user and leaves the fields as they were.
void Load_ItemFile(Editor& ed, const QString& path);

// Files longer than this are not item files.
inline constexpr qint64 MaxItemFileLength = 32767;

} // namespace vandrel::itemfile
