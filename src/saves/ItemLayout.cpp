/*
 * Turns place names such as "belt/3" into Place values and back, and works out which grid cells
 * items cover. Text goes to parsePlace, which matches an area and hands the rest to number or
 * bodySlotNamed; placeName and slotName make the return trip. For grids, footprintOf gives an
 * item's size, takenCells turns a saved inventory grid into a CellGrid, and firstFit looks for
 * room there. markInventory and clearInventory write the signed numbers that inventoryRects and
 * takenCells read, so all four must keep to one cell coding.
 */
#include "saves/ItemLayout.h"

#include "bytes/ByteView.h"
#include "gamedata/PicturePlaces.h"

#include <QList>

#include <algorithm>

namespace vandrel::saves {

// The match is exact, case included. The result is the position in BodySlotNames, which has to
// stay in step with the BodySlot enum: "chest" gives 6, the value of Chest.
std::optional<int> bodySlotNamed(QStringView name)
{
    for (int i = 0; i < BodySlots; ++i)
        if (name == QLatin1String(BodySlotNames[i]))
            return i;
    return std::nullopt;
}

// The index is not checked; for the body it must be 0 to 6, since it picks the name straight from
// the array.
QString slotName(Area area, int index)
{
    switch (area) {
    case Area::Body: return QStringLiteral("body/") + QLatin1String(BodySlotNames[std::size_t(index)]);
    case Area::Inventory: return QStringLiteral("inventory/%1").arg(index);
    case Area::Belt: return QStringLiteral("belt/%1").arg(index);
    case Area::Stash: return QStringLiteral("stash/%1").arg(index);
    }
    return {};
}

namespace {

// The largest number of six digits, in step with the length limit in number.
constexpr int MaxStashItem = 999999;

// The six-digit limit comes before toInt, so the conversion cannot overflow. "0" passes, while
// "07" and "" do not.
std::optional<int> number(QStringView text, int highest)
{
    // Digits only: no sign, no spaces, no leading zeros.
    if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text[0] == QLatin1Char('0')))
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = text.toInt();
    if (n > highest)
        return std::nullopt;
    return n;
}

QString notAPlace(const QString& text)
{
    return QStringLiteral("%1 is not a place (inventory, inventory@X,Y, inventory/N, belt, belt/N, body/NAME, "
                          "stash, stash@PAGE, stash/N)")
        .arg(text);
}

} // namespace

// No area name begins another, so the order of the table does not matter and at most one entry
// matches. Once an area has matched, every path leaves the loop.
std::variant<Place, QString> parsePlace(const QString& text)
{
    struct AreaName {
        const char* name;
        Area area;
        int highest; // of an index after "/"
        const char* range;
    };
    static constexpr AreaName Areas[] = {
        {"inventory", Area::Inventory, InventoryCells - 1, "0 to 39"},
        {"belt", Area::Belt, BeltSlots - 1, "0 to 7"},
        {"body", Area::Body, BodySlots - 1, "head, left-ring, right-ring, amulet, left-hand, right-hand, chest"},
        {"stash", Area::Stash, MaxStashItem, "0 and up"},
    };
    for (const AreaName& a : Areas) {
        const QLatin1String name(a.name);
        if (!text.startsWith(name))
            continue;
        const QStringView rest = QStringView(text).mid(name.size());
        Place place;
        place.area = a.area;
        if (rest.isEmpty() && a.area != Area::Body)
            return place;
        if (rest.isEmpty())
            return QStringLiteral("body needs its slot: body/NAME (%1)").arg(QLatin1String(a.range));
        if (rest.startsWith(QLatin1Char('/'))) {
            // Both readers give nothing on failure, so one check serves names and numbers:
            // "belt/8" asks number for at most 7 and ends as "belt/8 is not a slot (0 to 7)".
            place.index = a.area == Area::Body ? bodySlotNamed(rest.mid(1)) : number(rest.mid(1), a.highest);
            if (!place.index)
                return QStringLiteral("%1 is not a slot (%2)").arg(text, QLatin1String(a.range));
            return place;
        }
        if (rest.startsWith(QLatin1Char('@')) && a.area == Area::Inventory) {
            const auto parts = rest.mid(1).split(QLatin1Char(','));
            // "3,2" gives x 3 and y 2; "3" and "3,2,1" split into the wrong number of parts and
            // get the message below.
            if (parts.size() == 2) {
                place.x = number(parts[0], InventoryColumns - 1);
                place.y = number(parts[1], InventoryRows - 1);
                if (place.x && place.y)
                    return place;
            }
            return QStringLiteral("%1 is not a cell of the inventory (X 0 to 9, Y 0 to 3)").arg(text);
        }
        if (rest.startsWith(QLatin1Char('@')) && a.area == Area::Stash) {
            place.page = number(rest.mid(1), StashPages - 1);
            if (place.page)
                return place;
            return QStringLiteral("%1 is not a page of the stash (0 to 99)").arg(text);
        }
        // The area matched but what follows it did not, as in "belt@1" or "stashes"; no later
        // entry could match either.
        break;
    }
    return notAPlace(text);
}

// A failure from parsePlace passes through with its own message. A place that parses but has no
// index, such as "belt" or "inventory@3,2", is refused here.
std::variant<Place, QString> parseSlot(const QString& text)
{
    auto place = parsePlace(text);
    const Place* p = std::get_if<Place>(&place);
    if (p && !p->index)
        return QStringLiteral("%1 is not a slot (body/head, inventory/0, belt/0, stash/0, ...)").arg(text);
    return place;
}

