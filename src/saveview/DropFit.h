#pragma once

#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vandrel::saveview {

// Why a place does not take the dragged item, in the save's own words;
// nothing when it does.  The place is a body or belt slot, empty or (with
// `replace`) in place of the item there, or the top-left cell of a grid
// place: free cells the item fits (on the stash page in view), or (with
// `replace`) the cells of an item of its size.
using WhyNot = std::function<std::optional<QString>(const Spot& spot, bool replace)>;

// What the dragged item is: its size in cells, and the item it is when it
// is moved inside the window (-1 for an item from outside).
struct Dragged {
    Footprint size;
    int moving = -1;
};

// The places a dragged item may land in, to light them while it is dragged:
// every grid cell that lies in a free place the item fits and the save
// takes it in (on the stash page in view), and the empty slots that take
// it.  When nothing is lit, `why` says why not.
struct LitPlaces {
    CellGrid cells{0, 0};
    std::vector<Spot> slotsLit;
    QString why;

    bool none() const;
};
LitPlaces litPlaces(const SaveSheet& sheet, const SheetGeometry& geometry, const Dragged& dragged, int page,
                    const WhyNot& whyNot);

// What dropping the item at a point does: put it in a free place, replace an
// item (an item of the same size in a grid, any item in a slot that takes
// the new one), or nothing, and then `why` not (empty over no place at all).
// Moving an item only puts it in a free place.
struct Drop {
    enum class Kind { Nothing, Put, Replace };
    Kind kind = Kind::Nothing;
    Spot spot;          // the slot, or the item's top-left cell
    CellRect cells;     // in a grid: the cells it covers
    int replaced = -1;  // the item replaced
    QString why;        // why nothing
};
Drop dropAt(const SaveSheet& sheet, const SheetGeometry& geometry, QPoint point, const Dragged& dragged, int page,
            const WhyNot& whyNot);

} // namespace vandrel::saveview
