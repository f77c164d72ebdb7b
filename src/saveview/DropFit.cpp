#include "saveview/DropFit.h"

namespace vandrel::saveview {

namespace {

Area gridOf(const SaveSheet& sheet) { return sheet.isStash() ? Area::Stash : Area::Inventory; }

std::vector<Spot> slotsOf(const SaveSheet& sheet)
{
    std::vector<Spot> all;
    if (sheet.isStash())
        return all;
    for (int s = 0; s < saves::BodySlots; ++s)
        all.push_back(Spot::body(s));
    for (int s = 0; s < saves::BeltSlots; ++s)
        all.push_back(Spot::belt(s));
    return all;
}

} // namespace

LitPlaces litPlaces(const SaveSheet& sheet, const SheetGeometry& geometry, const Dragged& dragged, int page,
                    const SlotAccepts& accepts)
{
    const Area grid = gridOf(sheet);
    const QSize size = geometry.gridCells(grid);
    LitPlaces lit{CellGrid(size.width(), size.height()), {}};
    const CellGrid taken = sheet.takenCells(grid, page, dragged.moving);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (taken.fits(x, y, dragged.size))
                lit.cells.take({x, y, dragged.size.width, dragged.size.height});
    for (const Spot& slot : slotsOf(sheet)) {
        const int there = sheet.itemAt(slot);
        if ((there < 0 || there == dragged.moving) && accepts && accepts(slot, false))
            lit.slotsLit.push_back(slot);
    }
    return lit;
}

Drop dropAt(const SaveSheet& sheet, const SheetGeometry& geometry, QPoint point, const Dragged& dragged, int page,
            const SlotAccepts& accepts)
{
    const auto hit = geometry.hitTest(point);
    if (hit && !hit->isCell()) {
        const int there = sheet.itemAt(*hit);
        if (there >= 0 && there == dragged.moving)
            return {};
        const bool replace = there >= 0;
        if (replace && dragged.moving >= 0)
            return {};
        if (!accepts || !accepts(*hit, replace))
            return {};
        return {replace ? Drop::Kind::Replace : Drop::Kind::Put, *hit, {}, there};
    }

    const auto cell = geometry.dropCell(point, dragged.size);
    if (!cell)
        return {};
    const Area grid = cell->area;
    const CellRect cells{cell->x, cell->y, dragged.size.width, dragged.size.height};
    if (sheet.takenCells(grid, page, dragged.moving).fits(cell->x, cell->y, dragged.size)) {
        // Back where it was is no move at all.
        if (dragged.moving >= 0 && sheet.item(dragged.moving).cells == cells && sheet.item(dragged.moving).area == grid
            && (grid != Area::Stash || sheet.item(dragged.moving).page == page))
            return {};
        return {Drop::Kind::Put, *cell, cells, -1};
    }
    if (dragged.moving >= 0 || !hit)
        return {};
    const int under = sheet.itemAt(*hit, page);
    if (under < 0)
        return {};
    const CellRect& theirs = *sheet.item(under).cells;
    if (Footprint{theirs.width, theirs.height} != dragged.size)
        return {};
    return {Drop::Kind::Replace, Spot::cell(grid, theirs.x, theirs.y), theirs, under};
}

} // namespace vandrel::saveview