// An index wins over a cell or page. The cell of a stash place is left out, so its name does not
// lead back to the same Place.
QString placeName(const Place& place)
{
    if (place.index)
        return slotName(place.area, *place.index);
    switch (place.area) {
    case Area::Inventory:
        return place.x && place.y ? QStringLiteral("inventory@%1,%2").arg(*place.x).arg(*place.y) : QStringLiteral("inventory");
    case Area::Belt: return QStringLiteral("belt");
    case Area::Body: return QStringLiteral("body");
    case Area::Stash: return place.page ? QStringLiteral("stash@%1").arg(*place.page) : QStringLiteral("stash");
    }
    return {};
}

std::optional<Footprint> footprintOf(QByteArrayView record, bool hellfire)
{
    constexpr int GraphicAt = 192;
    const auto graphic = bytes::ByteView(record).i32(GraphicAt);
    if (!graphic)
        return std::nullopt;
    const auto frame = gamedata::itemPictureFrame(hellfire ? Game::Hellfire : Game::Diablo, *graphic);
    if (!frame)
        return std::nullopt;
    // Whole cells from pixels: a picture of 56 by 84 covers 2 by 3 cells.
    return Footprint{frame->shape.width / CellPixels, frame->shape.height / CellPixels};
}

bool CellGrid::fits(int x, int y, Footprint size) const
{
    // The bounds must be checked before the loops, because isTaken indexes m_taken unchecked. In
    // 10 columns, width 2 at x 9 reaches 11 and is refused.
    if (x < 0 || y < 0 || size.width < 1 || size.height < 1 || x + size.width > m_columns || y + size.height > m_rows)
        return false;
    for (int dy = 0; dy < size.height; ++dy)
        for (int dx = 0; dx < size.width; ++dx)
            if (isTaken(x + dx, y + dy))
                return false;
    return true;
}

std::optional<CellRect> CellGrid::firstFit(Footprint size) const
{
    for (int y = 0; y < m_rows; ++y)
        for (int x = 0; x < m_columns; ++x)
            if (fits(x, y, size))
                return CellRect{x, y, size.width, size.height};
    return std::nullopt;
}

// The rectangle is clipped to the grid, so cells outside it are skipped instead of written past
// m_taken: x -1 with width 3 touches columns 0 and 1.
void CellGrid::take(const CellRect& rect, bool taken)
{
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, m_rows); ++y)
        for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, m_columns); ++x)
            m_taken[std::size_t(y * m_columns + x)] = taken;
}

std::vector<std::optional<CellRect>> inventoryRects(const InventoryGrid& grid, int count)
{
    std::vector<std::optional<CellRect>> rects(std::size_t(std::clamp(count, 0, InventoryCells)));
    for (int cell = 0; cell < InventoryCells; ++cell) {
        // The sign only marks the corner cell, so +n and -n both belong to item n - 1.
        const int n = grid[std::size_t(cell)] < 0 ? -grid[std::size_t(cell)] : grid[std::size_t(cell)];
        if (n == 0 || n > int(rects.size()))
            continue;
        const int x = cell % InventoryColumns;
        const int y = cell / InventoryColumns;
        std::optional<CellRect>& r = rects[std::size_t(n - 1)];
        if (!r) {
            r = CellRect{x, y, 1, 1};
            continue;
        }
        // The right and bottom edges are taken before x and y move, since the width and height are
        // measured from the new corner. With x 3 and width 1, a cell at column 2 gives right 4,
        // then x 2 and width 2.
        const int right = std::max(r->x + r->width, x + 1);
        const int bottom = std::max(r->y + r->height, y + 1);
        r->x = std::min(r->x, x);
        r->y = std::min(r->y, y);
        r->width = right - r->x;
        r->height = bottom - r->y;
    }
    return rects;
}

CellGrid takenCells(const InventoryGrid& grid, int count)
{
    // A cell that names no live item is free to the games, which overwrite it.
    CellGrid taken(InventoryColumns, InventoryRows);
    for (int cell = 0; cell < InventoryCells; ++cell) {
        const int n = grid[std::size_t(cell)] < 0 ? -grid[std::size_t(cell)] : grid[std::size_t(cell)];
        if (n != 0 && n <= count)
            taken.take({cell % InventoryColumns, cell / InventoryColumns, 1, 1});
    }
    return taken;
}

// Every cell gets -n first, then the bottom-left one is overwritten with +n, so the order matters.
// Index 4 at {2, 1, 2, 2} puts -5 in cells 12, 13 and 23 and 5 in cell 22. The rectangle must lie
// inside the grid; nothing checks it here.
void markInventory(InventoryGrid& grid, int index, const CellRect& rect)
{
    const auto n = static_cast<std::int8_t>(index + 1);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            grid[std::size_t(y * InventoryColumns + x)] = static_cast<std::int8_t>(-n);
    grid[std::size_t((rect.y + rect.height - 1) * InventoryColumns + rect.x)] = n;
}

// Only this item's number is cleared. The numbers of later items are not moved down.
void clearInventory(InventoryGrid& grid, int index)
{
    const int n = index + 1;
    for (std::int8_t& cell : grid)
        if (cell == n || cell == -n)
            cell = 0;
}

} // namespace vandrel::saves
