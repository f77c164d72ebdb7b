#pragma once

#include <QByteArray>
#include <QString>

namespace vandrel::text {

// Item files and the reference data file are 8-bit Windows-1252 text.  Every
// byte 0..255 maps to its own character and back (the five bytes 1252 leaves
// unassigned map to the C1 controls of the same value), so a name survives a
// read and a write byte for byte.

QString fromCp1252(const char* data, qsizetype size);
inline QString fromCp1252(const QByteArray& bytes) { return fromCp1252(bytes.constData(), bytes.size()); }

// One byte per character; a character that has no byte becomes '?'.
QByteArray toCp1252(const QString& text);

} // namespace vandrel::text
