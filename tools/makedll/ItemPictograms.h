#pragma once

#include "Canvas.h"

#include <string>

namespace makedll {

// The drawing area of a pictogram: a square at the canvas origin.
constexpr int PictogramSize = 52;

struct ItemLook {
    std::string kind;  // sword, potion, ring, ... or unknown
    std::string tint;  // a colour or size variant; "-" for the usual one
    int cellsWide = 1; // room the item takes in the inventory
    int cellsHigh = 1;
};

bool isKnownKind(const std::string& kind);

// Draws a simple picture of the item's kind.  An unknown kind shows the
// item's inventory footprint with a question mark.
void drawPictogram(Canvas& canvas, const ItemLook& look);

// The colour that frames pictures of this kind: steel for weapons, bronze
// for armour, gold for jewellery and so on.
Color categoryColor(const std::string& kind);

} // namespace makedll
