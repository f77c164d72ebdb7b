#pragma once

#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"

namespace vandrel::saveview {

enum class Direction { Left, Right, Up, Down };

// The spot an arrow key moves the selection to, within its area: in a grid
// one cell on, past the whole item when the selection is on one; among the
// body slots the nearest one that way; along the belt the next slot.  At the
// edge of an area the selection stays.
Spot moved(const SaveSheet& sheet, const SheetGeometry& geometry, const Spot& from, Direction direction, int page = 0);

// Where Tab (or Shift+Tab) takes the selection: the next area's first item,
// or its first place when it holds none; nothing past the last area (or
// before the first), where the keyboard leaves the drawing.
std::optional<Spot> nextArea(const SaveSheet& sheet, const Spot& from, bool backwards, int page = 0);

// Where the selection starts in an area: its first item (top row first, each
// row from the left, for a grid), else its first place.
Spot firstSpot(const SaveSheet& sheet, Area area, int page = 0);

} // namespace vandrel::saveview
