#pragma once

#include "generate/Item.h"
#include "generate/Rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vandrel::generate {

// The 19 bytes a hero file keeps of an item.
struct PackedItem {
    static constexpr size_t Size = 19;
    static constexpr std::uint16_t EmptySlot = 0xFFFF;

    std::uint32_t seed = 0;
    std::uint16_t createInfo = 0;
    std::uint16_t baseIndex = EmptySlot;
    std::uint8_t identifiedAndQuality = 0; // bit 0 identified, the rest the quality
    std::uint8_t durability = 0;
    std::uint8_t maxDurability = 0;
    std::uint8_t charges = 0;
    std::uint8_t maxCharges = 0;
    std::uint16_t value = 0;     // a gold pile's amount
    std::uint32_t portFlags = 0; // the port's flags (0 in the originals' files)

    static PackedItem fromBytes(std::span<const std::uint8_t, Size> bytes);
    std::array<std::uint8_t, Size> bytes() const;
};

enum class Outcome {
    Made,          // the record the game builds
    EmptySlot,     // the packed slot holds no item
    Dropped,       // the port drops such an item while loading
    OutsideTables, // the original game would read outside its own tables
};

struct Regenerated {
    Outcome outcome = Outcome::EmptySlot;
    Item generated; // as the generator left it, before the packed bytes laid over it
    Item item;      // the record's members as the game keeps them
    int baseIndex = -1; // in the numbering of the game's files; -1 for no item
    std::uint64_t draws = 0; // steps of the random generator the item took
};

// The item the game rebuilds from its packed form under the rules, as
// loading a hero does: the generator the creation info selects, then what
// the loader takes from the packed bytes (and, for the port, its limits).
Regenerated regenerate(const PackedItem& packed, const Rules& rules);

// The record bytes of an item: 368 for Diablo, 372 for Hellfire.  Fields the
// game leaves stale (position, animation, the bytes after a name) are 0.
std::vector<std::uint8_t> encodeRecord(const Item& item, Game game);

// The members of a record (368 or more bytes; Hellfire's tail read when
// `game` is Hellfire and the bytes are there).
Item decodeRecord(std::span<const std::uint8_t> record, Game game);

// What a record says its packed form is: seed, creation info, base index,
// identified and quality, durability, charges and the port's flags.
PackedItem packedOf(const Item& item);

} // namespace vandrel::generate
