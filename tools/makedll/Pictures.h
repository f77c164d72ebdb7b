#pragma once

#include "Canvas.h"
#include "ItemPictograms.h"

#include <string>

namespace makedll {

// Sizes of the picture boxes the pictures are made for.
constexpr int ItemWidth = 62;
constexpr int ItemHeight = 90;
constexpr int SpellSize = 47;

// Code in the header band, pictogram in the middle, name underneath.
Canvas drawItemPicture(int code, const ItemLook& look, const std::string& label);

// School colours and sign (fire, lightning, magic or none), code and name.
Canvas drawSpellPicture(int code, const std::string& school, const std::string& label);

// What the picture boxes show before any item is loaded.
Canvas drawItemPlaceholder();
Canvas drawSpellPlaceholder();

} // namespace makedll
