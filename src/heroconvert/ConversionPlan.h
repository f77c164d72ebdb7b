#pragma once

#include "heroconvert/GameMode.h"
#include "heroconvert/SourceHero.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace vandrel::heroconvert {

// What becomes of an item when its hero goes to another game or mode.
enum class Fate {
    Stays,       // the target loads it as this very item
    Becomes,     // the target makes another item of its seed
    LosesEdits,  // an edited item in a multiplayer target: only what its seed makes survives
    Cleared,     // the target game deletes it
    Unusable,    // the multiplayer check makes it unusable there
};

// The words the preview gives each fate ("stays", "is cleared").
QString fateWords(Fate fate);

struct ItemFate {
    saves::Area area = saves::Area::Inventory;
    int index = 0;
    QString slot;    // as `save list` names it
    QString name;    // the item's name as the source game shows it
    Fate fate = Fate::Stays;
    QString becomes; // the name of what the target makes, for Becomes (and LosesEdits when it differs)
    QString why;     // one line: what differs, what clears it
    QByteArray source; // the record as the source game loads it
    // What the new save keeps: the record as the target game loads it
    // (numbered as its item files number it); empty when cleared.
    QByteArray target;
    std::optional<saves::CellRect> cells;
};

struct ConversionPlan {
    GameMode from, to;
    QString hero;
    std::vector<ItemFate> items;
    QStringList heroChanges; // what the target cannot keep of the hero itself, one line each
    // Whether the new hero keeps the item: everything but what the target
    // clears; with keepInVault only what stays.
    bool keeps(const ItemFate& item, bool keepInVault) const;
};

// Works out, without writing anything, what becomes of the hero and each of
// its items in the target: the target's base items and records, what the
// port clears there, and in multiplayer what the game makes of each seed
// (through the game's own item generation) and its multiplayer check.
// Refused, in one line, for a hero the target cannot hold at all or a
// target that is the source's own game and mode.
std::variant<ConversionPlan, QString> planConversion(const SourceHero& source, GameMode to);

} // namespace vandrel::heroconvert
