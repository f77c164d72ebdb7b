/*
 * Names the palette slots the pictures are drawn with and holds the colour behind each one.
 * Drawing code passes a Color, a one-byte index, and Palette gives the red, green and blue for it.
 * The two lists are tied only by position, so an entry added, removed or moved in one needs the
 * same change in the other.
 */
#pragma once

#include <array>
#include <cstdint>

namespace makedll {

// The pictures are 256-colour bitmaps; these are the colours they use.  The
// rest of the table stays black.
enum Color : std::uint8_t {
    Black,
    White,
    Panel,       // picture background
    PanelLight,
    DimGrey,
    MidGrey,
    LightGrey,
    Text,
    SteelDark,
    Steel,
    SteelLight,
    WoodDark,
    Wood,
    WoodLight,
    GoldDark,
    Gold,
    GoldLight,
    RedDark,
    Red,
    RedLight,
    BlueDark,
    Blue,
    BlueLight,
    GreenDark,
    Green,
    GreenLight,
    PurpleDark,
    Purple,
    PurpleLight,
    OrangeDark,
    Orange,
    Yellow,
    Cyan,
    LeatherDark,
    Leather,
    LeatherLight,
    ParchmentDark,
    Parchment,
    Skin,
    SkinDark,
    Pink,
    PinkDark,
    Glass,
    GlassDark,
    StoneDark,
    Stone,
    Amber,
    FireDark,
    LightningDark,
    MagicDark,
    NoneDark,
    // Not a colour: standing last, it equals the number of names above it, 51, and sizes Palette.
    ColorCount
};

struct Rgb {
    std::uint8_t r, g, b;
};

// Gold is 15, so Palette[Gold] is the sixteenth entry, {214, 170, 40}. Too many entries fail to
// compile, but too few quietly leave the last names black.
inline constexpr std::array<Rgb, ColorCount> Palette{{
    {0, 0, 0},       {255, 255, 255}, {30, 27, 25},    {52, 47, 43},    {78, 74, 70},    {120, 116, 110},
    {175, 170, 162}, {238, 232, 214}, {72, 80, 94},    {142, 152, 168}, {208, 216, 228}, {78, 48, 24},
    {128, 82, 42},   {176, 124, 70},  {142, 100, 18},  {214, 170, 40},  {250, 224, 120}, {104, 16, 16},
    {184, 32, 32},   {240, 96, 84},   {20, 36, 104},   {44, 86, 200},   {120, 168, 250}, {22, 78, 34},
    {44, 150, 64},   {130, 210, 120}, {64, 28, 92},    {132, 64, 176},  {196, 150, 236}, {150, 66, 10},
    {236, 128, 32},  {240, 220, 64},  {70, 200, 214},  {92, 58, 30},    {146, 98, 56},   {192, 146, 96},
    {166, 140, 96},  {226, 208, 164}, {222, 174, 140}, {168, 116, 90},  {226, 150, 160}, {160, 84, 100},
    {196, 214, 222}, {104, 120, 132}, {70, 70, 74},    {128, 126, 124}, {150, 96, 20},   {70, 22, 10},
    {16, 28, 72},    {46, 24, 72},    {42, 42, 44},
}};

} // namespace makedll
