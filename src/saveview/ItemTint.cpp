/*
 * Reads from an item's record how it is drawn, its red state and its outline, and recolours a
 * picture for the red state.
 */
#include "saveview/ItemTint.h"

#include "bytes/ByteView.h"

#include <algorithm>

namespace vandrel::saveview {

namespace {
constexpr std::size_t QualityAt = 60;
constexpr std::size_t StatFlagAt = 356;
} // namespace

bool drawnInRed(QByteArrayView record)
{
    // A flag that cannot be read leaves the item in its own colours.
    const auto flag = bytes::ByteView(record).i32(StatFlagAt);
    return flag && *flag == 0;
}

Outline outlineOf(QByteArrayView record, bool red)
{
    if (red)
        return Outline::Red;
    return bytes::ByteView(record).u8(QualityAt).value_or(0) != 0 ? Outline::Blue : Outline::White;
}

Picture redTinted(const Picture& picture)
{
    Picture out = picture;
    for (std::uint32_t& p : out.argb) {
        const std::uint32_t alpha = p & 0xFF000000u;
        if (alpha == 0)
            continue;
        const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        // The weights add up to 256, so the shift keeps light within 0..255. A grey of 100 gives
        // red 141 and 25 for green and blue.
        const std::uint32_t light = (r * 77 + g * 150 + b * 29) >> 8;
        const std::uint32_t red = std::min<std::uint32_t>(255, light * 5 / 4 + 16);
        const std::uint32_t rest = light / 4;
        p = alpha | red << 16 | rest << 8 | rest;
    }
    return out;
}

} // namespace vandrel::saveview
