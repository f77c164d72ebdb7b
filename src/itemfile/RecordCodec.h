#pragma once

#include "form/Editor.h"
#include "itemfile/Formats.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

namespace vandrel::itemfile {

// Moves the record's bytes into the fields in table order; every write raises
// the field's events.  `record` must hold at least the format's record length
// (the reader checks before it starts, so nothing is half-decoded).
void decodeRecord(Editor& ed, QByteArrayView record, const FormatInfo& format);

// The 368 record bytes (372 with the Hellfire tail) built from the fields, or a
// description of the value that cannot be encoded.
struct EncodeError {
    QString description;
};
std::variant<QByteArray, EncodeError> encodeRecord(Editor& ed, bool hellfire);

// The game keeps some members as four-byte signed numbers of which an item
// file's field holds only the first byte, so that a negative one (a
// multiplier of -4) reads as 252 and would be written as 252.  Gives each
// such member of `encoded` the sign it has in `source`, the record the
// fields were read from, where the field left its first byte as it was.
void keepNegativeMembers(QByteArray& encoded, QByteArrayView source);

// The game's item class numbering differs between Diablo and Hellfire:
// Hellfire inserted four oils at 83..86 and the Scroll of Search at 92.
int itemClassFromDiablo(int diabloByte);
int itemClassToDiablo(int hellfireClass); // Hellfire-only classes stay as they are
bool isHellfireOnlyClass(double hellfireClass);

} // namespace vandrel::itemfile
