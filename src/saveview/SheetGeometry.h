#pragma once

#include "saveview/SaveSheet.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <span>

namespace vandrel::saveview {

// Cells are 28 pixels, as the game draws them, with a pixel between two
// cells: a grid steps 29 pixels from one cell to the next.
inline constexpr int CellStep = saves::CellPixels + 1;

// A body slot's place in the game's arrangement, in pixels, and its size in
// cells.
struct BodySlotPlace {
    int slot;
    int left, top;
    int columns, rows;
};
std::span<const BodySlotPlace> bodySlotPlaces();

// Where a save's window draws each area, in pixels from the top-left corner
// of the drawing: a hero's body slots, inventory grid and belt, or one page
// of the stash.
class SheetGeometry {
public:
    static SheetGeometry forHero();
    static SheetGeometry forStash();
    static SheetGeometry forSheet(const SaveSheet& sheet) { return sheet.isStash() ? forStash() : forHero(); }

    QSize size() const { return m_size; }
    bool isStash() const { return m_stash; }

    // A grid's whole rectangle, and its size in cells.
    QRect gridRect(Area grid) const;
    QSize gridCells(Area grid) const;
    // The pixels of cells of a grid, and of a body or belt slot.
    QRect cellsRect(Area grid, const CellRect& cells) const;
    QRect slotRect(Area area, int slot) const;
    QRect spotRect(const Spot& spot) const;
    // Where an item is drawn: its slot, or its cells.
    std::optional<QRect> itemRect(const SheetItem& item) const;

    // The spot under a point, if any; the pixel between two cells belongs to
    // the cell before it.
    std::optional<Spot> hitTest(QPoint point) const;

    // The top-left cell of an item of `size` held by its middle at `point`,
    // as the game drops an item held on the cursor; nothing outside a grid.
    std::optional<Spot> dropCell(QPoint point, Footprint size) const;

private:
    bool m_stash = false;
    QSize m_size;
    QPoint m_grid;  // the top-left of the inventory or stash grid
    QPoint m_belt;  // the first belt slot
};

} // namespace vandrel::saveview
