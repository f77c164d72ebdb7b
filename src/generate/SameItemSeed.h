#pragma once

#include "generate/Rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vandrel::generate {

// A fresh seed for an item that must stop being the same item as another to
// the game (its seed, creation info and base item), chosen so that the game
// makes the same item of it: the port names an identified magic item after
// what its seed makes, and New Game remakes every item from its seed.
struct SameItemSearch {
    double seconds = 2; // at most, on every usable core; 0: no search
    // The seeds the new one must not be (another item's); asked from the
    // search's threads, so it must be safe to call from several at once.
    std::function<bool(std::uint32_t)> taken;
    // Compare the item as the port does in its Hellfire game (by the game
    // that made it: bit 0 of the port's flags).
    bool portRecord = false;
};

struct SameItemSeed {
    std::optional<std::uint32_t> seed; // none found in the time given
    bool wasGenuine = false;           // the game made exactly the record from its old seed
};

// Searches seeds from a random one on for one that makes the same item of the
// record (368 or 372 bytes, its base index in the numbering of the rules'
// game): exactly the record again when the game made exactly it, else the
// same base item, quality, unique and names (the names are the affixes).  An
// item the game makes nothing of has nothing to keep: any fresh seed does.
SameItemSeed sameItemSeed(std::span<const std::uint8_t> record, const Rules& rules, const SameItemSearch& search);

// Whether the game makes the same item of the record under another seed, as
// the search above judges it.
bool makesSameItem(std::span<const std::uint8_t> record, const Rules& rules, bool portRecord, std::uint32_t seed);

} // namespace vandrel::generate
