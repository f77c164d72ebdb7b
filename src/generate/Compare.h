#pragma once

#include "generate/Regenerate.h"
#include "generate/Rules.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vandrel::generate {

// A field in which an item differs from what the game makes of its own
// seed, creation info and base index, as the editor's window shows it.
struct Difference {
    std::string field; // the editor's field ("MaxDamage", "Burning", ...)
    std::string label; // its label in the window ("Max Damage")
    std::string game;  // the value the game makes, as the window shows it
    std::string item;  // the item's value

    // "Max Damage: the game makes 6, this item has 9"
    std::string sentence() const;
};

struct Verdict {
    Outcome outcome = Outcome::Made; // what regenerating the item's packed form gives
    bool ear = false;                // an ear: a name, nothing the generator makes
    std::vector<Difference> differences;

    bool genuine() const { return outcome == Outcome::Made && !ear && differences.empty(); }
    // One line: "Genuine: the game makes exactly this item", "Edited", or why
    // there is nothing to compare.
    std::string summary() const;
};

// Compares a record (368 bytes, or 372 with Hellfire's tail; its base index
// in the numbering of the rules' game) with what the game makes of its
// packed form.  Only what generation decides counts: durability and charges
// may be anything up to their maximum, and the identified flag, runtime
// state and stale bytes do not count.
Verdict verifyRecord(std::span<const std::uint8_t> record, const Rules& rules);

// The same for a record the port wrote: in its Hellfire mode it keeps items
// Diablo made (bit 0 of the port's flags clear) and makes them again by
// Diablo's rules, so such a record is compared as the Diablo item it is.
Verdict verifyPortRecord(std::span<const std::uint8_t> record, const Rules& rules);

} // namespace vandrel::generate
