#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace vandrel::gamedata {

// 256 opaque colours, 0xFFRRGGBB.
using Palette = std::array<std::uint32_t, 256>;

// The game's .pal files: 256 entries of red, green, blue, one full byte
// each, nothing else.
std::variant<Palette, std::string> readPalette(std::span<const std::uint8_t> bytes);

} // namespace vandrel::gamedata
