#pragma once

#include "saves/ItemLayout.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace vandrel::saves {

// A hero's strength, magic and dexterity.
struct Stats {
    int strength = 0;
    int magic = 0;
    int dexterity = 0;
    friend bool operator==(const Stats&, const Stats&) = default;
};

// Whether the stats meet the record's requirements (a signed byte of
// strength, an unsigned one of magic and a signed one of dexterity from
// offset 352).  The flag the game keeps in the record says this of the
// stats the hero had when the game last worked it out.
bool meetsRequirements(QByteArrayView record, const Stats& stats);

// The stat flags as the game works them out when it loads a hero (the port
// does it at every load) and whenever the worn items change: a worn item
// adds its bonuses to strength, magic and dexterity only while the hero,
// with the bonuses of the other worn items that count, meets its
// requirements, so giving up one may take others with it.  The hero's stats
// then, and which worn items count; inventory and belt items are usable
// when those stats meet their requirements.
struct Worn {
    Stats stats;
    std::array<bool, BodySlots> usable{};
};
// `body` holds an empty array where a slot holds nothing.
Worn wear(const Stats& base, const std::array<QByteArray, BodySlots>& body);

} // namespace vandrel::saves
