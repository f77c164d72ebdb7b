/*
 * Turns the slots and cells of a save's sheet into pixel rectangles, and points back into slots or
 * cells. forHero and forStash set the origins, the size and the stash flag; the other methods work
 * from those and the fixed tables. gridCells decides which grid a sheet has, and its empty size
 * travels on as a null rectangle until itemRect, hitTest or dropCell turns it into no result. Hit
 * testing uses the same rectangle methods, so both directions agree.
 */
#include "saveview/SheetGeometry.h"

#include <cmath>

namespace vandrel::saveview {

namespace {

using saves::BodySlot;

// The game's inventory panel: the head at the top in the middle, the amulet
// beside it, a hand on each side with a ring below it, the chest in the
// middle, and the 10 x 4 grid below them all.
constexpr BodySlotPlace BodyPlaces[] = {
    {BodySlot::Head, 132, 8, 2, 2},       {BodySlot::LeftRing, 46, 182, 1, 1}, {BodySlot::RightRing, 247, 182, 1, 1},
    {BodySlot::Amulet, 204, 37, 1, 1},    {BodySlot::LeftHand, 17, 80, 2, 3},  {BodySlot::RightHand, 247, 80, 2, 3},
    {BodySlot::Chest, 132, 80, 2, 3},
};
constexpr int PanelWidth = 320;
constexpr QPoint HeroGrid{17, 224};
constexpr QPoint HeroBelt{44, 358};
constexpr QPoint StashGrid{17, 8};

// No gap follows the last cell, hence the minus one: two cells of 28 pixels span 2 * 29 - 1 = 57.
int span(int cells) { return cells * CellStep - 1; }

} // namespace

std::span<const BodySlotPlace> bodySlotPlaces() { return BodyPlaces; }

SheetGeometry SheetGeometry::forHero()
{
    SheetGeometry g;
    g.m_grid = HeroGrid;
    g.m_belt = HeroBelt;
    // The belt is the lowest row, with 8 pixels left under it: 358 + 28 + 8 = 394.
    g.m_size = QSize(PanelWidth, HeroBelt.y() + saves::CellPixels + 8);
    return g;
}

SheetGeometry SheetGeometry::forStash()
{
    SheetGeometry g;
    g.m_stash = true;
    g.m_grid = StashGrid;
    g.m_size = QSize(PanelWidth, StashGrid.y() + span(saves::StashRows) + 8);
    return g;
}

// A grid this sheet does not have gives QSize(), which is -1 by -1 and so counts as empty in
// gridRect.
QSize SheetGeometry::gridCells(Area grid) const
{
    if (grid == Area::Stash)
        return m_stash ? QSize(saves::StashColumns, saves::StashRows) : QSize();
    if (grid == Area::Inventory)
        return m_stash ? QSize() : QSize(saves::InventoryColumns, saves::InventoryRows);
    return {};
}

QRect SheetGeometry::gridRect(Area grid) const
{
    const QSize cells = gridCells(grid);
    if (cells.isEmpty())
        return {};
    return {m_grid, QSize(span(cells.width()), span(cells.height()))};
}

// The cells are not checked against the grid's bounds: cells beyond it give a rectangle beyond it.
QRect SheetGeometry::cellsRect(Area grid, const CellRect& cells) const
{
    const QRect whole = gridRect(grid);
    if (whole.isNull())
        return {};
    return {whole.left() + cells.x * CellStep, whole.top() + cells.y * CellStep, span(cells.width), span(cells.height)};
}

QRect SheetGeometry::slotRect(Area area, int slot) const
{
    if (m_stash)
        return {};
    if (area == Area::Body) {
        for (const BodySlotPlace& p : BodyPlaces)
            if (p.slot == slot)
                return {p.left, p.top, span(p.columns), span(p.rows)};
        return {};
    }
    if (area == Area::Belt && slot >= 0 && slot < saves::BeltSlots)
        return {m_belt.x() + slot * CellStep, m_belt.y(), saves::CellPixels, saves::CellPixels};
    return {};
}

QRect SheetGeometry::spotRect(const Spot& spot) const
{
    if (spot.isCell())
        return cellsRect(spot.area, {spot.x, spot.y, 1, 1});
    return slotRect(spot.area, spot.slot);
}

std::optional<QRect> SheetGeometry::itemRect(const SheetItem& item) const
{
    QRect r;
    if (item.area == Area::Body || item.area == Area::Belt)
        r = slotRect(item.area, item.index);
    else if (item.cells)
        r = cellsRect(item.area, *item.cells);
    if (r.isNull())
        return std::nullopt;
    return r;
}

std::optional<Spot> SheetGeometry::hitTest(QPoint point) const
{
    for (const Area grid : {Area::Inventory, Area::Stash}) {
        const QRect whole = gridRect(grid);
        // The division rounds down, so offset 28, the gap, is still cell 0 and offset 29 is cell
        // 1. The rectangle ends with the last cell, which keeps the result below the cell count.
        if (!whole.isNull() && whole.contains(point))
            return Spot::cell(grid, (point.x() - whole.left()) / CellStep, (point.y() - whole.top()) / CellStep);
    }
    if (m_stash)
        return std::nullopt;
    for (const BodySlotPlace& p : BodyPlaces)
        if (slotRect(Area::Body, p.slot).contains(point))
            return Spot::body(p.slot);
    for (int slot = 0; slot < saves::BeltSlots; ++slot)
        if (slotRect(Area::Belt, slot).contains(point))
            return Spot::belt(slot);
    return std::nullopt;
}

std::optional<Spot> SheetGeometry::dropCell(QPoint point, Footprint size) const
{
    const Area grid = m_stash ? Area::Stash : Area::Inventory;
    const QRect whole = gridRect(grid);
    if (!whole.contains(point))
        return std::nullopt;
    // The item's top-left corner, held by its middle; the nearest cell to it.
    const double left = point.x() - whole.left() - (size.width * CellStep) / 2.0;
    const double top = point.y() - whole.top() - (size.height * CellStep) / 2.0;
    const QSize cells = gridCells(grid);
    // A 2 by 3 item held 100 pixels right of and 80 below the grid's corner has its own corner at
    // 71 and 36.5; divided by 29 these round to column 2, row 1. The clamp keeps the whole item
    // inside, and the inner max keeps the range valid for an item larger than the grid.
    const int x = std::clamp(int(std::lround(left / CellStep)), 0, std::max(0, cells.width() - size.width));
    const int y = std::clamp(int(std::lround(top / CellStep)), 0, std::max(0, cells.height() - size.height));
    return Spot::cell(grid, x, y);
}

} // namespace vandrel::saveview
