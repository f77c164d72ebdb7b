#pragma once

#include "vault/SearchKeys.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace vandrel::vault {

// The rules an item was made under, as far as where it came from tells:
// a save's shareware and multiplayer modes; the port's rules otherwise.
struct ItemOrigin {
    bool hellfire = false; // a Hellfire record (372 bytes, Hellfire numbering)
    bool shareware = false;
    bool multiplayer = false;
};

// What the search columns hold of one item, worked out from its record as
// the game would show it: its names, what it is made of, the numbers of its
// description and the lines of the description itself.
struct ItemFacts {
    QString name;           // as the game shows it now
    QString storedName;     // the record's name before identifying
    QString identifiedName; // and after
    QString base;           // the base item's name in the game's table
    int quality = 0;        // 0 normal, 1 magic, 2 unique
    QString prefix, suffix, unique; // empty when none
    bool identified = false;
    std::optional<bool> genuine; // none when the game makes nothing to compare
    std::array<qint64, NumberKeyCount> numbers{}; // in the order of numberKeys()
    QString names;          // what words search: every name of the item
    QString lines;          // and the description's lines, as shown once identified
};

// Nothing for a record shorter than the game's 368 bytes.
std::optional<ItemFacts> itemFacts(const QByteArray& record, const ItemOrigin& origin);

} // namespace vandrel::vault
