#pragma once

#include "heroconvert/GameMode.h"
#include "heroconvert/SourceHero.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vandrel::heroconvert {

// Why the target game cannot hold this hero at all (a class it lacks);
// nothing when it can.
std::optional<QString> whyTargetCannotHold(const saves::HeroFile& hero, GameMode to);

// What the target does not keep of the hero itself, one line each: the
// saved dungeon, spells it lacks, a dungeon level it lacks.
QStringList heroChanges(const SourceHero& source, GameMode to);

// The packed hero's own bytes as the target keeps them (its items are the
// writer's to set): the spells and dungeon level the target lacks dropped,
// the port's "made in Hellfire" mark set for the target.
QByteArray heroBytesFor(const saves::HeroFile& hero, GameMode to);

} // namespace vandrel::heroconvert
