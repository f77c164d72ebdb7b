#include "generate/Candidates.h"
#include "generate/Maker.h"
#include "generate/Names.h"
#include "generate/Random.h"
#include "generate/Regenerate.h"

#include <QTest>

using namespace vandrel;
using namespace vandrel::generate;

namespace {

const Rules Diablo{Game::Diablo, Engine::Original};
const Rules Hellfire{Game::Hellfire, Engine::Original};
const Rules PortDiablo{Game::Diablo, Engine::Port};
const Rules PortHellfire{Game::Hellfire, Engine::Port};

Rules with(Rules rules, bool multiplayer, bool shareware = false)
{
    return Rules(rules.game, rules.engine, multiplayer, shareware);
}

PackedItem packed(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t baseIndex)
{
    PackedItem p;
    p.seed = seed;
    p.createInfo = createInfo;
    p.baseIndex = baseIndex;
    return p;
}

Regenerated make(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t baseIndex, const Rules& rules)
{
    return regenerate(packed(seed, createInfo, baseIndex), rules);
}

QString text(const ItemName& name)
{
    return QString::fromLatin1(name.view().data(), qsizetype(name.view().size()));
}

// The seed whose first step lands on 0x80000000, the one state whose value
// stays negative.
constexpr std::uint32_t SeedBeforeNegative = 0x56DAEBE3;

} // namespace

Q_DECLARE_METATYPE(vandrel::generate::Rules)

