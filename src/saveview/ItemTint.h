#pragma once

#include "form/Picture.h"
#include "saves/HeroStats.h"

#include <QByteArrayView>

namespace vandrel::saveview {

// The game draws an item whose requirements the hero does not meet in red:
// it reads the record's stat flag (a 32-bit truth value at offset 356) and
// does not work the requirements out again while it draws.
bool drawnInRed(QByteArrayView record);

// The hero's stats and the requirements, as the save's rules see them.
using saves::meetsRequirements;
using saves::Stats;
using saves::wear;
using saves::Worn;

// The outline the game draws round the item the mouse points at: red when
// the item is drawn in red, else blue for any magic or unique item (the
// record's quality byte at offset 60 not 0), else white.
enum class Outline { White, Blue, Red };
Outline outlineOf(QByteArrayView record, bool red);

// The picture in the game's red: each pixel a red of its own brightness,
// undrawn pixels left undrawn.
Picture redTinted(const Picture& picture);

} // namespace vandrel::saveview
