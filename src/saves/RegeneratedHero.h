#pragma once

#include "saves/HeroFile.h"
#include "generate/Rules.h"
#include "saves/SaveContents.h"

namespace vandrel::saves {

// A hero the save keeps only in packed form (a multiplayer save, or a hero
// never saved) has its items made anew, as the game does when it loads the
// hero: each slot's seed, creation info and base index through the game's
// item generation, under the port's rules for the save's game and mode.
// The listed items are marked regenerated.
// The hero's own values a few unique powers read while the game makes them.
generate::Hero heroValuesOf(const HeroFile& hero);

SaveContents regeneratedContents(const HeroFile& hero, bool hellfire, bool shareware, bool multiplayer);

} // namespace vandrel::saves
