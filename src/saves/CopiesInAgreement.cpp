// Keeping a save's copies of the items in agreement: the record in `game`,
// its packed form in `hero` with the inventory's count, grid and the gold,
// the port's `heroitems`; or the stash's own file.

#include "saves/SaveEditor.h"

#include "saves/EditableSaveParts.h"
#include "saves/ItemRecord.h"
#include "saves/StashNames.h"

namespace vandrel::saves {

using namespace parts;

// Writes one record into each copy the save has. The spot must be settled beforehand: its index
// goes straight to the arrays, and for a new inventory item it has to equal the current count,
// because the count becomes index + 1.
void EditableSave::placeIn(Copies& c, const QByteArray& record, const Spot& spot) const
{
    if (c.stash) {
        if (spot.replaces)
            c.stash->replace(spot.index, record);
        else
            c.stash->add(record, spot.page, spot.cells);
    } else {
        HeroItems items = c.game->items();
        QByteArray* slot = nullptr;
        switch (spot.area) {
        case Area::Body: slot = &items.body[std::size_t(spot.index)]; break;
        case Area::Belt: slot = &items.belt[std::size_t(spot.index)]; break;
        case Area::Inventory: slot = &items.inventory[std::size_t(spot.index)]; break;
        case Area::Stash: break;
        }
        // The old amount has to be read before the slot is overwritten. The total then moves by
        // the difference: a pile of 500 put over one of 300 adds 200.
        const qint64 goldBefore = spot.replaces ? ItemRecord(*slot, hellfire()).goldAmount() : 0;
        *slot = record;
        if (spot.area == Area::Inventory && !spot.replaces) {
            markInventory(items.grid, spot.index, spot.cells);
            items.inventoryCount = spot.index + 1;
        }
        c.game->setItems(items);
        c.game->setGold(qint32(c.game->gold() + ItemRecord(record, hellfire()).goldAmount() - goldBefore));

        const PackedItem packed = PackedItem::fromRecord(record, isPortSave());
        switch (spot.area) {
        case Area::Body: c.hero->setBody(spot.index, packed); break;
        case Area::Belt: c.hero->setBelt(spot.index, packed); break;
        case Area::Inventory: c.hero->setInventory(spot.index, packed); break;
        case Area::Stash: break;
        }
        // The whole grid is copied, changed or not, so that `hero` and `game` agree on every cell.
        for (int cell = 0; cell < InventoryCells; ++cell)
            c.hero->setGridCell(cell, items.grid[std::size_t(cell)]);
        c.hero->setInventoryCount(items.inventoryCount);
        c.hero->setGold(std::uint32_t(c.game->gold()));
        if (c.heroItems)
            c.heroItems->setItems(items);
    }
}

// Gives the reason when nothing was taken and nullopt on success. The refusals all come before the
// first change to a copy, so a refused call leaves the save as it was. The place must carry an
// index.
std::optional<QString> EditableSave::takeOut(Copies& c, const Place& slot) const
{
    const int n = *slot.index;
    const QString name = slotName(slot.area, n);
    const QString nothing = QStringLiteral("%1 holds no item").arg(name);
    if (c.stash) {
        if (slot.area != Area::Stash)
            return QStringLiteral("a stash file holds items only in the stash (stash/N)");
        if (const auto why = c.stash->damage())
            return *why;
        if (n >= int(c.stash->items().size()) || isEmptyRecord(c.stash->items()[std::size_t(n)]))
            return nothing;
        c.stash->remove(n);
        return std::nullopt;
    }
    if (slot.area == Area::Stash)
        return QStringLiteral("a hero's save has no stash: the port keeps it in %1").arg(stashFileName(hellfire(), shareware()));

    HeroItems items = c.game->items();
    qint64 goldOut = 0;
    if (slot.area == Area::Inventory) {
        // An empty inventory makes this -1, so any index from 0 up is refused below.
        const int last = items.inventoryCount - 1;
        if (n > last || isEmptyRecord(items.inventory[std::size_t(n)]))
            return nothing;
        // Read now, because the entry is overwritten or cleared further down.
        goldOut = ItemRecord(items.inventory[std::size_t(n)], hellfire()).goldAmount();
        // As the games do it: the last item moves into the freed entry.
        clearInventory(items.grid, n);
        if (n != last) {
            items.inventory[std::size_t(n)] = items.inventory[std::size_t(last)];
            // The moved item's cells must name its new entry. With five items, taking entry 1
            // moves entry 4 there: cells holding 5 become 2 and cells holding -5 become -2.
            for (std::int8_t& cell : items.grid)
                if (cell == last + 1 || cell == -(last + 1))
                    cell = std::int8_t(cell > 0 ? n + 1 : -(n + 1));
            // The packed item moves as it stands instead of being packed anew, and must be read
            // before the last entry is emptied below.
            c.hero->setInventory(n, c.hero->inventory(last));
        }
        // Clearing comes after the move. When n is itself the last entry, this is what empties the
        // taken one.
        items.inventory[std::size_t(last)] = cleared(items.inventory[std::size_t(last)]);
        items.inventoryCount = last;
        // The port packs only the live entries and leaves the others zero.
        c.hero->setInventory(last, isPortSave() ? PackedItem::zero() : PackedItem::empty());
        for (int cell = 0; cell < InventoryCells; ++cell)
            c.hero->setGridCell(cell, items.grid[std::size_t(cell)]);
        c.hero->setInventoryCount(items.inventoryCount);
    } else {
        QByteArray& record = slot.area == Area::Body ? items.body[std::size_t(n)] : items.belt[std::size_t(n)];
        if (isEmptyRecord(record))
            return nothing;
        goldOut = ItemRecord(record, hellfire()).goldAmount();
        record = cleared(record);
        if (slot.area == Area::Body)
            c.hero->setBody(n, PackedItem::empty());
        else
            c.hero->setBelt(n, PackedItem::empty());
    }
    // Both branches end here with their changes still in the local items. `game` is written first,
    // because `hero` takes its gold from the new total there.
    c.game->setItems(items);
    c.game->setGold(qint32(c.game->gold() - goldOut));
    c.hero->setGold(std::uint32_t(c.game->gold()));
    if (c.heroItems)
        c.heroItems->setItems(items);
    return std::nullopt;
}

} // namespace vandrel::saves
