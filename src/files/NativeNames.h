#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <filesystem>

namespace vandrel::files {

// File names on Linux are bytes, and not every name is valid UTF-8 (a name
// made on an older system in Latin-1, say).  Such a name is carried in a
// QString with each byte that is not part of valid UTF-8 as one lone
// surrogate U+DC80..U+DCFF, and turned back into the very same bytes; a
// valid name is plain UTF-8 both ways.
QString fromNativeName(QByteArrayView bytes);
QByteArray nativeName(const QString& name);
std::filesystem::path nativePath(const QString& name);

// Opens the file of that name read-only, by its bytes, without waiting on a
// pipe: the descriptor, or -1 with errno set.
int openForReading(const QString& name);

} // namespace vandrel::files
