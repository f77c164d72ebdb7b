// Where an item may go in a save: the rules of each place, as the games
// apply them when the hero puts an item there.

#include "saves/SaveEditor.h"

#include "saves/EditableSaveParts.h"
#include "saves/HeroStats.h"
#include "saves/ItemRecord.h"
#include "saves/ItemRules.h"
#include "saves/StashNames.h"

#include <array>

namespace vandrel::saves {

using namespace parts;

// A trial run of resolve: the spot it finds is dropped and only the refusal is passed on, so the
// answer follows the same rules as the placing itself.
std::optional<QString> EditableSave::whyNot(QByteArrayView record, const Place& place, bool replace) const
{
    auto spot = resolve(record, place, replace);
    if (const QString* why = std::get_if<QString>(&spot))
        return *why;
    return std::nullopt;
}

// Tries the record against each kind of place without replacing anything. The inventory gives at
// most one entry, the first free rectangle, while the belt and body give one for each slot that
// would take the item.
std::vector<Place> EditableSave::freePlaces(QByteArrayView record) const
{
    std::vector<Place> places;
    // A stash gives a single entry without page or cells, which resolve reads as the first room on
    // any page. The other areas are not tried, as resolve refuses them for a stash.
    if (m_stash) {
        if (!whyNot(record, Place{Area::Stash, {}, {}, {}, {}}))
            places.push_back(Place{Area::Stash, {}, {}, {}, {}});
        return places;
    }
    // A default Place is the inventory with no cell named. resolve is called directly, not through
    // whyNot, because the cells it finds go into the answer.
    auto inventory = resolve(record, Place{}, false);
    if (const Spot* s = std::get_if<Spot>(&inventory))
        places.push_back(Place{Area::Inventory, {}, s->cells.x, s->cells.y, {}});
    for (int i = 0; i < BeltSlots; ++i)
        if (const Place p{Area::Belt, i, {}, {}, {}}; !whyNot(record, p))
            places.push_back(p);
    for (int i = 0; i < BodySlots; ++i)
        if (const Place p{Area::Body, i, {}, {}, {}}; !whyNot(record, p))
            places.push_back(p);
    return places;
}

// Turns a requested place into an exact spot, or a one-line reason. The checks that hold for every
// area come first, then one method per area applies its own rules. Nothing is changed here. A spot
// carries the area, the index, the cells, the page (-1 outside the stash) and whether an item
// there is replaced.
std::variant<EditableSave::Spot, QString> EditableSave::resolve(QByteArrayView record, const Place& place, bool replace) const
{
    // The size is tested before anything reads fields of the record, since the fields are looked
    // up by the save's game and a record of the other game has another length.
    if (record.size() != recordSize())
        return QStringLiteral("the item is a %1 record of %2 bytes, and the save holds %3 records of %4")
            .arg(gameName(record.size() == 372))
            .arg(record.size())
            .arg(gameName(hellfire()))
            .arg(recordSize());
    if (isEmptyRecord(record))
        return QStringLiteral("the record holds no item (its item type is -1)");
    if (ItemRecord(record, hellfire())->baseIndex == EarIndex)
        return QStringLiteral("an ear cannot be put into a save: its packed form holds its victim's name");
    // The shareware version has no number for some items, and the port
    // clears others on load in shareware mode.
    if (const auto stored = recordForSave(record.toByteArray(), numbering()); const QString* why = std::get_if<QString>(&stored))
        return *why;
    if (const auto why = sharewareClears(record, hellfire(), shareware()))
        return *why;
    if (const auto why = portWouldDelete(record, hellfire()))
        return QStringLiteral("the port would delete the item when it loads the save: %1").arg(*why);
    // The area methods rely on this: without an index they look for a free place and would ignore
    // `replace`.
    if (replace && !place.index)
        return QStringLiteral("to replace an item, name its slot (inventory/N, belt/N, body/NAME, stash/N)");
    // The inventory, body and belt methods use m_game without testing it, so a stash must be
    // turned away before the switch.
    if (m_stash && place.area != Area::Stash)
        return QStringLiteral("a stash file holds items only in the stash (stash, stash@PAGE)");
    switch (place.area) {
    case Area::Inventory: return resolveInventory(record, place, replace);
    case Area::Body: return resolveBody(record, place, replace);
    case Area::Belt: return resolveBelt(record, place, replace);
    case Area::Stash: return resolveStash(record, place, replace);
    }
    return QString();
}

// An index means replacing that item in its own cells; X and Y mean exactly that top-left cell;
// neither means the first free rectangle. A new item gets the number after the last live one.
std::variant<EditableSave::Spot, QString> EditableSave::resolveInventory(QByteArrayView record, const Place& place, bool replace) const
{
    const auto size = footprintOf(record, hellfire());
    if (!size)
        return QStringLiteral("the game has no inventory picture for the item's graphic %1").arg(ItemRecord(record, hellfire())->cursor);
    const HeroItems items = m_game->items();
    const auto rects = inventoryRects(items.grid, items.inventoryCount);
    if (place.index) {
        const int n = *place.index;
        const QString slot = slotName(Area::Inventory, n);
        if (!replace)
            return QStringLiteral("%1 is an item's slot: --replace puts the item in its place, inventory@X,Y in a free one").arg(slot);
        // The count is tested first because entries past it are not live, and `rects` describes
        // live items only.
        if (n >= items.inventoryCount || isEmptyRecord(items.inventory[std::size_t(n)]))
            return QStringLiteral("%1 holds no item to replace").arg(slot);
        const auto old = rects[std::size_t(n)] ? std::optional(Footprint{rects[std::size_t(n)]->width, rects[std::size_t(n)]->height})
                                               : footprintOf(items.inventory[std::size_t(n)], hellfire());
        if (!rects[std::size_t(n)])
            return QStringLiteral("the inventory's grid does not show %1, so there is no place to replace").arg(slot);
        // The sizes must be equal, so a smaller item is refused too: one of 1 x 1 cannot replace
        // one of 2 x 3. The new item can then take over the old rectangle and number unchanged.
        if (old != size)
            return QStringLiteral("the item takes %1 and %2 takes %3").arg(sizeText(*size), slot, sizeText(*old));
        return Spot{Area::Inventory, n, *rects[std::size_t(n)], -1, true};
    }
    // The count has a limit of its own besides the cells. With 40 live items the next index would
    // be 40, one past the last array entry, 39.
    if (items.inventoryCount >= InventoryCells)
        return QStringLiteral("the inventory holds %1 items, its most").arg(InventoryCells);
    const CellGrid taken = takenCells(items.grid, items.inventoryCount);
    if (place.x && place.y) {
        if (!taken.fits(*place.x, *place.y, *size)) {
            // This only chooses the wording, as the fit has already failed. An item 2 wide at
            // column 9 needs 9 + 2 = 11 columns of 10, so it reaches past the grid.
            const bool inside = *place.x + size->width <= InventoryColumns && *place.y + size->height <= InventoryRows;
            return QStringLiteral("the item (%1) does not fit at %2,%3: %4")
                .arg(sizeText(*size))
                .arg(*place.x)
                .arg(*place.y)
                .arg(inside ? QStringLiteral("another item is in the way") : QStringLiteral("it would reach past the grid"));
        }
        return Spot{Area::Inventory, items.inventoryCount, {*place.x, *place.y, size->width, size->height}, -1, false};
    }
    const auto free = taken.firstFit(*size);
    if (!free)
        return QStringLiteral("the inventory has no room for an item of %1").arg(sizeText(*size));
    return Spot{Area::Inventory, items.inventoryCount, *free, -1, false};
}

// Checks the item's kind against the slot, then whether the slot is occupied, then what the other
// hand holds. The hand rules look at the items now worn, so the order in which items are put on
// matters.
std::variant<EditableSave::Spot, QString> EditableSave::resolveBody(QByteArrayView record, const Place& place, bool replace) const
{
    const int slot = *place.index; // a body place always names its slot
    const QString name = slotName(Area::Body, slot);
    const HeroItems items = m_game->items();
    const ItemRecord item(record, hellfire());
    const int location = item->location;
    struct Fit {
        int location;
        std::array<int, 2> bodySlots;
        const char* worn;
    };
    // Each kind has two slots to compare with; a kind with only one slot repeats it. A two-handed
    // item is therefore accepted in the left hand only, and the right hand must stay empty.
    static constexpr Fit Fits[] = {
        {OneHand, {LeftHand, RightHand}, "in one hand"}, {TwoHand, {LeftHand, LeftHand}, "in both hands"},
        {Armor, {Chest, Chest}, "on the chest"},        {Helm, {Head, Head}, "on the head"},
        {Ring, {LeftRing, RightRing}, "on a finger"},    {AmuletLocation, {Amulet, Amulet}, "round the neck"},
    };
    const Fit* fit = nullptr;
    for (const Fit& f : Fits)
        if (f.location == location)
            fit = &f;
    if (!fit)
        return QStringLiteral("the item is not one to wear");
    // For example, a ring fits slots 1 and 2, so asking for slot 3, the amulet's, ends here.
    if (fit->bodySlots[0] != slot && fit->bodySlots[1] != slot)
        return QStringLiteral("the item is worn %1, not in %2").arg(QLatin1String(fit->worn), name);
    const bool occupied = !isEmptyRecord(items.body[std::size_t(slot)]);
    if (occupied && !replace)
        return QStringLiteral("%1 holds an item already (--replace puts the item in its place)").arg(name);
    if (!occupied && replace)
        return QStringLiteral("%1 holds no item to replace").arg(name);
    // This holds with `replace` as well: replacing gives up the left hand's item only, so a shield
    // in the right hand still blocks. The left hand was settled by the occupied test above.
    if (location == TwoHand && !isEmptyRecord(items.body[RightHand]))
        return QStringLiteral("a two-handed item needs both hands free, and body/right-hand holds an item");
    if (location == OneHand) {
        // Only the opposite hand is examined. When a one-handed item replaces a two-handed one in
        // the left hand, the item being given up does not count against it.
        const QByteArray& other = items.body[std::size_t(slot == LeftHand ? RightHand : LeftHand)];
        if (!isEmptyRecord(other) && ItemRecord(other, hellfire())->location == TwoHand)
            return QStringLiteral("the other hand holds a two-handed item");
        // Comparing item classes stops a second weapon or a second shield, whichever hand the
        // first is in.
        if (!isEmptyRecord(other) && ItemRecord(other, hellfire())->itemClass == item->itemClass)
            return QStringLiteral("the other hand holds an item of the same kind; a hero holds one weapon and one shield");
    }
    return Spot{Area::Body, slot, {}, -1, replace};
}

// Judges the item before the slot, so an unsuitable item is refused with its own reason even when
// the belt is full. A missing inventory picture counts as not being one cell.
std::variant<EditableSave::Spot, QString> EditableSave::resolveBelt(QByteArrayView record, const Place& place, bool replace) const
{
    const auto size = footprintOf(record, hellfire());
    if (!size || *size != Footprint{1, 1})
        return QStringLiteral("the belt holds only items of one cell");
    if (const auto why = beltRefuses(record, hellfire()))
        return *why;
    // The stats include the bonuses of worn items that count: base strength 20 with an identified
    // ring of +5 meets a need of 25. Without a packed hero there are no base stats to start from,
    // and this test is skipped.
    if (m_hero) {
        const Stats base{m_hero->baseStrength(), m_hero->baseMagic(), m_hero->baseDexterity()};
        if (!meetsRequirements(record, wear(base, m_game->items().body).stats))
            return QStringLiteral("the belt holds only items whose requirements the hero meets");
    }
    const HeroItems items = m_game->items();
    if (place.index) {
        const QString name = slotName(Area::Belt, *place.index);
        const bool occupied = !isEmptyRecord(items.belt[std::size_t(*place.index)]);
        if (occupied && !replace)
            return QStringLiteral("%1 holds an item already (--replace puts the item in its place)").arg(name);
        if (!occupied && replace)
            return QStringLiteral("%1 holds no item to replace").arg(name);
        return Spot{Area::Belt, *place.index, {}, -1, replace};
    }
    // Reached only without `replace`, since resolve demands an index with it. The lowest empty
    // slot wins.
    for (int i = 0; i < BeltSlots; ++i)
        if (isEmptyRecord(items.belt[std::size_t(i)]))
            return Spot{Area::Belt, i, {}, -1, false};
    return QStringLiteral("the belt is full");
}

// Like the inventory, but a spot also needs a page. An index replaces an item of equal size;
// otherwise the page and cell narrow the search as far as they are given.
std::variant<EditableSave::Spot, QString> EditableSave::resolveStash(QByteArrayView record, const Place& place, bool replace) const
{
    if (!m_stash)
        return QStringLiteral("a hero's save has no stash: the port keeps it in %1").arg(stashFileName(hellfire(), shareware()));
    // Asked before any item or page is looked at, so no spot is worked out from a stash that
    // reports damage.
    if (const auto why = m_stash->damage())
        return *why;
    if (ItemRecord(record, hellfire()).isGold())
        return QStringLiteral("the stash keeps gold as its sum, not as piles");
    const auto size = footprintOf(record, hellfire());
    if (!size)
        return QStringLiteral("the game has no inventory picture for the item's graphic %1").arg(ItemRecord(record, hellfire())->cursor);
    if (place.index) {
        const int n = *place.index;
        const QString slot = slotName(Area::Stash, n);
        if (!replace)
            return QStringLiteral("%1 is an item's slot: --replace puts the item in its place, stash or stash@PAGE in a free one").arg(slot);
        // The bound is tested before the item is read. An index past the end, an empty record and
        // an item without a known place all end in the same refusal.
        const auto at = n < int(m_stash->items().size()) && !isEmptyRecord(m_stash->items()[std::size_t(n)])
            ? m_stash->placeOf(n)
            : std::nullopt;
        if (!at)
            return QStringLiteral("%1 holds no item to replace").arg(slot);
        if (Footprint{at->second.width, at->second.height} != *size)
            return QStringLiteral("the item takes %1 and %2 takes %3")
                .arg(sizeText(*size), slot, sizeText({at->second.width, at->second.height}));
        // `at` pairs the page with the rectangle, and both pass to the new item unchanged.
        return Spot{Area::Stash, n, at->second, at->first, true};
    }
    // A new item goes at the end of the list, so the indexes of those already there do not shift.
    const int index = int(m_stash->items().size());
    // The cell counts only together with a page; X and Y without one fall through to the search
    // over all pages.
    if (place.page && place.x && place.y) {
        if (!m_stash->takenCells(*place.page).fits(*place.x, *place.y, *size))
            return QStringLiteral("the item (%1) does not fit at %2,%3 of stash page %4")
                .arg(sizeText(*size))
                .arg(*place.x)
                .arg(*place.y)
                .arg(*place.page);
        return Spot{Area::Stash, index, {*place.x, *place.y, size->width, size->height}, *place.page, false};
    }
    // A named page is binding: when it is full the request fails rather than moving to another
    // page.
    if (place.page) {
        if (const auto free = m_stash->takenCells(*place.page).firstFit(*size))
            return Spot{Area::Stash, index, *free, *place.page, false};
        return QStringLiteral("stash page %1 has no room for an item of %2").arg(*place.page).arg(sizeText(*size));
    }
    // Pages are tried from 0 to 99, so a gap on an early page is filled before a later page is
    // used.
    for (int page = 0; page < StashPages; ++page)
        if (const auto free = m_stash->takenCells(page).firstFit(*size))
            return Spot{Area::Stash, index, *free, page, false};
    return QStringLiteral("the stash has no room for an item of %1").arg(sizeText(*size));
}

} // namespace vandrel::saves
