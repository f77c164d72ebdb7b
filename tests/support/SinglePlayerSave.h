#pragma once

// A single-player save as the games write it, for the tests that change
// saves: real base items at their record offsets, a `game` file with a body,
// an inventory (grid written cell by cell) and a belt, the packed `hero`
// with the same items, optionally the port's `heroitems`, and two inner
// files this program does not know; encoded with the single-player password
// in an archive laid out as the games lay it out (see GameLayoutArchive.h).

#include "saves/HeroFile.h"
#include "saves/SaveCodec.h"
#include "support/GameLayoutArchive.h"
#include "support/RecordBuilder.h"
#include "support/SaveBuilder.h"

#include <QFile>
#include <QtEndian>

namespace vandrel::test {

// A base item's record: the fields the games read to place and check it.
struct BaseItem {
    int index;    // in Diablo's numbering; Hellfire's is the same for these
    int graphic;  // its inventory picture, which gives its cells
    int location; // where it is worn
    int itemClass;
    int type;
    const char* name;
};
namespace base {
inline constexpr BaseItem Gold{0, 4, 7, 4, 11, "Gold"};
inline constexpr BaseItem ShortSword{1, 64, 1, 1, 1, "Short Sword"};   // 1 x 3
inline constexpr BaseItem Buckler{2, 83, 1, 2, 5, "Buckler"};          // 2 x 2, a shield
inline constexpr BaseItem ShortBow{4, 118, 2, 1, 3, "Short Bow"};      // 2 x 3, two-handed
inline constexpr BaseItem Potion{24, 32, 7, 3, 0, "Potion of Healing"}; // 1 x 1, usable
inline constexpr BaseItem Helm{50, 82, 4, 2, 7, "Helm"};               // 2 x 2
} // namespace base

inline QByteArray itemOf(const BaseItem& b, int size, quint32 seed, int value = 0)
{
    return RecordBuilder(size)
        .int32(0, qint32(seed))
        .int32(4, 0x0105) // creation info: level 5, a monster's drop
        .int32(8, b.type)
        .text(61, b.name)
        .byte(189, b.location)
        .byte(190, b.itemClass)
        .int32(192, b.graphic)
        .int32(196, value)
        .int32(236, 20)
        .int32(240, 20)
        .int32(356, 1) // requirements met
        .int32(360, b.index)
        .record(size);
}

struct SinglePlayerSave {
    bool hellfire = false;
    bool port = true; // writes `heroitems`
    bool shareware = false;
    int size() const { return hellfire ? 372 : 368; }

    // The hero's items: head and left hand worn; a potion at 0,0, 500 gold at
    // 1,0 and a short bow over 2,0 to 3,2 in the inventory; a potion in the
    // belt's first slot.
    QByteArray helm() const { return itemOf(base::Helm, size(), 1001); }
    QByteArray sword() const { return itemOf(base::ShortSword, size(), 1002); }
    QByteArray potion() const { return itemOf(base::Potion, size(), 1003); }
    QByteArray gold() const { return itemOf(base::Gold, size(), 1004, 500); }
    QByteArray bow() const { return itemOf(base::ShortBow, size(), 1005); }
    QByteArray beltPotion() const { return itemOf(base::Potion, size(), 1006); }

    QByteArray game() const
    {
        GameFileBuilder g(shareware ? (hellfire ? "SHLF" : "SHAR") : (hellfire ? "HELF" : "RETL"));
        g.hero("Aldric").gold(500).body(0, helm()).body(4, sword()).belt(0, beltPotion());
        g.inventory(0, potion()).inventory(1, gold()).inventory(2, bow()).inventoryCount(3);
        g.gridCell(0, 1).gridCell(1, 2);
        for (const int cell : {2, 3, 12, 13, 23})
            g.gridCell(cell, -3);
        g.gridCell(22, 3); // the bow's bottom-left cell
        return g.bytes();
    }

    QByteArray hero() const
    {
        QByteArray h(1266, '\0');
        h.replace(16, 6, "Aldric");
        qToLittleEndian(quint32(500), h.data() + 59);
        auto pack = [&](int at, const QByteArray& record) {
            const auto& p = saves::PackedItem::fromRecord(record, port).bytes();
            h.replace(at, 19, QByteArray(reinterpret_cast<const char*>(p.data()), 19));
        };
        for (int i = 0; i < 7; ++i)
            h.replace(124 + 19 * i, 19, QByteArray::fromHex("000000000000ffff0000000000000000000000"));
        for (int i = 0; i < 8; ++i)
            h.replace(1058 + 19 * i, 19, QByteArray::fromHex("000000000000ffff0000000000000000000000"));
        pack(124, helm());
        pack(124 + 19 * 4, sword());
        pack(257, potion());
        pack(257 + 19, gold());
        pack(257 + 38, bow());
        pack(1058, beltPotion());
        const QByteArray grid = QByteArray::fromHex("0102fdfd000000000000" "0000fdfd000000000000" "000003fd000000000000" "00000000000000000000");
        h.replace(1017, 40, grid);
        h[1057] = 3;
        return h;
    }

    QByteArray heroItems() const
    {
        const QByteArray g = game();
        const auto& at = hellfire ? GameFileBuilder::Hellfire : GameFileBuilder::Diablo;
        QByteArray items(1, hellfire ? '\1' : '\0');
        items += g.mid(at.body, 7 * size());
        items += g.mid(at.inventory, 40 * size());
        items += g.mid(at.belt, 8 * size());
        return items;
    }

    // Files this program never reads, kept byte for byte by every write.
    static QByteArray levelFile() { return QByteArray(9000, 'L'); }
    static QByteArray hotkeys() { return QByteArray::fromHex("0102030405"); }

    QByteArray archive() const
    {
        const auto password = shareware ? saves::SharewareSinglePlayerPassword : saves::SinglePlayerPassword;
        auto encoded = [&](const QByteArray& plain) { return saves::encodeInnerFile(plain, password); };
        std::vector<LayoutFile> files{{"hero", encoded(hero())}, {"game", encoded(game())}, {"perml00", levelFile()}};
        if (port)
            files.push_back({"heroitems", encoded(heroItems())});
        files.push_back({"hotkeys", hotkeys(), false});
        return gameLayoutArchive(files);
    }

    bool writeTo(const QString& path) const { return writeBytes(path, archive()); }

    static bool writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

} // namespace vandrel::test
