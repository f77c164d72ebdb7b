#pragma once

#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"

#include <functional>
#include <vector>

namespace vandrel::saveview {

// Whether a body or belt slot takes the dragged item: empty, or (`replace`)
// in place of the item there.  The save's own rules answer it.
using SlotAccepts = std::function<bool(const Spot& slot, bool replace)>;

// What the dragged item is: its size in cells, and the item it is when it
// is moved inside the window (-1 for an item from outside).
struct Dragged {
    Footprint size;
    int moving = -1;
};

// The places a dragged item may land in, to light them while it is dragged:
// every grid cell that lies in a free place the item fits (on the stash page
// in view), and the empty slots that take it.
struct LitPlaces {
    CellGrid cells{0, 0};
    std::vector<Spot> slotsLit;
};
LitPlaces litPlaces(const SaveSheet& sheet, const SheetGeometry& geometry, const Dragged& dragged, int page,
                    const SlotAccepts& accepts);

// What dropping the item at a point does: put it in a free place, replace an
// item (an item of the same size in a grid, any item in a slot that takes
// the new one), or nothing.  Moving an item only puts it in a free place.
struct Drop {
    enum class Kind { Nothing, Put, Replace };
    Kind kind = Kind::Nothing;
    Spot spot;          // the slot, or the item's top-left cell
    CellRect cells;     // in a grid: the cells it covers
    int replaced = -1;  // the item replaced
};
Drop dropAt(const SaveSheet& sheet, const SheetGeometry& geometry, QPoint point, const Dragged& dragged, int page,
            const SlotAccepts& accepts);

} // namespace vandrel::saveview
