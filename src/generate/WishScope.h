#pragma once

#include "generate/SeedSearch.h"
#include "generate/Tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vandrel::generate {

// Where a wished-for item's affixes come from: the magic affixes of a class
// between two levels, or a staff spell's prefix.
struct AffixScope {
    enum class Kind { Affixes, StaffSpell } kind = Kind::Affixes;
    std::uint32_t classes = 0;
    int minLevel = 0;
    int maxLevel = 0;
    bool alwaysOnlyGood = false; // otherwise 2 in 3 items ask for good affixes only
};

// What the generator can do for a wish, worked out before any seed is tried.
struct WishScope {
    bool town = false;
    int packedIndex = 0;  // the base index the packed item gives the generator
    int bonusLevel = -1;  // a dungeon item's bonus level, when it gets one
    int uper = 0;         // the unique chance of the source
    bool onlyGood = false;
    int uniqueOffset = 0; // the port's unique choice, counted from the last
    std::vector<AffixScope> affixScopes;
    std::optional<std::string> impossible; // why the game can never make the wish
};

WishScope scopeOf(const Wish& wish);

// The levels at which the game makes the wish, as runs of levels from the
// first to the last; none when it never does.
std::vector<std::pair<int, int>> levelsThatMake(Wish wish);

} // namespace vandrel::generate
