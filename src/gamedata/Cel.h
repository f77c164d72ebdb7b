#pragma once

#include "form/Picture.h"
#include "gamedata/Palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace vandrel::gamedata {

// A CEL file of the game: a frame count, a table of frame offsets, then the
// frames' run-length pixels.  The table is checked against the file once;
// frames are decoded on demand.  Holds a view on the caller's bytes.
class CelFile {
public:
    static std::variant<CelFile, std::string> parse(std::span<const std::uint8_t> bytes);

    int frameCount() const { return m_frames; }
    // Frame k, counted from 1 as the game counts; empty outside 1..count.
    std::span<const std::uint8_t> frame(int k) const;

private:
    CelFile(std::span<const std::uint8_t> bytes, int frames) : m_bytes(bytes), m_frames(frames) {}
    std::uint32_t offset(int k) const;

    std::span<const std::uint8_t> m_bytes;
    int m_frames = 0;
};

// What the game knows about a frame and the file does not say: its size,
// whether it starts with the 10-byte header of the inventory pictures, and
// whether the spell panel's colour step applies (index 255 becomes 0).
struct CelFrameShape {
    int width = 0;
    int height = 0;
    bool frameHeader = false;
    bool index255IsBlack = false;
};

// Frame k as a top-down picture; pixels the game does not draw are
// transparent (0).  A run that overshoots a row, data that ends part-way
// through a row or a height other than the shape's is an error.
std::variant<Picture, std::string> decodeCelFrame(const CelFile& cel, int k, const CelFrameShape& shape,
                                                  const Palette& palette);

} // namespace vandrel::gamedata
