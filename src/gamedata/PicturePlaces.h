#pragma once

#include "form/Game.h"
#include "gamedata/Cel.h"

#include <optional>
#include <string_view>

namespace vandrel::gamedata {

// Where the game keeps one picture: the file inside its archives, the frame
// (counted from 1) and the shape the frame decodes to.
struct FramePlace {
    std::string_view file;
    int frame = 0;
    CelFrameShape shape;
};

// The inventory picture of an item's graphic code (its picture number), and
// the large spell icon of a spell id, as each game draws them.  Nothing for
// a code the game has no picture for.
std::optional<FramePlace> itemPictureFrame(Game game, int graphic);
std::optional<FramePlace> spellIconFrame(Game game, int spell);

// The palette both games draw items and the spell panel with.
inline constexpr std::string_view PaletteFile = "Levels\\TownData\\Town.pal";

} // namespace vandrel::gamedata
