#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace vandrel::heroconvert {

// A base index of one game's item files in the other game's numbering;
// nothing when that game has no such item.
std::optional<int> baseIndexIn(int index, bool fromHellfire, bool toHellfire);

// An item record (numbered as its game's item files number it) as the other
// game keeps it: 368 bytes for Diablo, 372 for Hellfire, its base index
// renumbered, its own game flag (made by Hellfire's rules or not) as it
// was, so that its durability, charges and identification stay its own.
// Why not in one line: the target has no such base item, or the item has
// effects only Hellfire's records hold.  An empty record stays empty.
std::variant<QByteArray, QString> recordIn(const QByteArray& record, bool fromHellfire, bool toHellfire);

} // namespace vandrel::heroconvert
