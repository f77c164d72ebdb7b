#pragma once

// The pictures in the test libraries.  The tests state the pixels they
// expect on their own; these only describe what gets written.

#include "DibBuilder.h"

namespace fixtures {

// Five wide, so each row carries padding; four colours of a short table.
inline DibShape bitmap8()
{
    DibShape s;
    s.width = 5;
    s.height = 3;
    s.bitCount = 8;
    s.colorsUsed = 4;
    s.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    s.value = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); };
    return s;
}

inline DibShape bitmap24(bool topDown)
{
    static const std::uint32_t colors[2][3] = {{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x123456}};
    DibShape s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 24;
    s.topDown = topDown;
    s.value = [](int x, int y) { return colors[y][x]; };
    return s;
}

// Listed first, yet not the size an icon is shown at.
inline IconImage smallIcon()
{
    IconImage image;
    image.shape.width = 16;
    image.shape.height = 16;
    image.shape.bitCount = 32;
    image.shape.value = [](int, int) { return 0xFF00FF00u; };
    image.shape.masked = [](int, int) { return false; };
    return image;
}

// A yellow square in a transparent 32 x 32 field.
inline IconImage standardIcon()
{
    IconImage image;
    image.shape.width = 32;
    image.shape.height = 32;
    image.shape.bitCount = 8;
    image.shape.colorsUsed = 2;
    image.shape.palette = {0x000000, 0xFFFF00};
    const auto inside = [](int x, int y) { return x >= 8 && x < 24 && y >= 8 && y < 24; };
    image.shape.value = [inside](int x, int y) { return inside(x, y) ? 1u : 0u; };
    image.shape.masked = [inside](int x, int y) { return !inside(x, y); };
    return image;
}

// White diagonal, black below it, transparent above it.
inline IconImage arrowCursor()
{
    IconImage image;
    image.shape.width = 32;
    image.shape.height = 32;
    image.shape.bitCount = 1;
    image.shape.palette = {0x000000, 0xFFFFFF};
    image.shape.value = [](int x, int y) { return x == y ? 1u : 0u; };
    image.shape.masked = [](int x, int y) { return x > y; };
    image.hotspotX = 3;
    image.hotspotY = 4;
    return image;
}

} // namespace fixtures
