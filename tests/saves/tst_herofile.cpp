// The packed hero: every field at the offset the games use, and items packed
// from their records as the originals and the port pack them.

#include "saves/HeroFile.h"

#include <QTest>
#include <QtEndian>

using namespace vandrel::saves;

namespace {

// Lays out the 19 bytes of a packed item: seed at 0, creation info at 4, base index at 6, flags at
// 8. The ten bytes after that are filled with the last argument.
QByteArray packed(quint32 seed, quint16 createInfo, quint16 index, quint8 flags, quint8 extra = 0)
{
    QByteArray b(19, char(extra));
    qToLittleEndian(seed, b.data());
    qToLittleEndian(createInfo, b.data() + 4);
    qToLittleEndian(index, b.data() + 6);
    b[8] = char(flags);
    return b;
}

// A record with the fields packing reads, each at its offset.
QByteArray record(int size, quint32 seed, int index, bool identified, int quality, int durability, int maxDurability,
                  int value = 0, quint32 portFlags = 0)
{
    // Bytes that no field sets stay 'x', so a value read from a wrong offset comes out as 0x78
    // instead of a harmless-looking zero.
    QByteArray r(size, 'x');
    auto put = [&](int at, quint32 v) { qToLittleEndian(v, r.data() + at); };
    put(0, seed);
    put(4, 0x1234A);          // creation info: the low 16 bits
    put(56, identified ? 1 : 0);
    // Quality is written as a single byte, unlike the 32-bit fields around it, so the three bytes
    // after it keep their filler.
    r[60] = char(quality);
    put(196, quint32(value));
    put(228, 3);              // charges
    put(232, 0x107);          // max charges: the low byte
    put(236, quint32(durability));
    put(240, quint32(maxDurability));
    put(360, quint32(index));
    put(364, portFlags);
    return r;
}

} // namespace

