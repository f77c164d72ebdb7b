#pragma once

#include "generate/Rules.h"
#include "generate/Tables.h"

#include <array>
#include <cstdint>

namespace vandrel::generate {

// A list the game draws a position from: table indices in the game's order,
// a doubled entry listed twice.  No game list holds more than 256 entries.
struct CandidateList {
    std::array<std::uint8_t, 256> at; // the first `count` are set
    int count = 0;

    void add(int index)
    {
        if (count < static_cast<int>(at.size()))
            at[static_cast<size_t>(count++)] = static_cast<std::uint8_t>(index);
    }
    bool contains(int index) const
    {
        for (int k = 0; k < count; ++k)
            if (at[static_cast<size_t>(k)] == index)
                return true;
        return false;
    }
};

// Prefixes an item of the affix classes may get between the two levels.
CandidateList prefixCandidates(const Tables& t, int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood);

// Suffixes likewise, without those of the side opposite the prefix's.
CandidateList suffixCandidates(const Tables& t, int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood,
                               Side prefixSide);

// A staff with a spell: every staff prefix up to the level, charges too.
CandidateList staffPrefixCandidates(const Tables& t, int maxLevel, bool onlyGood);

// Uniques of the base's unique type up to the bonus level, in table order.
CandidateList uniqueCandidates(const Tables& t, int uniqueBase, int bonusLevel);

// The stores a town item can come from.
enum class Store { Smith, Premium, Wirt, Adria, Pepin };

// The base items a store chooses from when it makes an item of this level
// (the premium list: the level range minLevel..maxLevel).
CandidateList storeBases(const Tables& t, const Rules& rules, Store store, int minLevel, int maxLevel);

} // namespace vandrel::generate
