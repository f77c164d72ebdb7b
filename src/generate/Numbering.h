#pragma once

#include <cstdint>
#include <optional>

namespace vandrel::generate {

// The shareware version numbers base items without the full game's medium
// and heavy armours and six of its scrolls.  The port turns a shareware
// number into the numbering of its game's files with this, in Diablo's
// numbering and in Hellfire's alike.  Strictly increasing (short of the
// last numbers an int holds, which no table comes near), so a full number
// has at most one shareware number.
constexpr int sharewareToFull(int index)
{
    if (index < 62)
        return index;
    // Past the end of any table; kept from overflowing.
    constexpr int Largest = 0x7FFFFFFF - 15;
    if (index > Largest)
        return index;
    index += 9;
    for (int threshold : {96, 98, 99, 101, 102, 104})
        if (index >= threshold)
            ++index;
    return index;
}

// The shareware number of a full number; none for the full game's items
// the shareware version lacks.
constexpr std::optional<int> fullToShareware(int index)
{
    // The map adds at most 15, so the shareware number is at most 15 lower.
    for (std::int64_t shareware = index < 62 ? index : std::int64_t(index) - 15; shareware <= index; ++shareware)
        if (sharewareToFull(int(shareware)) == index)
            return int(shareware);
    return std::nullopt;
}

// Base items the shareware numbering has: 0 up to, not including, this.
inline constexpr int SharewareBaseCount = 141;

// What the port clears on every load in shareware mode, by its own
// internal numbering (Hellfire's): the medium and heavy armours and six
// scrolls, whether or not the shareware numbering could name them.
constexpr bool portClearsInShareware(int hellfireIndex)
{
    if (hellfireIndex >= 62 && hellfireIndex <= 70)
        return true;
    for (int scroll : {105, 107, 108, 110, 111, 113})
        if (hellfireIndex == scroll)
            return true;
    return false;
}

} // namespace vandrel::generate
