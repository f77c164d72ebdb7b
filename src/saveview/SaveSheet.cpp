/*
 * Turns a save's listing into the items a window draws, and answers questions about them by
 * searching that one list. The constructor fills the list and sets each red mark from the record's
 * flag; tintForHero, tintAgainst and signFindings later overwrite only the marks. Item numbers
 * handed out by itemAt, itemNamed and the others are positions in this list, which keeps its order
 * and length once built.
 */
#include "saveview/SaveSheet.h"

#include <array>

namespace vandrel::saveview {

namespace {

// The right and bottom edges are exclusive: a width of 2 at x = 3 covers columns 3 and 4.
bool covers(const CellRect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

} // namespace

QString className(int heroClass)
{
    static constexpr std::array<const char*, 6> Names{"Warrior", "Rogue", "Sorcerer", "Monk", "Bard", "Barbarian"};
    if (heroClass >= 0 && heroClass < int(Names.size()))
        return QLatin1String(Names[std::size_t(heroClass)]);
    return QStringLiteral("class %1").arg(heroClass);
}

SaveSheet::SaveSheet(const saves::SaveContents& contents, std::optional<Hero> hero, bool stash)
    : m_stash(stash), m_hellfire(contents.hellfire), m_gold(contents.gold), m_hero(std::move(hero))
{
    m_items.reserve(contents.items.size());
    for (const saves::SavedItem& saved : contents.items) {
        const auto parsed = saves::parseSlot(saved.slot);
        // A slot text that does not parse holds no Place, and its item is left out, so positions
        // here can then differ from those in the listing.
        const auto* place = std::get_if<saves::Place>(&parsed);
        if (!place)
            continue; // the listing names every slot it gives; nothing else comes here
        SheetItem item;
        item.saved = saved;
        item.area = place->area;
        item.index = *place->index;
        item.cells = saved.cells;
        item.page = saved.page;
        item.red = drawnInRed(saved.record);
        m_items.push_back(std::move(item));
    }
}

std::optional<Stats> SaveSheet::heroStats() const
{
    if (!m_hero)
        return std::nullopt;
    // Worked out afresh from the base stats and worn records at each call, so nothing has to be
    // kept in step with the items.
    return wear(m_hero->base, body()).stats;
}

std::array<QByteArray, saves::BodySlots> SaveSheet::body() const
{
    // Slots with nothing worn stay as empty records. The index test keeps a body item with an odd
    // number from writing outside the array.
    std::array<QByteArray, saves::BodySlots> body;
    for (const SheetItem& item : m_items)
        if (item.area == Area::Body && item.index >= 0 && item.index < saves::BodySlots)
            body[std::size_t(item.index)] = item.saved.record;
    return body;
}

void SaveSheet::tintForHero()
{
    if (!m_hero)
        return;
    // The worn items are settled together first, because the stats they leave decide whether
    // everything in the inventory and belt can be used.
    const Worn worn = wear(m_hero->base, body());
    for (SheetItem& item : m_items)
        item.red = item.area == Area::Body ? !worn.usable[std::size_t(item.index)] : !meetsRequirements(item.saved.record, worn.stats);
}

void SaveSheet::tintAgainst(const std::optional<Stats>& stats)
{
    // Without stats each mark becomes false, which also wipes the marks the constructor took from
    // the records.
    for (SheetItem& item : m_items)
        item.red = stats && !meetsRequirements(item.saved.record, *stats);
}

std::vector<Area> SaveSheet::areas() const
{
    if (m_stash)
        return {Area::Stash};
    return {Area::Body, Area::Inventory, Area::Belt};
}

int SaveSheet::itemAt(const Spot& spot, int page) const
{
    for (int i = 0; i < int(m_items.size()); ++i) {
        const SheetItem& item = m_items[std::size_t(i)];
        if (item.area != spot.area)
            continue;
        // Slots match by number alone; only grid spots need cells and, in the stash, the page.
        if (!spot.isCell()) {
            if (item.index == spot.slot)
                return i;
            continue;
        }
        if (item.cells && (spot.area != Area::Stash || item.page == page) && covers(*item.cells, spot.x, spot.y))
            return i;
    }
    return -1;
}

std::optional<Spot> SaveSheet::spotOf(int i) const
{
    const SheetItem& item = m_items[std::size_t(i)];
    if (item.area == Area::Body || item.area == Area::Belt)
        return Spot{item.area, item.index, 0, 0};
    // An item its grid does not show has no spot, so callers must be ready for none.
    if (!item.cells)
        return std::nullopt;
    return Spot::cell(item.area, item.cells->x, item.cells->y);
}

void SaveSheet::signFindings(const std::vector<saves::Finding>& findings)
{
    // Old signs go first, so a second check does not leave signs from the one before.
    for (SheetItem& item : m_items)
        item.sign = Sign::None;
    for (const saves::Finding& f : findings) {
        const int i = itemNamed(f.slot);
        if (i < 0)
            continue;
        Sign& sign = m_items[std::size_t(i)].sign;
        // Cleared overwrites whatever is there and Edited fills only an empty sign, so the order
        // of the findings does not matter. A finding of another kind leaves the sign alone.
        if (f.kind == saves::finding::Cleared)
            sign = Sign::Cleared;
        else if (f.kind == saves::finding::Edited && sign == Sign::None)
            sign = Sign::Edited;
    }
}

int SaveSheet::itemNamed(const QString& slot) const
{
    for (int i = 0; i < int(m_items.size()); ++i)
        if (m_items[std::size_t(i)].saved.slot == slot)
            return i;
    return -1;
}

std::vector<int> SaveSheet::unplaced() const
{
    std::vector<int> out;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const SheetItem& item = m_items[std::size_t(i)];
        // Body and belt items never count as unplaced, since their slot number is enough to draw
        // them.
        if ((item.area == Area::Inventory || item.area == Area::Stash) && !item.cells)
            out.push_back(i);
    }
    return out;
}

std::vector<int> SaveSheet::pagesWithItems() const
{
    // Marking pages in a table gives each page once and in rising order, however the items are
    // ordered. Page numbers outside the table are passed over.
    std::array<bool, saves::StashPages> used{};
    for (const SheetItem& item : m_items)
        if (item.area == Area::Stash && item.cells && item.page >= 0 && item.page < saves::StashPages)
            used[std::size_t(item.page)] = true;
    std::vector<int> pages;
    for (int p = 0; p < saves::StashPages; ++p)
        if (used[std::size_t(p)])
            pages.push_back(p);
    return pages;
}

CellGrid SaveSheet::takenCells(Area grid, int page, int except) const
{
    CellGrid taken = grid == Area::Stash ? CellGrid(saves::StashColumns, saves::StashRows)
                                         : CellGrid(saves::InventoryColumns, saves::InventoryRows);
    for (int i = 0; i < int(m_items.size()); ++i) {
        const SheetItem& item = m_items[std::size_t(i)];
        // The page counts only for the stash. With `except` at -1 no position matches, so every
        // item's cells are taken.
        if (i != except && item.area == grid && item.cells && (grid != Area::Stash || item.page == page))
            taken.take(*item.cells);
    }
    return taken;
}

} // namespace vandrel::saveview
