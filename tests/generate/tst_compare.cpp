#include "form/Fields.h"
#include "generate/Compare.h"
#include "generate/Regenerate.h"

#include <QTest>

#include <algorithm>

using namespace vandrel;
using namespace vandrel::generate;

namespace {

const Rules Diablo(Game::Diablo, Engine::Original);
const Rules PortHellfire(Game::Hellfire, Engine::Port);

// The record the game keeps of a packed item.
std::vector<std::uint8_t> madeRecord(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t index, const Rules& rules)
{
    PackedItem p;
    p.seed = seed;
    p.createInfo = createInfo;
    p.baseIndex = index;
    const Regenerated r = regenerate(p, rules);
    return encodeRecord(r.generated, rules.game);
}

void put32(std::vector<std::uint8_t>& record, int offset, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        record[size_t(offset + k)] = std::uint8_t(v >> (8 * k));
}

QStringList sentences(const Verdict& v)
{
    QStringList out;
    for (const Difference& d : v.differences)
        out << QString::fromStdString(d.sentence());
    return out;
}

} // namespace

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    // What wear, use and the game's own runtime state change is no edit.
    void genuineDespiteWhatTheGameChanges()
    {
        // A magic sword ("Lord's Sword of power", 13/40) and a unique ring.
        for (auto [seed, createInfo, index] : {std::tuple{7u, 0x114, 120}, std::tuple{6u, 0x2DE, 151}}) {
            std::vector<std::uint8_t> record = madeRecord(seed, std::uint16_t(createInfo), std::uint16_t(index), Diablo);
            QVERIFY(verifyRecord(record, Diablo).genuine());
            QCOMPARE(verifyRecord(record, Diablo).summary(), std::string("Genuine: the game makes exactly this item"));
            put32(record, 56, 1);    // identified
            if (index != 151)
                put32(record, 236, 3); // durability worn down
            record[12] = 40;         // position on the map
            record[44] = 1;          // deleted flag
            put32(record, 356, 1);   // usable
            record[61 + 60] = 'x';   // behind the name's end
            put32(record, 364, 7);   // unused by the originals
            if (index != 151)
                put32(record, 308, 5); // a unique id left over in a magic item
            QVERIFY2(verifyRecord(record, Diablo).genuine(), qPrintable(sentences(verifyRecord(record, Diablo)).join("; ")));
        }
    }

    void editedFieldsAreNamed()
    {
        std::vector<std::uint8_t> record = madeRecord(7, 0x114, 120, Diablo);
        put32(record, 208, 99);  // max damage
        put32(record, 236, 41);  // durability above its maximum of 40
        record[216] |= 0x08;     // fire arrows
        record[60] = 2;          // text colour: unique
        const Verdict v = verifyRecord(record, Diablo);
        QVERIFY(!v.genuine());
        QCOMPARE(v.summary(), std::string("Edited"));
        QCOMPARE(sentences(v), (QStringList{
                                   "Text Color: the game makes 1, this item has 2",
                                   "Max Damage: the game makes 10, this item has 99",
                                   "08 - Burning: the game makes unchecked, this item has checked",
                                   "Current Dur: the game makes 0 to 40, this item has 41",
                               }));
        QCOMPARE(v.differences[1].field, std::string("MaxDamage"));
    }

    // A store item's base comes from its seed: another base index is an edit.
    void storeItemWithAnotherBase()
    {
        std::vector<std::uint8_t> record = madeRecord(5555, 0x814, 53, Diablo);
        QVERIFY(verifyRecord(record, Diablo).genuine());
        record[360] = 121;
        QCOMPARE(sentences(verifyRecord(record, Diablo)).first(),
                 QString("Item Class: the game makes 120 (Long Sword), this item has 121 (Broad Sword)"));
    }

    // A book's base name waits for its spell's: its last blank is not shown,
    // nor the blank a book without a spell ends its name with.
    void aBookWithoutASpell()
    {
        std::vector<std::uint8_t> record = madeRecord(5555, 0x814, 53, Diablo);
        record[360] = 109;
        QCOMPARE(sentences(verifyRecord(record, Diablo)).first(),
                 QString("Item Class: the game makes 120 (Long Sword), this item has 109 (Book of)"));

        record = madeRecord(7, 0x114, 109, Diablo);
        const std::string made(reinterpret_cast<const char*>(&record[61]));
        for (const int name : {61, 125}) {
            std::fill(record.begin() + name, record.begin() + name + 64, 0);
            std::copy_n("Book of ", 8, record.begin() + name);
        }
        put32(record, 224, 0);
        const QStringList said = sentences(verifyRecord(record, Diablo));
        QCOMPARE(said.first(), QString::fromStdString("Unidentified Name: the game makes \"" + made + "\", this item has \"Book of\""));
    }

    // Each effect bit is reported under the caption of its check box.
    void flagBitsUseTheWindowsCaptions()
    {
        Fields fields;
        const std::vector<std::uint8_t> plain = madeRecord(424242, 0x114, 125, PortHellfire);
        for (int bit = 0; bit < 32 + 7; ++bit) {
            std::vector<std::uint8_t> record = plain;
            const int offset = bit < 32 ? 216 + bit / 8 : 368;
            record[size_t(offset)] ^= std::uint8_t(1 << (bit < 32 ? bit % 8 : bit - 32));
            const Verdict v = verifyRecord(record, PortHellfire);
            QCOMPARE(v.differences.size(), 1u);
            const CheckField* box = bit < 32 ? fields.flags()[size_t(bit)] : fields.hellfireBits()[size_t(bit - 32)];
            QCOMPARE(QString::fromStdString(v.differences[0].field), box->name());
            QCOMPARE(QString::fromStdString(v.differences[0].label), box->caption());
        }
    }

    // The port's Hellfire game keeps items Diablo made (bit 0 of its flags
    // clear) and makes them again by Diablo's rules: the sorcerer's staff is
    // of Charged Bolt there, of Mana by Hellfire's rules.
    void portItemsAreJudgedByTheGameThatMadeThem_data()
    {
        QTest::addColumn<int>("diabloIndex");
        QTest::addColumn<int>("hellfireIndex");
        QTest::addColumn<int>("createInfo");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<bool>("madeByHellfire");
        QTest::addColumn<bool>("genuine");
        QTest::newRow("Diablo's Short Staff of Charged Bolt") << 5 << 5 << 0 << 7u << false << true;
        QTest::newRow("Diablo's book of a level 20 monster, renumbered") << 109 << 114 << 0x114 << 1u << false << true;
        QTest::newRow("the same staff flagged as Hellfire's") << 5 << 5 << 0 << 7u << true << false;
    }
    void portItemsAreJudgedByTheGameThatMadeThem()
    {
        QFETCH(int, diabloIndex);
        QFETCH(int, hellfireIndex);
        QFETCH(int, createInfo);
        QFETCH(uint, seed);
        QFETCH(bool, madeByHellfire);
        QFETCH(bool, genuine);
        const Rules portDiablo(Game::Diablo, Engine::Port);
        std::vector<std::uint8_t> record = madeRecord(seed, std::uint16_t(createInfo), std::uint16_t(diabloIndex), portDiablo);
        record.resize(372, 0); // as the Hellfire game keeps it
        put32(record, 360, std::uint32_t(hellfireIndex));
        put32(record, 364, madeByHellfire ? 1 : 0);
        const Verdict v = verifyPortRecord(record, PortHellfire);
        QVERIFY2(v.genuine() == genuine, qPrintable(sentences(v).join("; ")));
        // Hellfire's own rules make another item of it.
        QVERIFY(!verifyRecord(record, PortHellfire).genuine());
    }

    void nothingToCompare()
    {
        std::vector<std::uint8_t> record = madeRecord(1, 0x114, 120, Diablo);
        record[360] = 200; // no such base item
        QVERIFY(!verifyRecord(record, Diablo).genuine());
        QCOMPARE(verifyRecord(record, Diablo).outcome, Outcome::OutsideTables);
        record[360] = 23; // an ear
        QVERIFY(verifyRecord(record, Diablo).ear);
        QVERIFY(!verifyRecord(record, Diablo).genuine());
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"
