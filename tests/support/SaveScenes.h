#pragma once

// A hero's save and a stash to look at, for the screenshots and the window's
// tests: items the game's own generator makes from a base item, a seed and a
// level, laid out as the games lay them out, and written by the program's
// own archive writer.  Never a real save.

#include "generate/Maker.h"
#include "generate/Regenerate.h"
#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/ItemLayout.h"
#include "saves/ItemNumbering.h"
#include "saves/SaveArchive.h"
#include "saves/SaveCodec.h"
#include "saves/StashFile.h"
#include "support/SaveBuilder.h"

#include <QFile>
#include <QtEndian>

#include <vector>

namespace vandrel::test::scene {

// Base items in Diablo's numbering.
namespace base {
inline constexpr int Gold = 0, FullHelm = 51, GreatHelm = 53, GothicPlate = 69, KiteShield = 74, Healing = 77,
                     Mana = 79, Strength = 83, TownPortal = 93, Book = 109, LongSword = 120, LongWarBow = 145,
                     ShortStaff = 146, Ring = 151, Amulet = 154;
}

// The item the game makes at `level` from the seed, identified; `usable`
// says whether the hero meets its requirements, as the game works it out.
inline QByteArray madeItem(int baseIndex, quint32 seed, int level, bool usable = true, int gold = 0)
{
    generate::PackedItem packed;
    packed.seed = seed;
    packed.createInfo = std::uint16_t(level | generate::create_flag::OnlyGood);
    packed.baseIndex = std::uint16_t(baseIndex);
    packed.value = std::uint16_t(gold);
    const generate::Regenerated made = generate::regenerate(packed, generate::Rules(Game::Diablo, generate::Engine::Port));
    generate::Item item = baseIndex == base::Gold ? made.item : made.generated;
    item.identified = 1;
    const std::vector<std::uint8_t> bytes = generate::encodeRecord(item, Game::Diablo);
    QByteArray record(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    qToLittleEndian(qint32(usable ? 1 : 0), record.data() + 356);
    return record;
}

struct Placed {
    QByteArray record;
    int x = 0, y = 0;
};

inline QByteArray encoded(const QByteArray& plain) { return saves::encodeInnerFile(plain, saves::SinglePlayerPassword); }

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Aldric, a level 30 warrior of Diablo, dressed, with a bow he cannot use
// yet, a few things in his pack and potions in his belt.
struct Hero {
    std::array<QByteArray, saves::BodySlots> body{
        madeItem(base::GreatHelm, 11, 30),  madeItem(base::Ring, 12, 30),      madeItem(base::Ring, 13, 30),
        madeItem(base::Amulet, 14, 30),     madeItem(base::LongSword, 15, 30), madeItem(base::KiteShield, 16, 30),
        madeItem(base::GothicPlate, 17, 30),
    };
    std::vector<Placed> inventory{
        {madeItem(base::LongWarBow, 21, 30, false), 0, 0}, {madeItem(base::FullHelm, 22, 20), 2, 0},
        {madeItem(base::ShortStaff, 23, 25), 4, 0},        {madeItem(base::Healing, 24, 1), 6, 0},
        {madeItem(base::TownPortal, 25, 1), 7, 0},          {madeItem(base::Book, 26, 20), 6, 2},
        {madeItem(base::Strength, 27, 1), 8, 0},            {madeItem(base::Gold, 28, 1, true, 2500), 9, 3},
    };
    std::array<QByteArray, saves::BeltSlots> belt{
        madeItem(base::Healing, 31, 1), madeItem(base::Healing, 32, 1), madeItem(base::Healing, 33, 1), madeItem(base::Mana, 34, 1),
        madeItem(base::Mana, 35, 1),    {},                             {},                             {},
    };
    qint32 gold = 2500;
    // His own strength, magic and dexterity: too little dexterity for the bow.
    int strength = 100, magic = 20, dexterity = 35;
    // The port writes `heroitems` beside `game` and `hero`.
    bool port = false;
    // What the `game` file holds after the hero in a real save: quests,
    // monsters, floor items and the level's maps (a few hundred kilobytes
    // in the dungeon).  Kept as zeros; nothing reads it.
    int levelBytes = 0;

    saves::InventoryGrid grid() const
    {
        saves::InventoryGrid g{};
        for (int i = 0; i < int(inventory.size()); ++i) {
            const auto size = saves::footprintOf(inventory[std::size_t(i)].record, false).value_or(saves::Footprint{});
            saves::markInventory(g, i, {inventory[std::size_t(i)].x, inventory[std::size_t(i)].y, size.width, size.height});
        }
        return g;
    }

    QByteArray game() const
    {
        GameFileBuilder g("RETL");
        g.hero("Aldric").gold(gold).inventoryCount(qint32(inventory.size()));
        for (int i = 0; i < saves::BodySlots; ++i)
            g.body(i, body[std::size_t(i)]);
        for (int i = 0; i < int(inventory.size()); ++i)
            g.inventory(i, inventory[std::size_t(i)].record);
        for (int i = 0; i < saves::BeltSlots; ++i)
            if (!belt[std::size_t(i)].isEmpty())
                g.belt(i, belt[std::size_t(i)]);
        const saves::InventoryGrid cells = grid();
        for (int cell = 0; cell < saves::InventoryCells; ++cell)
            g.gridCell(cell, cells[std::size_t(cell)]);
        return g.bytes() + QByteArray(levelBytes, '\0');
    }

    QByteArray hero() const
    {
        QByteArray plain(saves::HeroFile::Size, '\0');
        plain.replace(16, 6, "Aldric");
        plain[48] = 0;  // a warrior
        plain[49] = char(strength);
        plain[50] = char(magic);
        plain[51] = char(dexterity);
        plain[53] = 30; // his level
        auto file = std::get<saves::HeroFile>(saves::HeroFile::read(plain));
        file.setGold(std::uint32_t(gold));
        for (int i = 0; i < saves::BodySlots; ++i)
            file.setBody(i, saves::PackedItem::fromRecord(body[std::size_t(i)], port));
        for (int i = 0; i < saves::InventoryCells; ++i)
            file.setInventory(i, i < int(inventory.size()) ? saves::PackedItem::fromRecord(inventory[std::size_t(i)].record, port)
                                 : port                    ? saves::PackedItem::zero()
                                                           : saves::PackedItem::empty());
        for (int i = 0; i < saves::BeltSlots; ++i)
            file.setBelt(i, belt[std::size_t(i)].isEmpty() ? saves::PackedItem::empty()
                                                           : saves::PackedItem::fromRecord(belt[std::size_t(i)], port));
        const saves::InventoryGrid cells = grid();
        for (int cell = 0; cell < saves::InventoryCells; ++cell)
            file.setGridCell(cell, cells[std::size_t(cell)]);
        file.setInventoryCount(int(inventory.size()));
        return file.bytes();
    }

    // The port's `heroitems`: its flag byte, then the records of every slot.
    QByteArray heroItems() const
    {
        QByteArray plain(1, '\0');
        const QByteArray empty = saves::emptyRecord(368);
        for (const QByteArray& r : body)
            plain += r;
        for (int i = 0; i < saves::InventoryCells; ++i)
            plain += i < int(inventory.size()) ? inventory[std::size_t(i)].record : empty;
        for (const QByteArray& r : belt)
            plain += r.isEmpty() ? empty : r;
        return plain;
    }

    bool writeTo(const QString& path) const
    {
        std::vector<saves::InnerFile> files{{"hero", encoded(hero())}, {"game", encoded(game())}};
        if (port)
            files.push_back({"heroitems", encoded(heroItems())});
        return writeFile(path, saves::SaveArchive::create(files));
    }
};

// The port's stash: a few things on its first page and on its third.
struct Stash {
    struct Item {
        QByteArray record;
        int page, x, y;
    };
    std::vector<Item> items{
        {madeItem(base::GothicPlate, 41, 30), 0, 0, 0}, {madeItem(base::LongWarBow, 42, 30, false), 0, 2, 0},
        {madeItem(base::GreatHelm, 43, 30), 0, 4, 0},   {madeItem(base::Ring, 44, 30), 0, 6, 0},
        {madeItem(base::Amulet, 45, 30), 0, 7, 0},       {madeItem(base::ShortStaff, 46, 30), 0, 0, 4},
        {madeItem(base::Healing, 47, 1), 0, 9, 9},       {madeItem(base::KiteShield, 48, 30), 2, 3, 3},
    };
    quint32 gold = 12000;
    // The shareware game's stash (stash_spawn.sv): its own numbering and password.
    bool shareware = false;

    QByteArray plain() const
    {
        saves::StashFile stash = saves::StashFile::empty(false, shareware);
        for (const Item& item : items) {
            const auto size = saves::footprintOf(item.record, false).value_or(saves::Footprint{});
            const auto stored = saves::recordForSave(item.record, {false, shareware});
            stash.add(std::holds_alternative<QByteArray>(stored) ? std::get<QByteArray>(stored) : item.record, item.page,
                      {item.x, item.y, size.width, size.height});
        }
        QByteArray bytes = stash.bytes();
        qToLittleEndian(gold, bytes.data() + 1); // after the version byte
        return bytes;
    }

    bool writeTo(const QString& path) const
    {
        const std::vector<saves::InnerFile> files{
            {"spstashitems", saves::encodeInnerFile(plain(), shareware ? saves::SharewareSinglePlayerPassword
                                                                       : saves::SinglePlayerPassword)}};
        return writeFile(path, saves::SaveArchive::create(files));
    }
};

} // namespace vandrel::test::scene
