/*
 * Turns the raw bytes of a palette into opaque 32-bit colours, and answers any length other than
 * 768 bytes with a message.
 */
#include "gamedata/Palette.h"

namespace vandrel::gamedata {

std::variant<Palette, std::string> readPalette(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t Size = 256 * 3;
    if (bytes.size() != Size)
        return "a palette has " + std::to_string(Size) + " bytes, this one has " + std::to_string(bytes.size());
    Palette palette;
    // Bytes 1, 2, 3 become 0xFF010203.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | std::uint32_t(bytes[3 * i]) << 16 | std::uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return palette;
}

} // namespace vandrel::gamedata
