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
    QStringList where; // where the player has it now
    // When the library last listed it and where: a unique once found counts
    // as found even after it has left every save.  Empty: never seen.
    QString lastSeen; // ISO 8601, UTC
    QString lastWhere;

    bool found() const { return !where.isEmpty() || !lastSeen.isEmpty(); }
};

// Every unique item the game makes, in the game's own order, with where
// each is among `items` (items of the other game do not count), and when
// and where it was last seen as `seen` (of this game) remembers.
std::vector<GrailEntry> grail(Game game, const std::vector<LibraryItem>& items, const std::vector<SeenUnique>& seen = {});

// Only the found entries, or only the missing.
enum class GrailShown { All, Found, Missing };
std::vector<GrailEntry> grailShown(std::vector<GrailEntry> entries, GrailShown shown);

// How many of them the player has.
int foundCount(const std::vector<GrailEntry>& entries);

} // namespace vandrel::library
