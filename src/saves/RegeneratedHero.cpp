/*
 * Turns a packed hero into the same kind of item listing a full save gives. The hero's summary
 * values and the rules are set up first; then each body, inventory and belt slot goes through one
 * lambda that renumbers the packed item, regenerates it, encodes it as a record and appends it.
 * The lambda holds `contents` and `rules` by reference, so both must be filled in before the first
 * slot is added.
 */
#include "saves/RegeneratedHero.h"

#include "generate/Regenerate.h"

#include "bytes/ByteView.h"
#include "saves/ItemNumbering.h"

#include <algorithm>

namespace vandrel::saves {

namespace {

// The hero's own values a few unique powers read: maximum base life and
// mana (in 1/64) in the packed player.
constexpr std::size_t MaxBaseLifeAt = 67;
constexpr std::size_t MaxBaseManaAt = 75;

} // namespace

generate::Hero heroValuesOf(const HeroFile& hero)
{
    const bytes::ByteView bytes(hero.bytes());
    // A packed hero too short for these fields gives 0 for life or mana instead of failing.
    return {bytes.i32(MaxBaseLifeAt).value_or(0), bytes.i32(MaxBaseManaAt).value_or(0), hero.level()};
}

SaveContents regeneratedContents(const HeroFile& hero, bool hellfire, bool shareware, bool multiplayer)
{
    SaveContents contents;
    contents.hellfire = hellfire;
    contents.shareware = shareware;
    contents.multiplayer = multiplayer;
    contents.hero = hero.name();
    contents.gold = hero.gold();
    const Game game = hellfire ? Game::Hellfire : Game::Diablo;
    generate::Rules rules(game, generate::Engine::Port, multiplayer, shareware);
    rules.hero = heroValuesOf(hero);

    auto add = [&](Area area, int index, const PackedItem& packed, std::optional<CellRect> cells = std::nullopt) {
        generate::PackedItem item = generate::PackedItem::fromBytes(packed.bytes());
        // Numbers past any table stay past them (and short of the empty mark).
        if (item.baseIndex != generate::PackedItem::EmptySlot)
            item.baseIndex = std::uint16_t(std::min(itemFileIndex(item.baseIndex, SaveNumbering::of(contents)),
                                                    int(generate::PackedItem::EmptySlot) - 1));
        const generate::Regenerated made = generate::regenerate(item, rules);
        // A slot that yields no item adds nothing, so positions in `contents.items` do not match
        // slot numbers; the slot name tells where an item lies.
        if (made.outcome != generate::Outcome::Made)
            return;
        const std::vector<std::uint8_t> record = generate::encodeRecord(made.item, game);
        // The byte array copies the record, which ends with this call.
        SavedItem saved{slotName(area, index),
                        QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size())), -1, cells};
        saved.regenerated = true;
        contents.items.push_back(std::move(saved));
    };
    for (int i = 0; i < HeroFile::BodySlots; ++i)
        add(Area::Body, i, hero.body(i));
    // Entries past the inventory's count are stale copies the games ignore.
    InventoryGrid grid{};
    for (int cell = 0; cell < InventoryCells; ++cell)
        grid[std::size_t(cell)] = hero.gridCell(cell);
    // The count comes from the hero's bytes; clamping it keeps a negative or oversized one from
    // driving the loop past the slots.
    const int count = std::clamp(hero.inventoryCount(), 0, HeroFile::InventorySlots);
    const auto rects = inventoryRects(grid, count);
    for (int i = 0; i < count; ++i)
        add(Area::Inventory, i, hero.inventory(i), rects[std::size_t(i)]);
    for (int i = 0; i < HeroFile::BeltSlots; ++i)
        add(Area::Belt, i, hero.belt(i));
    return contents;
}

} // namespace vandrel::saves