class TestHeroFile : public QObject {
    Q_OBJECT

private slots:
    void fieldsAtTheirOffsets()
    {
        QByteArray b(1266, '\0');
        b.replace(16, 6, "Aldric");
        b[48] = 2;  // sorcerer
        b[53] = 17; // level
        qToLittleEndian(quint32(98765), b.data() + 59);
        // The offsets follow from the sizes: seven body items of 19 bytes lead from 124 to 257,
        // forty inventory items from there to 1017, and forty grid bytes to the count at 1057,
        // with the belt right after it.
        b.replace(124 + 19 * 2, 19, packed(11, 22, 33, 1));     // right ring
        b.replace(257 + 19 * 5, 19, packed(44, 55, 66, 4));     // inventory 5
        b.replace(1058 + 19 * 7, 19, packed(77, 88, 24, 0));    // belt 7
        // Grid cells are signed bytes: read as unsigned, this one would come back as 250 instead
        // of -6.
        b[1017 + 39] = char(-6);
        b[1057] = 6;

        auto read = HeroFile::read(b);
        QVERIFY(std::holds_alternative<HeroFile>(read));
        // Takes a copy out of the variant, because the setters below change the hero.
        HeroFile hero = std::get<HeroFile>(read);
        QCOMPARE(hero.name(), QStringLiteral("Aldric"));
        QCOMPARE(hero.heroClass(), 2);
        QCOMPARE(hero.level(), 17);
        QCOMPARE(hero.gold(), 98765u);
        QCOMPARE(hero.body(2).seed(), 11u);
        QCOMPARE(hero.inventory(5).baseIndex(), 66);
        // Bit 0 of the flags says whether the item is identified and the quality starts at bit 1,
        // so flags 4 mean quality 2, not identified.
        QCOMPARE(hero.inventory(5).quality(), 2);
        QCOMPARE(hero.belt(7).createInfo(), 88);
        QCOMPARE(hero.gridCell(39), -6);
        QCOMPARE(hero.inventoryCount(), 6);

        // Writing each field back where it was read changes nothing.
        hero.setBody(2, hero.body(2));
        hero.setInventory(5, hero.inventory(5));
        hero.setBelt(7, hero.belt(7));
        hero.setGridCell(39, hero.gridCell(39));
        hero.setInventoryCount(6);
        hero.setGold(98765);
        QCOMPARE(hero.bytes(), b);
        // Empty is marked by base index 0xFFFF with zeros elsewhere. Nineteen zero bytes would not
        // do, since 0 is a base index of its own, the one used for gold below.
        hero.setBelt(0, PackedItem::empty());
        QCOMPARE(hero.bytes().mid(1058, 19), packed(0, 0, 0xFFFF, 0));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("says");
        // One byte less than the 1266 that the hero above is read from.
        QTest::newRow("short") << QByteArray(1265, '\0') << "1265 bytes";
        QByteArray tooMany(1266, '\0');
        // The inventory has 40 places, so 41 would point past its last item.
        tooMany[1057] = 41;
        QTest::newRow("41 items") << tooMany << "holds 41 items";
        QByteArray negative(1266, '\0');
        // The count is a signed byte: 0xFF is refused as -1 rather than as 255.
        negative[1057] = char(-1);
        QTest::newRow("-1 items") << negative << "holds -1 items";
    }
    void refusals()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, says);
        const auto read = HeroFile::read(plain);
        QVERIFY(std::holds_alternative<QString>(read));
        QVERIFY2(std::get<QString>(read).contains(says), qPrintable(std::get<QString>(read)));
    }

    // The originals keep only low bytes and pack no flags; the port keeps its
    // flags word and caps a maximum durability past 255 at 254.
    void packingARecord_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("port");
        QTest::addColumn<QByteArray>("expected");
        // Charges 3 and the low byte of maximum charges 0x107, which is 7. These two bytes are the
        // same in each row because record always writes the same charges.
        const QByteArray tail = QByteArray::fromHex("0307");
        // The flags byte 03 is identified (1) plus quality 1 shifted up by one (2). Durability 30
        // and 40 become 1e and 28, and the record's flags word 0xFFFF is left out, so the last
        // four bytes are zero.
        QTest::newRow("identified magic sword, original")
            << record(368, 0xDEADBEEF, 7, true, 1, 30, 40, 0, 0xFFFF) << false
            << QByteArray::fromHex("efbeadde" "4a23" "0700" "03" "1e" "28") + tail + QByteArray::fromHex("0000" "00000000");
        // 300 is 0x12C, so both durabilities keep just the low byte 2c, which is 44.
        QTest::newRow("indestructible past 255, original")
            << record(372, 1, 7, false, 2, 300, 300) << false
            << QByteArray::fromHex("01000000" "4a23" "0700" "04" "2c" "2c") + tail + QByteArray::fromHex("0000" "00000000");
        // The cap applies to the maximum alone: it becomes fe, while the current durability of 300
        // is still cut to 2c. The flags word 0x21 is stored in the last four bytes.
        QTest::newRow("past 255, port") << record(372, 1, 7, false, 2, 300, 300, 0, 0x21) << true
                                        << QByteArray::fromHex("01000000" "4a23" "0700" "04" "2c" "fe") + tail
                + QByteArray::fromHex("0000" "21000000");
        // The amount 4321 is 0x10E1, stored low byte first as e1 10.
        QTest::newRow("gold keeps its amount") << record(368, 5, 0, false, 0, 0, 0, 4321) << false
                                               << QByteArray::fromHex("05000000" "4a23" "0000" "00" "00" "00") + tail
                + QByteArray::fromHex("e110" "00000000");
    }
    void packingARecord()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, port);
        QFETCH(QByteArray, expected);
        const auto& bytes = PackedItem::fromRecord(record, port).bytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), 19).toHex(), expected.toHex());
    }
};

QTEST_GUILESS_MAIN(TestHeroFile)
#include "tst_herofile.moc"
