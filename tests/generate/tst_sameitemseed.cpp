// A fresh seed for a copy: the game makes the same item of it, genuine stays
// genuine, and a search that finds none in its time says so.

#include "generate/Compare.h"
#include "generate/Regenerate.h"
#include "generate/SameItemSeed.h"

#include <QTest>

using namespace vandrel;
using namespace vandrel::generate;

namespace {

const Rules PortDiablo(Game::Diablo, Engine::Port);

std::vector<std::uint8_t> madeRecord(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t index, const Rules& rules)
{
    PackedItem p;
    p.seed = seed;
    p.createInfo = createInfo;
    p.baseIndex = index;
    Item item = regenerate(p, rules).generated;
    item.identified = 1;
    return encodeRecord(item, rules.game);
}

std::vector<std::uint8_t> withSeed(std::vector<std::uint8_t> record, std::uint32_t seed)
{
    for (int k = 0; k < 4; ++k)
        record[size_t(k)] = std::uint8_t(seed >> (8 * k));
    return record;
}

} // namespace

class TestSameItemSeed : public QObject {
    Q_OBJECT

private slots:
    void keepsTheItem_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("createInfo");
        QTest::addColumn<int>("index");
        // Rolls the game makes again often enough that a slow machine finds
        // them soon: the search's speed is the benchmarks' business.
        QTest::newRow("a magic Long Sword") << 15u << 0x5E << 120;
        QTest::newRow("a unique ring") << 6u << 0x2DE << 151;
        QTest::newRow("a potion") << 9u << 0x105 << 79;
    }
    void keepsTheItem()
    {
        QFETCH(uint, seed);
        QFETCH(int, createInfo);
        QFETCH(int, index);
        const std::vector<std::uint8_t> record = madeRecord(seed, std::uint16_t(createInfo), std::uint16_t(index), PortDiablo);
        QVERIFY(verifyRecord(record, PortDiablo).genuine());
        QCOMPARE(int(decodeRecord(record, Game::Diablo).quality), index == 120 ? 1 : index == 151 ? 2 : 0);
        SameItemSearch search;
        search.seconds = 30; // a bound, not a wait: found long before
        const SameItemSeed fresh = sameItemSeed(record, PortDiablo, search);
        QVERIFY(fresh.wasGenuine);
        QVERIFY(fresh.seed);
        QVERIFY(*fresh.seed != seed && *fresh.seed != 0);
        QVERIFY2(verifyRecord(withSeed(record, *fresh.seed), PortDiablo).genuine(), "another item");
    }

    // An edited item keeps its edits in the save: what its seed still
    // decides is its names, which the fresh seed keeps.
    void keepsAnEditedItemsNames()
    {
        std::vector<std::uint8_t> record = madeRecord(7, 0x114, 120, PortDiablo);
        record[208] = 99; // its maximum damage
        SameItemSearch search;
        search.seconds = 30;
        const SameItemSeed fresh = sameItemSeed(record, PortDiablo, search);
        QVERIFY(!fresh.wasGenuine);
        QVERIFY(fresh.seed);
        PackedItem old = packedOf(decodeRecord(record, Game::Diablo)), now = old;
        now.seed = *fresh.seed;
        QCOMPARE(regenerate(now, PortDiablo).generated.identifiedName.view(), regenerate(old, PortDiablo).generated.identifiedName.view());
    }

    // No time is no search: nothing found, and the caller says so.
    void noneInTime()
    {
        const std::vector<std::uint8_t> record = madeRecord(7, 0x114, 120, PortDiablo);
        SameItemSearch search;
        search.seconds = 0;
        const SameItemSeed fresh = sameItemSeed(record, PortDiablo, search);
        QVERIFY(fresh.wasGenuine);
        QVERIFY(!fresh.seed);
    }
};

QTEST_GUILESS_MAIN(TestSameItemSeed)
#include "tst_sameitemseed.moc"
