#pragma once

#include "form/Game.h"
#include "library/Library.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vandrel::library {

// One unique item of a game, and where the player has it.
struct GrailEntry {
    QString name;
    QString base;     // the base item it is made on
    int cursor = -1;  // its picture in the game's cursor numbering; -1 unknown
    QStringList where; // empty: still missing

    bool found() const { return !where.isEmpty(); }
};

// Every unique item the game makes, in the game's own order, with where
// each is among `items` (items of the other game do not count).
std::vector<GrailEntry> grail(Game game, const std::vector<LibraryItem>& items);

// How many of them the player has.
int foundCount(const std::vector<GrailEntry>& entries);

} // namespace vandrel::library