class TestGeneration : public QObject {
    Q_OBJECT

private slots:
    // Expected values worked out apart from this code from the generator's
    // definition (state * 0x015A4E35 + 1, the value's absolute value).
    void generatorSteps_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<quint32>("state");
        QTest::addColumn<int>("value");
        QTest::newRow("zero, one step") << 0u << 1 << 0x1u << 1;
        QTest::newRow("zero, five steps") << 0u << 5 << 0x0442C2EDu << 71484141;
        QTest::newRow("1000, five steps") << 1000u << 5 << 0x3CF00375u << 1022362485;
        QTest::newRow("high bit, made positive") << 0xDEADBEEFu << 5 << 0x406EAD78u << 1080995192;
        QTest::newRow("0x7FFFFFFF") << 0x7FFFFFFFu << 1 << 0x7EA5B1CCu << 2124788172;
        QTest::newRow("0x80000000 stays negative") << SeedBeforeNegative << 1 << 0x80000000u << INT32_MIN;
    }
    void generatorSteps()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        QFETCH(quint32, state);
        QFETCH(int, value);
        GameRandom rng;
        rng.seed(seed);
        int last = 0;
        for (int k = 0; k < steps; ++k)
            last = rng.step();
        QCOMPARE(rng.state(), state);
        QCOMPARE(last, value);
    }

    void generatorRanges_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QList<int>>("original"); // random(v) for v = 1, 10, 100, 0xFFFE, 0xFFFF
        QTest::addColumn<QList<int>>("port");
        QTest::newRow("seed 1") << 1u << QList<int>{0, 6, 46, 346, 20368} << QList<int>{0, 6, 46, 20714, 20368};
        QTest::newRow("seed 1000") << 1000u << QList<int>{0, 5, 25, 18625, 51146}
                                   << QList<int>{0, 5, 25, 4237, 51146};
        QTest::newRow("0x7FFFFFFF") << 0x7FFFFFFFu << QList<int>{0, 1, 21, 32421, 12402}
                                    << QList<int>{0, 1, 21, 44824, 12402};
        // C's remainder keeps the dividend's sign: the one negative value
        // gives a negative result, as in the games.
        QTest::newRow("0x80000000") << SeedBeforeNegative << QList<int>{0, -8, -68, -32768 % 0xFFFE, -32768}
                                    << QList<int>{0, -8, -68, INT32_MIN % 0xFFFE, -32768};
    }
    void generatorRanges()
    {
        QFETCH(quint32, seed);
        QFETCH(QList<int>, original);
        QFETCH(QList<int>, port);
        const int ranges[] = {1, 10, 100, 0xFFFE, 0xFFFF};
        for (bool isPort : {false, true}) {
            for (int k = 0; k < 5; ++k) {
                GameRandom rng(isPort);
                rng.seed(seed);
                QCOMPARE(rng.random(ranges[k]), (isPort ? port : original)[k]);
                QCOMPARE(rng.steps(), 1u); // a range of one still takes its step
            }
        }
    }

    void emptyRangesTakeNoStep()
    {
        GameRandom a, b;
        a.seed(1000);
        b.seed(1000);
        QCOMPARE(a.random(0), 0);
        QCOMPARE(a.random(-5), 0);
        QCOMPARE(a.roll(7, 3), 7); // high below low: the low end, no draw
        QCOMPARE(a.steps(), 0u);
        QCOMPARE(a.random(100), b.random(100));
    }

    // Each game's tables hold the rows of its numbering, and every row of
    // the port's changes names a field the tables know.
    void tables()
    {
        const Tables& diablo = tablesFor(Diablo);
        const Tables& hellfire = tablesFor(Hellfire);
        QCOMPARE(diablo.bases.size(), 156u);
        QCOMPARE(hellfire.bases.size(), 166u);
        QCOMPARE(diablo.prefixes.size(), 83u);
        QCOMPARE(hellfire.prefixes.size(), 86u);
        QCOMPARE(diablo.suffixes.size(), 95u);
        QCOMPARE(hellfire.suffixes.size(), 98u);
        QCOMPARE(diablo.uniques.size(), 90u);
        QCOMPARE(hellfire.uniques.size(), 110u);
        QCOMPARE(diablo.spells.size(), 37u);
        QCOMPARE(hellfire.spells.size(), 52u);
        QCOMPARE(diablo.bases[120].name, std::string_view("Long Sword"));
        QCOMPARE(hellfire.bases[125].name, std::string_view("Long Sword"));
        QVERIFY(unknownPortChanges().empty());
        // The port's changed rows: the starting sword and Stormshield.
        QCOMPARE(tablesFor(PortDiablo).bases[1].durability, 24);
        QCOMPARE(diablo.bases[1].durability, 20);
        QCOMPARE(tablesFor(PortHellfire).uniques[84].powers[5].power, 9);
        QCOMPARE(tablesFor(PortHellfire).uniques[84].cursor, 148);
    }

    void candidateLists_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<uint>("classes");
        QTest::addColumn<int>("minLevel");
        QTest::addColumn<int>("maxLevel");
        QTest::addColumn<bool>("onlyGood");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("count");
        // Counts worked out from the tables apart from this code.
        QTest::newRow("weapon prefixes of level 1, doubled") << Diablo << true << 0x1000u << 1 << 1 << false << 0 << 10;
        QTest::newRow("good weapon prefixes 10..20") << Diablo << true << 0x1000u << 10 << 20 << true << 0 << 30;
        QTest::newRow("armour prefixes 12..25, good") << Diablo << true << 0x100000u << 12 << 25 << true << 0 << 15;
        QTest::newRow("staff affixes leave out charges") << Diablo << true << 0x100u << 1 << 25 << false << 0 << 43;
        QTest::newRow("Hellfire staffs have more") << Hellfire << true << 0x100u << 1 << 25 << false << 0 << 62;
        QTest::newRow("weapon suffixes 10..20") << Diablo << false << 0x1000u << 10 << 20 << false << 0 << 18;
        QTest::newRow("after a good prefix") << Diablo << false << 0x1000u << 10 << 20 << false << 1 << 17;
        QTest::newRow("after an evil prefix") << Diablo << false << 0x1000u << 10 << 20 << false << 2 << 16;
        QTest::newRow("jewellery after a good prefix") << Diablo << false << 0x1u << 1 << 5 << false << 1 << 14;
        QTest::newRow("jewellery after an evil prefix") << Diablo << false << 0x1u << 1 << 5 << false << 2 << 24;
        QTest::newRow("Hellfire staff suffixes") << Hellfire << false << 0x100u << 1 << 10 << false << 0 << 23;
        QTest::newRow("Diablo staff suffixes") << Diablo << false << 0x100u << 1 << 10 << false << 0 << 7;
        QTest::newRow("the port's Diablo mode hides Hellfire's") << PortDiablo << false << 0x100u << 1 << 10 << false << 0 << 7;
    }
    void candidateLists()
    {
        QFETCH(Rules, rules);
        QFETCH(bool, prefix);
        QFETCH(uint, classes);
        QFETCH(int, minLevel);
        QFETCH(int, maxLevel);
        QFETCH(bool, onlyGood);
        QFETCH(int, side);
        QFETCH(int, count);
        const Tables& t = tablesFor(rules);
        const CandidateList list = prefix ? prefixCandidates(t, minLevel, maxLevel, classes, onlyGood)
                                          : suffixCandidates(t, minLevel, maxLevel, classes, onlyGood, Side(side));
        QCOMPARE(list.count, count);
    }

    // A staff with a spell draws its prefix from every staff prefix up to
    // the level, with no lower bound and the charge prefixes included.
    void staffPrefixList()
    {
        QCOMPARE(staffPrefixCandidates(tablesFor(Diablo), 10, false).count, 25);
        QCOMPARE(staffPrefixCandidates(tablesFor(Diablo), 10, true).count, 17);
        QCOMPARE(staffPrefixCandidates(tablesFor(Hellfire), 10, false).count, 37);
        QCOMPARE(staffPrefixCandidates(tablesFor(Hellfire), 10, true).count, 23);
    }

    void nameWidths_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("124 pixels fit the originals") << Engine::Original << "WWWWWWWWWe" << true;
        QTest::newRow("125 do not") << Engine::Original << "WWWWWWWWWd" << false;
        QTest::newRow("253 fit the port") << Engine::Port << "WWWWWWWWWWWWWWec" << true;
        QTest::newRow("254 do not") << Engine::Port << "WWWWWWWWWWWWWWre" << false;
        QTest::newRow("the originals shorten this base name") << Engine::Original << "Two-Handed Sword" << false;
        QTest::newRow("the port does not") << Engine::Port << "Long Sword of the Heavens" << true;
    }
    void nameWidths()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, name);
        QFETCH(bool, fits);
        const Rules rules(Game::Diablo, engine);
        QCOMPARE(nameFits(name.toStdString(), tablesFor(rules), engine), fits);
    }

    // The worked examples of the research notes, under Diablo 1.09.
    void workedExamples()
    {
        const Regenerated platinum = make(1000, 0x114, 120, Diablo);
        QCOMPARE(platinum.draws, 10u);
        const Item& a = platinum.generated;
        QCOMPARE(text(a.identifiedName), QString("Platinum Sword"));
        QCOMPARE(a.toHit, 32);
        QCOMPARE(a.prefixPower, 0);
        QCOMPARE(a.suffixPower, -1);
        QCOMPARE(a.durability, 27);
        QCOMPARE(a.maxDurability, 40);
        QCOMPARE(a.valueAdd1, 3199);
        QCOMPARE(a.valueMultiplier1, 11);
        QCOMPARE(a.value, 350);
        QCOMPARE(a.identifiedValue, 7049);

        const Regenerated plain = make(424242, 0x114, 120, Diablo);
        QCOMPARE(plain.draws, 4u);
        QCOMPARE(text(plain.generated.identifiedName), QString("Long Sword"));
        QCOMPARE(plain.generated.quality, 0);
        QCOMPARE(plain.generated.durability, 28);

        const Regenerated staff = make(31337, 0x10C, 146, Diablo);
        QCOMPARE(staff.draws, 9u);
        const Item& s = staff.generated;
        QCOMPARE(text(s.name), QString("Staff of Healing"));
        QCOMPARE(s.spell, 2);
        QCOMPARE(s.charges, 24);
        QCOMPARE(s.maxCharges, 24);
        QCOMPARE(s.minMagic, 17);
        QCOMPARE(s.value, 270);
        QCOMPARE(s.identifiedValue, 1);
        QCOMPARE(s.durability, 14);
        QCOMPARE(s.maxDurability, 25);
        QCOMPARE(text(make(31337, 0x10C, 146, PortDiablo).generated.name), QString("Short Staff of Healing"));

        for (const auto& [rules, index] : {std::pair{Diablo, 151}, std::pair{Hellfire, 156}}) {
            const Item& r = make(987654, 0xDE, std::uint16_t(index), rules).generated;
            QCOMPARE(text(r.identifiedName), QString("Ruby Ring of vigor"));
            QCOMPARE(r.fireResist, 57);
            QCOMPARE(r.vitality, 19);
            QCOMPARE(r.valueAdd1, 19014);
            QCOMPARE(r.valueMultiplier1, 5);
            QCOMPARE(r.valueAdd2, 4550);
            QCOMPARE(r.valueMultiplier2, 7);
            QCOMPARE(r.identifiedValue, 35564);
        }

        // A store item: the packed base index does not matter, the seed
        // chooses the base again.
        const Item& premium = make(5555, 0x814, 53, Diablo).generated;
        QCOMPARE(premium.baseIndex, 120);
        QCOMPARE(text(premium.identifiedName), QString("Sword of accuracy"));
        QCOMPARE(premium.dexterity, 15);
        QCOMPARE(premium.identifiedValue, 4400);
        QCOMPARE(premium.durability, 40);
        QCOMPARE(premium.createInfo, 0x814);
        QCOMPARE(make(5555, 0x814, 7, Diablo).generated.baseIndex, 120);
    }

    // One row per generator path: a draw left out or added anywhere shifts
    // every value after it, so the count pins each path down.
    void drawsPerPath_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("createInfo");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("draws");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("baseIndex");
        QTest::newRow("gold") << Diablo << 77u << 0x114 << 0 << 0 << "Gold" << 0;
        QTest::newRow("plain starting item") << Diablo << 77u << 0 << 1 << 0 << "Short Sword" << 1;
        QTest::newRow("to-hit and damage prefix, suffix")
            << Diablo << 7u << 0x114 << 120 << 13 << "Lord's Sword of power" << 120;
        QTest::newRow("staff: spell, prefix") << Diablo << 5u << 0x10C << 146 << 11 << "Topaz Staff of Elemental" << 146;
        QTest::newRow("staff: affixes instead") << Diablo << 3u << 0x10C << 146 << 11 << "Staff of brilliance" << 146;
        QTest::newRow("book") << Diablo << 1u << 0x114 << 109 << 4 << "Book of Flash" << 109;
        QTest::newRow("unique: the last of its kind")
            << Diablo << 6u << 0x2DE << 151 << 9 << "Ring of Engagement" << 151;
        QTest::newRow("floor scroll") << Diablo << 1u << 0x185 << 53 << 3 << "Scroll of Town Portal" << 27;
        QTest::newRow("Hellfire floor oil") << Hellfire << 2u << 0x185 << 53 << 2 << "Blacksmith Oil" << 35;
        QTest::newRow("Hellfire oil") << Hellfire << 1u << 0x114 << 86 << 4 << "Oil of Death" << 86;
        QTest::newRow("smith") << Diablo << 1u << 0x414 << 53 << 2 << "Scale Mail" << 64;
        QTest::newRow("smith premium") << Diablo << 5555u << 0x814 << 53 << 6 << "Sword of accuracy" << 120;
        QTest::newRow("Wirt") << Diablo << 1u << 0x1014 << 53 << 6 << "Sabre of the heavens" << 119;
        QTest::newRow("Adria") << Diablo << 0u << 0x2014 << 53 << 3 << "Potion of Rejuvenation" << 81;
        QTest::newRow("Adria's fixed potion") << Diablo << 9u << 0x2014 << 30 << 1 << "Potion of Full Mana" << 30;
        QTest::newRow("Adria's Hellfire book: a wasted draw")
            << Hellfire << 1u << 0x2014 << 114 << 3 << "Book of Elemental" << 114;
        QTest::newRow("Pepin") << Diablo << 1u << 0x4014 << 53 << 2 << "Elixir of Magic" << 84;
    }
    void drawsPerPath()
    {
        QFETCH(Rules, rules);
        QFETCH(quint32, seed);
        QFETCH(int, createInfo);
        QFETCH(int, index);
        QFETCH(int, draws);
        QFETCH(QString, name);
        QFETCH(int, baseIndex);
        const Regenerated r = make(seed, std::uint16_t(createInfo), std::uint16_t(index), rules);
        QCOMPARE(r.outcome, Outcome::Made);
        QCOMPARE(int(r.draws), draws);
        QCOMPARE(text(r.generated.identifiedName), name);
        QCOMPARE(r.generated.baseIndex, baseIndex);
    }

    void storeItemsAreIdentifiedAtFullDurability()
    {
        const Item& wirt = make(1, 0x1014, 53, Diablo).generated;
        QCOMPARE(wirt.identified, 1);
        QCOMPARE(wirt.durability, wirt.maxDurability);
        QCOMPARE(wirt.createInfo, 0x1014);
    }

    // The same packed items under each rule set.
    void modes()
    {
        // Single player passes over Heal Other when it counts the spells.
        QCOMPARE(make(15, 0x128, 109, Diablo).generated.spell, 35);
        QCOMPARE(make(15, 0x128, 109, with(Diablo, true)).generated.spell, 34);
        // Shareware caps the book level at 5.  Its items come in the item
        // files' numbering; what the shareware version lacks it never makes,
        // and the port also drops what it clears in shareware mode (the
        // Scroll of Stone Curse).
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            const Regenerated book = make(seed, 0x128, 109, with(Diablo, false, true));
            QCOMPARE(book.baseIndex, 109);
            QVERIFY(tablesFor(with(Diablo, false, true)).spells[size_t(book.generated.spell)].bookLevel <= 5);
        }
        QCOMPARE(make(5, 0, 71, with(PortDiablo, false, true)).generated.name.view(), std::string_view("Buckler"));
        QCOMPARE(make(5, 0, 70, with(Diablo, false, true)).outcome, Outcome::OutsideTables);
        QCOMPARE(make(5, 0, 70, with(PortDiablo, false, true)).outcome, Outcome::Dropped);
        QCOMPARE(make(5, 0, 100, with(Diablo, false, true)).outcome, Outcome::Made);
        QCOMPARE(make(5, 0, 100, with(PortDiablo, false, true)).outcome, Outcome::Dropped);
        QCOMPARE(make(5, 0, 105, with(PortHellfire, false, true)).outcome, Outcome::Dropped);
        QCOMPARE(make(5, 0, 105, PortHellfire).outcome, Outcome::Made);
        // Hellfire has no 1-in-4 affix branch for staffs, and the port
        // counts the Hellfire books among its spells only in Hellfire mode.
        QCOMPARE(make(3, 0x10C, 146, Diablo).generated.spell, 0);
        QVERIFY(make(3, 0x10C, 151, Hellfire).generated.spell != 0);
        QCOMPARE(make(3, 0x10C, 146, PortDiablo).generated.spell, 0);
        // Hellfire drops the base item's own effect flags.  The originals
        // make a quest item's unique from its seed whatever it is; the port
        // drops it when the unique is not of the item's kind.
        const PackedItem crown = packed(2, 0x2DE, 7);
        QCOMPARE(regenerate(crown, Diablo).generated.flags, 0x10200002u); // the band's flags and the crown's
        QCOMPARE(regenerate(crown, Hellfire).generated.flags, 0x10200000u);
        QCOMPARE(regenerate(crown, PortDiablo).outcome, Outcome::Dropped);
        QCOMPARE(regenerate(packed(1, 0x2DE, 7), PortDiablo).generated.uniqueId, 1);
        QCOMPARE(regenerate(packed(4000, 0x2DE, 7), Diablo).outcome, Outcome::OutsideTables);
    }

    // Loading takes identified, quality, durability and charges from the
    // packed bytes; the port keeps them within its limits.
    void whatLoadingTakes()
    {
        PackedItem p = packed(31337, 0x10C, 146);
        p.identifiedAndQuality = 1 | (2 << 1);
        p.durability = 200;
        p.maxDurability = 20;
        p.charges = 90;
        p.maxCharges = 60;
        const Item original = regenerate(p, Diablo).item;
        QCOMPARE(original.identified, 1);
        QCOMPARE(original.quality, 2);
        QCOMPARE(original.durability, 200);
        QCOMPARE(original.maxDurability, 20);
        QCOMPARE(original.charges, 90);
        QCOMPARE(original.maxCharges, 60);
        const Item port = regenerate(p, PortDiablo).item;
        QCOMPARE(port.quality, 0);
        QCOMPARE(port.durability, 20);
        QCOMPARE(port.maxDurability, 20);
        QCOMPARE(port.maxCharges, 24); // not above what the generator gave
        QCOMPARE(port.charges, 24);
        p.durability = 0;
        QCOMPARE(regenerate(p, PortDiablo).item.durability, 1);
    }

    // Which unique an item with the unique bit becomes: the originals take
    // the last one eligible, the port counts back by the offset it keeps.
    void uniqueChoice()
    {
        const Regenerated last = make(6, 0x2DE, 151, Diablo);
        QCOMPARE(last.generated.uniqueId, 89);
        QCOMPARE(last.generated.quality, 2);
        QCOMPARE(last.generated.valueMultiplier1, 1); // the originals price unique powers at 0 x 1
        QCOMPARE(make(6, 0x2DE, 151, PortDiablo).generated.uniqueId, 89);
        QCOMPARE(make(6, 0x2DE, 151, PortDiablo).generated.valueMultiplier1, 0);
        PackedItem p = packed(6, 0x2DE, 151);
        p.portFlags = 2 << 1; // two back from the last
        QCOMPARE(regenerate(p, PortDiablo).generated.uniqueId, 87);
        QCOMPARE(regenerate(p, Diablo).generated.uniqueId, 89);
        p.portFlags = 9 << 1; // more than there are: no unique
        QCOMPARE(regenerate(p, PortDiablo).generated.quality, 1);

        // Without the unique bit the originals still roll for one; the port
        // never makes one.
        QCOMPARE(make(6, 0xDE, 151, Diablo).generated.uniqueId, 89);
        const Regenerated portMagic = make(6, 0xDE, 151, PortDiablo);
        QVERIFY(portMagic.generated.quality != 2);
        QCOMPARE(portMagic.generated.createInfo & create_flag::Unique, 0);
    }

    void emptyAndForeignSlots()
    {
        QCOMPARE(regenerate(PackedItem{}, Diablo).outcome, Outcome::EmptySlot);
        QCOMPARE(make(1, 0x114, 200, Diablo).outcome, Outcome::OutsideTables);
        QCOMPARE(make(1, 0x114, 200, PortDiablo).outcome, Outcome::Dropped);
        // Diablo has no item 36; the port drops what its Diablo mode lacks.
        QCOMPARE(make(1, 0x114, 36, PortDiablo).outcome, Outcome::Dropped);
        QCOMPARE(make(1, 0x114, 62, with(PortDiablo, false, true)).outcome, Outcome::Dropped);
    }

    void recordBytes()
    {
        const Item& item = make(987654, 0xDE, 156, Hellfire).item;
        const std::vector<std::uint8_t> record = encodeRecord(item, Game::Hellfire);
        QCOMPARE(record.size(), 372u);
        QCOMPARE(encodeRecord(item, Game::Diablo).size(), 368u);
        QCOMPARE(record[0], std::uint8_t(987654 & 0xFF));
        QCOMPARE(record[4], std::uint8_t(0xDE));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.data()) + 125), QByteArray("Ruby Ring of vigor"));
        QCOMPARE(record[332], std::uint8_t(8));   // fire resistance prefix
        QCOMPARE(record[360], std::uint8_t(156)); // base index
        const Item back = decodeRecord(record, Game::Hellfire);
        QCOMPARE(encodeRecord(back, Game::Hellfire), record);
        QCOMPARE(regenerate(packedOf(back), Hellfire).item.identifiedValue, 35564);
    }
};

QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"
