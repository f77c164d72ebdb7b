#pragma once

namespace vandrel::generate {

// The port's shareware saves number base items without the full game's
// missing ones; this gives the full game's (Diablo 1.09) number.
constexpr int sharewareToDiablo(int index)
{
    if (index >= 62)
        index += 9;
    for (int threshold : {96, 98, 99, 101, 102, 104})
        if (index >= threshold)
            ++index;
    return index;
}

// Base items the shareware numbering has: 0 up to, not including, this.
inline constexpr int SharewareBaseCount = 141;

} // namespace vandrel::generate
