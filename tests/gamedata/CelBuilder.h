#pragma once

// Builds CEL files and palettes byte by byte for the game data tests.

#include <cstdint>
#include <vector>

namespace fixtures {

using CelBytes = std::vector<std::uint8_t>;

inline void putU32(CelBytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A CEL file whose frames are the given byte strings, in order.
inline CelBytes celFile(const std::vector<CelBytes>& frames)
{
    CelBytes out;
    putU32(out, static_cast<std::uint32_t>(frames.size()));
    std::uint32_t at = 4 * static_cast<std::uint32_t>(frames.size() + 2);
    for (const CelBytes& f : frames) {
        putU32(out, at);
        at += static_cast<std::uint32_t>(f.size());
    }
    putU32(out, at);
    for (const CelBytes& f : frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

// The run-length pixels of a picture given top row first, -1 for pixels
// left undrawn: rows bottom to top, each cut into runs of at most 127
// drawn or 128 undrawn pixels; with `zeroBeforeRuns`, a zero control byte
// (which draws nothing) before every run.
inline CelBytes celPixels(const std::vector<std::vector<int>>& rowsTopFirst, bool frameHeader,
                          bool zeroBeforeRuns = false)
{
    CelBytes out;
    if (frameHeader)
        out = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row) {
        std::size_t x = 0;
        while (x < row->size()) {
            const bool drawn = (*row)[x] >= 0;
            std::size_t n = 0;
            while (x + n < row->size() && ((*row)[x + n] >= 0) == drawn && n < (drawn ? 127u : 128u))
                ++n;
            if (zeroBeforeRuns)
                out.push_back(0);
            if (drawn) {
                out.push_back(static_cast<std::uint8_t>(n));
                for (std::size_t i = 0; i < n; ++i)
                    out.push_back(static_cast<std::uint8_t>((*row)[x + i]));
            } else {
                out.push_back(static_cast<std::uint8_t>(256 - n));
            }
            x += n;
        }
    }
    return out;
}

// A palette whose colour i is easy to tell from every other.
inline CelBytes testPaletteBytes()
{
    CelBytes out;
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(255 - i));
        out.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return out;
}

inline std::uint32_t testColour(int i)
{
    return 0xFF000000u | std::uint32_t(i) << 16 | std::uint32_t(255 - i) << 8 | std::uint32_t((i * 7) & 0xFF);
}

} // namespace fixtures
