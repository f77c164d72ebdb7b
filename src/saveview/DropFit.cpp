/*
 * Decides where a dragged item may go: litPlaces collects the places to light during the drag, and
 * dropAt turns one point into a put, a replacement or a refusal with its reason. Both look at what
 * the sheet already holds before they ask the caller's WhyNot, and both count the moved item's own
 * place as free when they look for room. Neither changes the sheet; a Drop only describes what is
 * to be done.
 */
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

QString sizeText(Footprint f) { return QStringLiteral("%1 x %2 cells").arg(f.width).arg(f.height); }

// An empty callback refuses every place, since calling an empty std::function would throw.
std::optional<QString> refusal(const WhyNot& whyNot, const Spot& spot, bool replace)
{
    if (!whyNot)
        return QStringLiteral("the save takes nothing here");
    return whyNot(spot, replace);
}

Drop nothing(QString why) { return Drop{Drop::Kind::Nothing, {}, {}, -1, std::move(why)}; }

QString nameOf(const SaveSheet& sheet, int item)
{
    const SheetItem& it = sheet.item(item);
    return QStringLiteral("%1 (%2)").arg(saves::shownName(it.saved.record), it.saved.slot);
}

} // namespace

bool LitPlaces::none() const
{
    if (!slotsLit.empty())
        return false;
    // In this grid a taken cell means a lit one, so the first taken cell settles the answer.
    for (int y = 0; y < cells.rows(); ++y)
        for (int x = 0; x < cells.columns(); ++x)
            if (cells.isTaken(x, y))
                return false;
    return true;
}

LitPlaces litPlaces(const SaveSheet& sheet, const SheetGeometry& geometry, const Dragged& dragged, int page,
                    const WhyNot& whyNot)
{
    const Area grid = gridOf(sheet);
    const QSize size = geometry.gridCells(grid);
    LitPlaces lit{CellGrid(size.width(), size.height()), {}, {}};
    // With the moved item left out, it can shift by a single cell into a place that overlaps the
    // one it holds now.
    const CellGrid taken = sheet.takenCells(grid, page, dragged.moving);
    QString firstRefusal;
    // The save's answer is asked only where the item fits, once for each
    // place: the same reason usually holds for them all.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (!taken.fits(x, y, dragged.size))
                continue;
            if (const auto why = refusal(whyNot, Spot::cell(grid, x, y), false)) {
                // Only the first reason met, row by row from the top, is kept to be shown.
                if (firstRefusal.isEmpty())
                    firstRefusal = *why;
                continue;
            }
            // Lights the whole footprint and not just its corner: a 2 x 2 item that fits only at
            // (3, 0) lights the four cells from (3, 0) to (4, 1).
            lit.cells.take({x, y, dragged.size.width, dragged.size.height});
        }
    for (const Spot& slot : slotsOf(sheet)) {
        const int there = sheet.itemAt(slot);
        // A slot holding another item stays dark even where dropAt would replace that item; the
        // moved item's own slot counts as empty.
        if (there >= 0 && there != dragged.moving)
            continue;
        if (!refusal(whyNot, slot, false))
            lit.slotsLit.push_back(slot);
    }
    // The grid tells why nothing is lit: the save's refusal, else the lack
    // of room.  A slot's refusal says only that the item is not worn there.
    if (lit.none())
        lit.why = !firstRefusal.isEmpty() ? firstRefusal
                : grid == Area::Stash      ? QStringLiteral("this page of the stash has no room for an item of %1").arg(sizeText(dragged.size))
                                           : QStringLiteral("the inventory has no room for an item of %1").arg(sizeText(dragged.size));
    return lit;
}

Drop dropAt(const SaveSheet& sheet, const SheetGeometry& geometry, QPoint point, const Dragged& dragged, int page,
            const WhyNot& whyNot)
{
    const auto hit = geometry.hitTest(point);
    if (hit && !hit->isCell()) {
        const int there = sheet.itemAt(*hit);
        // Without the first test, an item from outside over an empty slot would compare -1 with -1
        // and be told it is there already.
        if (there >= 0 && there == dragged.moving)
            return nothing(QStringLiteral("the item is there already"));
        const bool replace = there >= 0;
        if (replace && dragged.moving >= 0)
            return nothing(QStringLiteral("%1 is there: an item moves only to a free place").arg(nameOf(sheet, there)));
        if (const auto why = refusal(whyNot, *hit, replace))
            return nothing(*why);
        // A slot drop carries no cells, and `there` is -1 when the slot was empty.
        return {replace ? Drop::Kind::Replace : Drop::Kind::Put, *hit, {}, there, {}};
    }

    const auto cell = geometry.dropCell(point, dragged.size);
    if (!cell)
        return nothing({});
    const Area grid = cell->area;
    // The cells start at the corner dropCell chose for an item of this size, which need not be the
    // cell under the pointer.
    const CellRect cells{cell->x, cell->y, dragged.size.width, dragged.size.height};
    if (sheet.takenCells(grid, page, dragged.moving).fits(cell->x, cell->y, dragged.size)) {
        // Back where it was is no move at all.
        if (dragged.moving >= 0 && sheet.item(dragged.moving).cells == cells && sheet.item(dragged.moving).area == grid
            && (grid != Area::Stash || sheet.item(dragged.moving).page == page))
            return nothing(QStringLiteral("the item is there already"));
        if (const auto why = refusal(whyNot, *cell, false))
            return nothing(*why);
        return {Drop::Kind::Put, *cell, cells, -1, {}};
    }
    const QString inTheWay = QStringLiteral("another item is in the way");
    // Replacing in a grid needs an item from outside and a pointer that is itself over a cell,
    // because the cell under it picks the item to replace.
    if (dragged.moving >= 0 || !hit)
        return nothing(inTheWay);
    const int under = sheet.itemAt(*hit, page);
    if (under < 0)
        return nothing(inTheWay);
    // The cells can be read unchecked: itemAt finds a grid item only through the cells it covers.
    const CellRect& theirs = *sheet.item(under).cells;
    // Width and height must both match, so a 2 x 1 item does not take the place of a 1 x 2 one.
    if (Footprint{theirs.width, theirs.height} != dragged.size)
        return nothing(QStringLiteral("the item takes %1 and %2 takes %3: only an item of the same size takes another's place")
                           .arg(sizeText(dragged.size), nameOf(sheet, under), sizeText({theirs.width, theirs.height})));
    // The new item goes to the old one's top-left cell, wherever over the old item the pointer
    // was.
    const Spot theirSpot = Spot::cell(grid, theirs.x, theirs.y);
    if (const auto why = refusal(whyNot, theirSpot, true))
        return nothing(*why);
    return {Drop::Kind::Replace, theirSpot, theirs, under, {}};
}

} // namespace vandrel::saveview
