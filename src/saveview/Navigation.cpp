/*
 * Moves the keyboard selection through a save's window without keeping any state: each call takes
 * the present spot and returns the next. moved stays inside one area and picks its way by the kind
 * of area, while nextArea steps along the sheet's list of areas and lets firstSpot choose where to
 * land.
 */
#include "saveview/Navigation.h"

#include <algorithm>
#include <limits>

namespace vandrel::saveview {

namespace {

Spot movedInGrid(const SaveSheet& sheet, const SheetGeometry& geometry, const Spot& from, Direction d, int page)
{
    const QSize cells = geometry.gridCells(from.area);
    // From an item, the step starts at its far edge.
    CellRect here{from.x, from.y, 1, 1};
    // An empty cell counts as a 1 x 1 item. From an item two cells wide at x = 2, Right goes to x
    // = 4 and Left to x = 1, whichever of its cells is selected.
    if (const int item = sheet.itemAt(from, page); item >= 0 && sheet.item(item).cells)
        here = *sheet.item(item).cells;
    Spot to = from;
    switch (d) {
    case Direction::Left: to.x = here.x - 1; break;
    case Direction::Right: to.x = here.x + here.width; break;
    case Direction::Up: to.y = here.y - 1; break;
    case Direction::Down: to.y = here.y + here.height; break;
    }
    if (to.x < 0 || to.y < 0 || to.x >= cells.width() || to.y >= cells.height())
        return from;
    // Landing on an item selects it by its top-left cell, so that the next
    // step across it starts from there.
    if (const int item = sheet.itemAt(to, page); item >= 0) {
        const CellRect& r = *sheet.item(item).cells;
        // Only the coordinate along the step is snapped, so the selection keeps its row or column:
        // entering an item whose top-left cell is (4, 1) from row 2 lands on (4, 2).
        if (d == Direction::Left || d == Direction::Right)
            to.x = r.x;
        else
            to.y = r.y;
    }
    return to;
}

Spot movedOnBody(const SheetGeometry& geometry, const Spot& from, Direction d)
{
    const QPoint start = geometry.slotRect(Area::Body, from.slot).center();
    Spot best = from;
    long long bestScore = std::numeric_limits<long long>::max();
    for (const BodySlotPlace& p : bodySlotPlaces()) {
        if (p.slot == from.slot)
            continue;
        const QPoint to = geometry.slotRect(Area::Body, p.slot).center();
        // Distance in the direction pressed, between slot centres; zero or less means the slot is
        // level or behind and is passed over.
        const int along = d == Direction::Left ? start.x() - to.x()
            : d == Direction::Right            ? to.x() - start.x()
            : d == Direction::Up               ? start.y() - to.y()
                                               : to.y() - start.y();
        const int across = d == Direction::Left || d == Direction::Right ? to.y() - start.y() : to.x() - start.x();
        if (along <= 0)
            continue;
        // Straight ahead counts more than off to the side.
        const long long score = (long long)along * along + 4LL * across * across;
        // The lowest score wins: a slot 80 ahead in line scores 6400 and beats one 30 ahead and 40
        // aside at 900 + 6400 = 7300. On a tie the slot listed first stays. When no slot lies that
        // way, the starting spot is returned.
        if (score < bestScore) {
            bestScore = score;
            best = Spot::body(p.slot);
        }
    }
    return best;
}

} // namespace

Spot moved(const SaveSheet& sheet, const SheetGeometry& geometry, const Spot& from, Direction d, int page)
{
    switch (from.area) {
    case Area::Inventory:
    case Area::Stash: return movedInGrid(sheet, geometry, from, d, page);
    case Area::Body: return movedOnBody(geometry, from, d);
    case Area::Belt: {
        // Up and Down give a step of 0, and the clamp holds the selection at either end of the
        // belt.
        const int step = d == Direction::Left ? -1 : d == Direction::Right ? 1 : 0;
        return Spot::belt(std::clamp(from.slot + step, 0, saves::BeltSlots - 1));
    }
    }
    return from;
}

Spot firstSpot(const SaveSheet& sheet, Area area, int page)
{
    std::optional<Spot> best;
    for (int i = 0; i < int(sheet.items().size()); ++i) {
        const SheetItem& item = sheet.item(i);
        if (item.area != area || (area == Area::Stash && item.page != page))
            continue;
        const auto spot = sheet.spotOf(i);
        if (!spot)
            continue;
        // One order serves all areas: grid spots have slot 0 and sort by row, then column, while
        // body and belt spots have x and y 0 and sort by slot.
        const auto order = [](const Spot& s) { return std::tuple(s.y, s.x, s.slot); };
        if (!best || order(*spot) < order(*best))
            best = spot;
    }
    if (best)
        return *best;
    return area == Area::Body || area == Area::Belt ? Spot{area, 0, 0, 0} : Spot::cell(area, 0, 0);
}

std::optional<Spot> nextArea(const SaveSheet& sheet, const Spot& from, bool backwards, int page)
{
    const std::vector<Area> areas = sheet.areas();
    const auto here = std::find(areas.begin(), areas.end(), from.area);
    if (here == areas.end())
        return std::nullopt;
    // Signed arithmetic matters here: going back from the first area gives -1, which the next test
    // catches.
    const auto at = here - areas.begin() + (backwards ? -1 : 1);
    if (at < 0 || at >= std::ptrdiff_t(areas.size()))
        return std::nullopt;
    return firstSpot(sheet, areas[std::size_t(at)], page);
}

} // namespace vandrel::saveview
