// The search language, as a table of searches over a small vault: every key,
// every comparison, phrases, exclusions, either-or and groups, kept searches,
// and the mistakes it refuses with where they are.

#include "generate/Regenerate.h"
#include "support/RecordBuilder.h"
#include "vault/ItemFacts.h"
#include "vault/SearchSql.h"
#include "vault/Vault.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::vault;
using vandrel::test::RecordBuilder;

namespace {

// The macro must expand to a string literal, because it is joined to the path while compiling. The
// closing slash lets a bare file name be appended to it.
const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples/");

// Cuts one item record out of an example file and dresses it as an item to add. The start is the
// number of bytes that stand before the record in that file, so it differs from one kind of file
// to another: 26 for the .mif, 0 for the .die.
NewItem example(const char* name, int start, bool hellfire, const char* file, const char* hero = "", const char* slot = "")
{
    QFile f(Examples + QLatin1String(name));
    // A helper that returns a value cannot use QVERIFY, which leaves by a plain return, so a
    // missing example ends the whole run here.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no example %s", name);
    NewItem item;
    // A Hellfire record is four bytes longer than a Diablo one. mid() gives back fewer bytes,
    // without an error, when the file ends early, so a wrong start shows only later, when the
    // record is added or searched.
    item.record = f.readAll().mid(start, hellfire ? 372 : 368);
    // Must agree with the length chosen above. It is also what the game: rows rest on: only the
    // King's sword is added with it set, so game:hellfire finds that item alone.
    item.origin.hellfire = hellfire;
    item.file = QLatin1String(file);
    item.hero = QLatin1String(hero);
    item.slot = QLatin1String(slot);
    return item;
}

// The origin keeps its defaults, and the game:Diablo row expects each item built this way to count
// as Diablo's.
NewItem built(const QByteArray& record, const char* file, const char* hero = "", const char* slot = "")
{
    NewItem item;
    item.record = record;
    item.file = QLatin1String(file);
    item.hero = QLatin1String(hero);
    item.slot = QLatin1String(slot);
    return item;
}

// Each number of the game's description a value of its own, kept as the
// game keeps it: life and mana in 64ths, the value shown once identified.
struct Numbered {
    const char* key;
    // The number as typed in a search, not as stored: a life of 111 lies in the record as 111 * 64
    // + 5 = 7109.
    qint64 shown;
};
// No two keys share a value, so a key that read another key's column would miss its own "=" row.
// The values must be the ones numberedRecord() writes. Level stays at 50 because it shares its
// field with the 0x40 flag and has to fit in the bits below it.
constexpr Numbered Numbers[] = {
    {"str", 101},      {"mag", 102},    {"dex", 103},    {"vit", 104},    {"tohit", 105},  {"dam", 106},
    {"ac", 107},       {"fire", 108},   {"lightning", 109}, {"magic", 110}, {"life", 111},  {"mana", 112},
    {"mindam", 113},   {"maxdam", 114}, {"reqstr", 115}, {"reqmag", 116}, {"reqdex", 117}, {"dur", 118},
    {"maxdur", 119},   {"charges", 120}, {"value", 121}, {"level", 50},
};

// The item that has a value for each key in Numbers; zeroRecord() is its counterpart with none. A
// number key added to Numbers needs its field set here too.
QByteArray numberedRecord()
{
    // The odd 64ths test the rounding: mana is stored as 112 * 64 + 63 = 7231, one short of 113,
    // and must still be found as 112. Likewise the 999 at 196 would make the value rows fail if it
    // were read in place of the 121 at 200.
    return RecordBuilder()
        .int32(4, 0x40 | 50) // level 50, only good affixes
        .int32(8, 9)         // heavy armour
        .int32(56, 1)
        .text(61, "Numbered Plate")
        .text(125, "Numbered Plate")
        .int32(196, 999) // the value before identifying, which no longer shows
        .int32(200, 121)
        .int32(204, 113)
        .int32(208, 114)
        .int32(212, 107)
        .int32(228, 120)
        .int32(236, 118)
        .int32(240, 119)
        .int32(244, 106)
        .int32(248, 105)
        .int32(256, 101)
        .int32(260, 102)
        .int32(264, 103)
        .int32(268, 104)
        .int32(272, 108)
        .int32(276, 109)
        .int32(280, 110)
        .int32(284, 112 * 64 + 63)
        .int32(288, 111 * 64 + 5)
        .bytes(332, {0xFF, 0xFF})
        .bytes(352, {115, 116, 117})
        .int32(360, 69)
        .record();
}

// A staff whose spell ends its name; it has no suffix of the tables.
QByteArray staffRecord()
{
    // The name ends in the spell, while the suffix:bolt row expects that spell to be found as a
    // suffix. The byte at 60, which the unique sets to 2, is left alone, so the normal row lists
    // this staff.
    return RecordBuilder()
        .int32(8, 10) // a staff
        .int32(56, 1)
        .text(61, "Short Staff of Charged Bolt")
        .text(125, "Short Staff of Charged Bolt")
        .int32(220, 23) // a staff's spell
        .int32(224, 30) // Charged Bolt
        .int32(228, 40)
        .int32(232, 40)
        .bytes(332, {0xFF, 0xFF})
        .int32(360, 5)
        .record();
}

// Leaves out the 1 that the other built records write at 56, which makes it the one item that
// -identified finds. Its name is therefore the text at 61, and no text is given at 125.
QByteArray zeroRecord()
{
    return RecordBuilder().text(61, "Zero").bytes(332, {0xFF, 0xFF}).record();
}

QByteArray cleaverRecord()
{
    // The two names differ on purpose: the item is identified, so the expected name is the longer
    // one at 125, not the plain "Cleaver" at 61. The 10 at 256, where the numbered item keeps its
    // str, backs the search for "to strength".
    return RecordBuilder()
        .int32(4, 1)
        .int32(8, 2) // an axe
        .int32(56, 1)
        .byte(60, 2)
        .text(61, "Cleaver")
        .text(125, "The Butcher's Cleaver")
        .byte(190, 1)
        .int32(204, 4)
        .int32(208, 24)
        .int32(256, 10)
        .int32(308, 0) // the first unique of the table
        .bytes(332, {0xFF, 0xFF})
        .int32(360, 6)
        .record();
}

// The refusal a result holds, for a failure's message.
template <typename Result>
QByteArray why(const Result& result)
{
    // A result that holds something other than a text gives an empty array, not a null pointer, so
    // callers can pass constData() on at once. The mistakes tests use this too: a search that
    // parses by accident yields an empty text, which matches no expected message.
    const QString* text = std::get_if<QString>(&result);
    return text ? text->toUtf8() : QByteArray();
}

// Keeps the order of the search result, so comparing the list with an expected one checks the
// order as well as the contents.
QStringList names(const std::vector<StoredItem>& items)
{
    QStringList list;
    for (const StoredItem& item : items)
        list << item.facts.name;
    return list;
}

const QString Kings = QStringLiteral("King's Long Sword of the Fox");
const QString Ring = QStringLiteral("Jade Ring of Vim");
const QString Potion = QStringLiteral("Potion of Healing");
const QString Short = QStringLiteral("Short Sword");
const QString Cleaver = QStringLiteral("The Butcher's Cleaver");
const QString Plate = QStringLiteral("Numbered Plate");
const QString Zero = QStringLiteral("Zero");
const QString Staff = QStringLiteral("Short Staff of Charged Bolt");
// In the order initTestCase() adds the items, which is the order a search is expected to return
// them in. It must stay below the names it copies, since constants in one file are initialised
// from top to bottom.
const QStringList All{Ring, Kings, Potion, Short, Cleaver, Plate, Zero, Staff};

// Starts from All so that what remains is still in the vault's order. It removes by name, which is
// enough because no two items of the vault share one.
QStringList allBut(const QStringList& these)
{
    QStringList rest = All;
    for (const QString& name : these)
        rest.removeAll(name);
    return rest;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots, and each slot with a _data partner once
// for each row. The tests share one vault and only read it, so rows can run alone or in any order;
// a test that added or removed an item would upset the expected lists of the others.
class TestVaultSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Empty until initTestCase() has opened the vault. Declared after m_dir so that it is
    // destroyed first, before the directory holding its file is removed.
    std::optional<Vault> m_vault;

private slots:
    // A Hellfire record of an item Diablo made (the port leaves its flag bit
    // 0 clear) is genuine when Diablo makes it: the sorcerer's staff of
    // Charged Bolt; flagged as Hellfire's, the staff Hellfire makes is of Mana.
    void diabloItemsInHellfireRecords()
    {
        using namespace vandrel::generate;
        PackedItem packed;
        packed.seed = 7;
        packed.createInfo = 0;
        packed.baseIndex = 5;
        // Generated and encoded by Diablo's rules throughout, so the bytes are what Diablo itself
        // would make from this seed and base.
        const std::vector<std::uint8_t> made = encodeRecord(regenerate(packed, Rules(vandrel::Game::Diablo, Engine::Port)).generated,
                                                            vandrel::Game::Diablo);
        QByteArray record(reinterpret_cast<const char*>(made.data()), qsizetype(made.size()));
        // Pads the Diablo record from 368 to the 372 bytes of a Hellfire one. The zeros add no
        // flag, so the item still counts as made by Diablo.
        record += QByteArray(4, '\0');
        const ItemOrigin hellfire{true, false, false};
        QCOMPARE(itemFacts(record, hellfire)->genuine, true);
        // Sets the flag bit and nothing else. The same item is now judged by Hellfire's rules,
        // which make a different staff from this seed, so the verdict turns.
        record[364] = 1;
        QCOMPARE(itemFacts(record, hellfire)->genuine, false);
    }

    // When a check fails in here, Qt Test skips the test functions, so they may use m_vault
    // without testing it first.
    void initTestCase()
    {
        auto opened = Vault::open(m_dir.filePath("vault.sqlite"), Vault::Access::Change);
        QVERIFY(std::holds_alternative<Vault>(opened));
        m_vault = std::get<Vault>(std::move(opened));
        // The order of this list is the order of All. The details are chosen for the searches:
        // just two items have a hero, and "numbered" is in exactly two file names, so
        // file:numbered picks out the pair that the number rows compare.
        const auto added = m_vault->add({
            example("Jade Ring of Vim.mif", 26, false, "/saves/single_0.sv", "Aldric", "body/left-ring"),
            example("King's Long Sword of the Fox.hif", 28, true, "/items/King's Long Sword of the Fox.hif"),
            example("Potion of Healing.die", 0, false, "/saves/stash.sv", "", "stash/0"),
            example("Short Sword.itm", 32, false, "/items/Short Sword.itm"),
            built(cleaverRecord(), "/saves/single_1.sv", "Blanca", "body/left-hand"),
            built(numberedRecord(), "/items/numbered.itm"),
            built(zeroRecord(), "/items/numbered-zero.itm"),
            built(staffRecord(), "/items/staff.itm"),
        });
        QVERIFY(std::holds_alternative<std::vector<qint64>>(added));
    }

    void searches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("nothing: everything") << "" << All;
        QTest::newRow("a word, any case") << "SWORD" << QStringList{Kings, Short};
        QTest::newRow("part of a word's name") << "king" << QStringList{Kings};
        QTest::newRow("the start of a word") << "swo" << QStringList{Kings, Short};
        QTest::newRow("the start of every staff") << "staf" << QStringList{Staff};
        QTest::newRow("the start of a description's word") << "vital" << QStringList{Ring};
        // A bare word matches from the start of a word on, so "swo" finds the swords but "word",
        // which is inside "sword", finds nothing.
        QTest::newRow("not the middle of a word") << "word" << QStringList{};
        // Inside quotes the last word must be complete, unlike a bare word: "long swo" finds
        // nothing where "long sword" finds the King's sword.
        QTest::newRow("a phrase is whole words") << "\"long swo\"" << QStringList{};
        QTest::newRow("every word") << "sword fox" << QStringList{Kings};
        QTest::newRow("a phrase") << "\"long sword\"" << QStringList{Kings};
        QTest::newRow("the phrase's order") << "\"sword long\"" << QStringList{};
        QTest::newRow("a description line") << "vitality" << QStringList{Ring};
        QTest::newRow("a phrase of a line") << "\"hit points\"" << QStringList{Kings};
        QTest::newRow("a unique's side box") << "\"to strength\" unique" << QStringList{Cleaver};
        QTest::newRow("excluded word") << "sword -king's" << QStringList{Short};
        QTest::newRow("excluded phrase") << "-\"long sword\" -potion" << allBut({Kings, Potion});
        QTest::newRow("only exclusions") << "-sword -ring" << allBut({Kings, Short, Ring});
        // All four are words an item would have to contain. The search must also succeed, so an
        // error from the full-text engine over AND or NEAR would fail this row although it expects
        // no items.
        QTest::newRow("full-text syntax is text") << "sword AND ring NEAR" << QStringList{};
        QTest::newRow("a full-text star is text") << "swo*" << QStringList{Kings, Short};
        QTest::newRow("a word's quote doubled") << "king's" << QStringList{Kings};
        QTest::newRow("a control character is a space") << QStringLiteral("fox%1sword").arg(QChar(0)) << QStringList{Kings};
        QTest::newRow("also in a phrase") << QStringLiteral("\"long%1sword\"").arg(QChar(0)) << QStringList{Kings};

        QTest::newRow("base") << "base:sword" << QStringList{Kings, Short};
        QTest::newRow("base, quoted") << "base:\"long sword\"" << QStringList{Kings};
        // No base has a percent sign in its name, so nothing is found. Passed unescaped to an SQL
        // LIKE, it would match each base, and the underscore in the next row would match any
        // single character.
        QTest::newRow("wildcards are letters") << "base:%" << QStringList{};
        QTest::newRow("wildcards are letters too") << "base:_" << QStringList{};
        QTest::newRow("prefix") << "prefix:jade" << QStringList{Ring};
        QTest::newRow("suffix") << "suffix:\"of the fox\"" << QStringList{Kings};
        QTest::newRow("part of a suffix") << "suffix:fo" << QStringList{Kings};
        QTest::newRow("a staff's spell is its suffix") << "suffix:bolt" << QStringList{Staff};
        QTest::newRow("unique") << "unique:butcher" << QStringList{Cleaver};
        QTest::newRow("hero") << "hero:ALD" << QStringList{Ring};
        // In SQL, negating a comparison with NULL gives NULL and drops the row, so items without a
        // hero need care to stay in the result.
        QTest::newRow("not the hero: items without one too") << "-hero:aldric" << allBut({Ring});
        QTest::newRow("file") << "file:stash" << QStringList{Potion};
        QTest::newRow("game") << "game:hellfire" << QStringList{Kings};
        QTest::newRow("game, any case") << "game:Diablo" << allBut({Kings});

        QTest::newRow("normal") << "normal" << QStringList{Potion, Short, Plate, Zero, Staff};
        QTest::newRow("magic") << "magic" << QStringList{Ring, Kings};
        QTest::newRow("unique") << "unique" << QStringList{Cleaver};
        QTest::newRow("not unique") << "-unique" << allBut({Cleaver});
        QTest::newRow("identified") << "-identified" << QStringList{Zero};
        QTest::newRow("genuine") << "genuine" << QStringList{Potion, Short};
        QTest::newRow("edited") << "edited" << QStringList{Ring, Kings, Plate, Zero, Staff};
        // Genuine and edited are not opposites: an item may have no verdict, and then neither flag
        // finds it. So -genuine is not a way to write edited.
        QTest::newRow("nothing to compare: neither") << "-genuine -edited" << QStringList{Cleaver};
        // Alone, magic is the flag; before a comparison it is the number. The numbered plate has
        // magic 110 but is a normal item, and the King's sword is magic but falls short of 25,
        // which leaves the ring.
        QTest::newRow("magic, both meanings") << "magic magic>=25" << QStringList{Ring};

        QTest::newRow("or") << "sword OR ring" << QStringList{Ring, Kings, Short};
        QTest::newRow("or, any case") << "sword or ring" << QStringList{Ring, Kings, Short};
        QTest::newRow("a bar") << "sword|ring" << QStringList{Ring, Kings, Short};
        QTest::newRow("quoted or is a word") << "sword \"or\"" << QStringList{};
        // Read as (sword fox) | ring, which gives the King's sword and the ring. Joining the other
        // way, as the next row does with brackets, would lose the ring.
        QTest::newRow("and before or") << "sword fox | ring" << QStringList{Ring, Kings};
        QTest::newRow("a group") << "sword (fox | ring)" << QStringList{Kings};
        QTest::newRow("groups in groups") << "((sword) | (ring vim))" << QStringList{Ring, Kings, Short};
        // The minus takes only the word after it. Read as -(sword ring) it would find the whole
        // vault, since no item has both words.
        QTest::newRow("minus before and") << "-sword ring" << QStringList{Ring};
        // The ring stays, being found by either side. If the minus covered the whole either-or, it
        // would be gone, as in the excluded group two rows below.
        QTest::newRow("minus before or") << "-sword | ring" << allBut({Kings, Short});
        QTest::newRow("an excluded word in an either-or") << "potion | -sword" << allBut({Kings, Short});
        QTest::newRow("an excluded group") << "-(sword | ring)" << allBut({Kings, Short, Ring});
        QTest::newRow("an excluded group of both") << "-(sword fox)" << allBut({Kings});
        QTest::newRow("twice excluded") << "-(-sword)" << QStringList{Kings, Short};
        QTest::newRow("an excluded group, no hero") << "-(hero:aldric | swo)" << allBut({Ring, Kings, Short});
        // Each of the three parts finds one item: life=12 the King's sword, unique the cleaver and
        // base:potion the potion. The result still comes in the vault's order, not in the order of
        // the parts.
        QTest::newRow("keys and numbers either way") << "life=12 | unique | base:potion" << QStringList{Kings, Potion, Cleaver};
        QTest::newRow("the example") << "(sword | axe) dam>=0 -(game:hellfire)" << QStringList{Short};
        QTest::newRow("a phrase with a bar inside") << "\"long|sword\"" << QStringList{Kings};

        QTest::newRow("life as the game shows it") << "life=12" << QStringList{Kings};
        QTest::newRow("words and numbers") << "sword life>=12 reqdex<=30" << QStringList{Kings};
        QTest::newRow("an excluded number") << "file:numbered -life>=111" << QStringList{Zero};

        // Each number key on its own column: the numbered item has a value
        // of its own for each, the zero item none.
        for (const Numbered& n : Numbers) {
            // Comparing with the item's exact value tests the edges. For str, 101 in the numbered
            // item and 0 in the other, str>101 finds neither, str>=101 the plate, str<101 the zero
            // item and str<=101 both.
            const QString v = QString::number(n.shown);
            const struct {
                const char* op;
                QStringList found;
            } comparisons[] = {
                {"=", {Plate}},        {"!=", {Zero}}, {"<", {Zero}},
                {"<=", {Plate, Zero}}, {">", {}},      {">=", {Plate}},
            };
            for (const auto& c : comparisons) {
                const QString search = QStringLiteral("file:numbered %1%2%3").arg(QLatin1String(n.key), QLatin1String(c.op), v);
                // The search text doubles as the row's name, so a failing key and comparison can
                // be read straight from the report.
                QTest::newRow(qPrintable(search)) << search << c.found;
            }
        }
    }
    void searches()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const auto query = parseSearch(search);
        QVERIFY2(std::holds_alternative<SearchQuery>(query), why(query).constData());
        const auto items = m_vault->search(std::get<SearchQuery>(query));
        // Parsing and running are checked apart, so a failure shows the text of the step that
        // refused.
        QVERIFY2(std::holds_alternative<std::vector<StoredItem>>(items), why(items).constData());
        QCOMPARE(names(std::get<std::vector<StoredItem>>(items)), found);
    }

    void mistakes_data()
    {
        QTest::addColumn<QString>("search");
        // Holds only the beginning of the message, as mistakes() compares with startsWith(). Rows
        // ending in "the keys are base " stop before the long list, which the first row alone
        // spells out in full.
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown key")
            << "sword colour:blue"
            << "unknown key colour in colour:blue; the keys are base prefix suffix unique hero file game (key:text); str mag dex vit "
               "tohit dam ac fire lightning magic life mana mindam maxdam reqstr reqmag reqdex dur maxdur charges value level "
               "(key OP number, OP one of = != < <= > >=); normal magic unique identified genuine edited dupe copy (flags)";
        QTest::newRow("unknown key, compared") << "luck>5" << "unknown key luck in luck>5; the keys are base ";
        QTest::newRow("no key") << "=5" << "=5 names no key before =; the keys are base ";
        QTest::newRow("a number key with a text") << "life:20" << "life is compared with a number, as in life>=10, not as life:20";
        QTest::newRow("a text key compared") << "base>=3" << "base takes a text, as in base:word, not base>=3";
        QTest::newRow("a flag with a text") << "genuine:yes" << "genuine is a flag and takes nothing after it, not genuine:yes";
        QTest::newRow("no number") << "life>=" << "malformed condition life>=: life needs a whole number after >=";
        // The operator read is "=", since "=>" is not one, and what follows it is not a number.
        // The suggestion replaces the whole run of signs: => becomes >=, and in the next rows ==
        // becomes = and <> becomes !=.
        QTest::newRow("the wrong way round")
            << "maxdam=>6" << "malformed condition maxdam=>6: maxdam needs a whole number after =; did you mean maxdam>=6?";
        QTest::newRow("doubled") << "maxdam==6" << "malformed condition maxdam==6: maxdam needs a whole number after =; did you mean maxdam=6?";
        QTest::newRow("another language's not") << "dur<>6" << "malformed condition dur<>6: dur needs a whole number after <; did you mean dur!=6?";
        // A space ends a term, so the lone > is the one at fault, and the suggestion is put
        // together from its neighbours. Where they make no comparison, as with "reqstr > sword"
        // below, the message falls back to the list of keys.
        QTest::newRow("spaces around a comparison")
            << "sword reqstr > 10" << "> names no key before >; write a comparison without spaces: reqstr>10";
        QTest::newRow("a space before a comparison") << "reqstr >10" << ">10 names no key before >; write a comparison without spaces: reqstr>10";
        // The message names the key in lower case, but the suggestion keeps the letters as they
        // were typed.
        QTest::newRow("a space after a comparison")
            << "REQSTR>= 10" << "malformed condition REQSTR>=: reqstr needs a whole number after >=; write a comparison without spaces: REQSTR>=10";
        QTest::newRow("spaced, but no comparison either way") << "reqstr > sword" << "> names no key before >; the keys are base ";
        QTest::newRow("a word of the game's for a key") << "strength>0" << "unknown key strength in strength>0; did you mean str>0?";
        QTest::newRow("a key misspelt") << "dammage>=5" << "unknown key dammage in dammage>=5; did you mean dam>=5?";
        QTest::newRow("a text key misspelt") << "sufix:bolt" << "unknown key sufix in sufix:bolt; did you mean suffix:bolt?";
        QTest::newRow("nothing like a key") << "zzzzzz:1" << "unknown key zzzzzz in zzzzzz:1; the keys are base ";

        // Structural mistakes are placed by the piece just before them, so these rows fix that
        // piece as well as the mistake.
        QTest::newRow("a group not closed") << "(sword | axe" << "missing ) after \"axe\"";
        QTest::newRow("a group not closed inside") << "((sword) axe" << "missing ) after \"axe\"";
        QTest::newRow("a group closed twice") << "(sword))" << ") with no ( before it, after \")\"";
        QTest::newRow("a group never opened") << "sword )" << ") with no ( before it, after \"sword\"";
        QTest::newRow("an empty group") << "sword ()" << "nothing inside ( ) after \"sword\"";
        QTest::newRow("an empty group first") << "( )" << "nothing inside ( ) at the start";
        QTest::newRow("or first") << "| sword" << "| at the start has nothing before it";
        QTest::newRow("or last") << "sword or" << "OR after \"sword\" has nothing after it";
        QTest::newRow("or first in a group") << "sword (OR axe)" << "OR after \"(\" has nothing before it";
        // The first bar is blamed for having nothing after it, not the second for having nothing
        // before it.
        QTest::newRow("or twice") << "sword | | axe" << "| after \"sword\" has nothing after it";
        QTest::newRow("a minus before a bar") << "sword -| axe" << "a minus sign with nothing after it";
        QTest::newRow("a minus before a closing") << "(sword -)" << "a minus sign with nothing after it";
        // One group past the limit of 16. The brackets are balanced, so depth is the only thing
        // wrong; the next row goes one past the limit of 256 terms in the same way.
        QTest::newRow("too deep") << QString(QStringLiteral("(").repeated(17) + "sword" + QStringLiteral(")").repeated(17))
                                  << "groups nest deeper than 16, after \"(\"";
        QTest::newRow("too many terms") << QStringLiteral("a ").repeated(257) << "more than 256 terms in one search";
        // mistakes() parses without a lookup, so no name is known there and even a well-formed one
        // ends in this message.
        QTest::newRow("no such kept search") << "sword @mine" << "no search is kept under the name mine";
        QTest::newRow("not a kept search's name") << "@1st" << "@1st is not the name of a kept search";
        QTest::newRow("not a whole number") << "dur>1.5" << "malformed condition dur>1.5: dur needs a whole number after >";
        QTest::newRow("hexadecimal") << "value<0x10" << "malformed condition value<0x10: value needs a whole number after <";
        QTest::newRow("out of range") << "value>99999999999" << "malformed condition value>99999999999: the number is out of range";
        QTest::newRow("no such game") << "game:doom" << "game:doom: the game is diablo or hellfire";
        QTest::newRow("open phrase") << "\"king's sword" << "the quote in \"king's sword is not closed";
        QTest::newRow("open value") << "base:\"long" << "the quote in base:\"long is not closed";
        QTest::newRow("empty phrase") << "\"\"" << "the phrase \"\" has no letters or digits to search for";
        QTest::newRow("no letters") << "%" << "% has no letters or digits to search for";
        QTest::newRow("a minus alone") << "sword -" << "a minus sign with nothing after it";
        QTest::newRow("two minus signs") << "--sword" << "--sword: one minus sign excludes a term";
        QTest::newRow("a quote inside a word") << "ab\"cd\"" << "a quote inside ab\"cd\": put the whole phrase in quotes";
        QTest::newRow("text after a phrase") << "\"a\"b" << "text right after a closing quote in \"a\"b";
        QTest::newRow("no text") << "base:" << "base: needs a text after the colon";
    }
    void mistakes()
    {
        QFETCH(QString, search);
        QFETCH(QString, says);
        const auto query = parseSearch(search);
        QVERIFY2(QString::fromUtf8(why(query)).startsWith(says), why(query).constData());
    }

    // Kept searches stand for a group wherever they are, any case, also
    // inside one another; a loop or a mistake inside one names it.
    void keptSearches_data()
    {
        // A row gives either the items found or the message. When says is filled, the test stops
        // at the message and found is not looked at.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("says");
        QTest::newRow("one") << "@blades" << QStringList{Kings, Short, Cleaver} << "";
        // Stands for (sword | cleaver) fox, which only the King's sword meets. Pasted in without a
        // group it would read sword | (cleaver fox) and find the short sword as well.
        QTest::newRow("a group of its own") << "@BLADES fox" << QStringList{Kings} << "";
        QTest::newRow("excluded") << "-@blades -potion" << allBut({Kings, Short, Cleaver, Potion}) << "";
        QTest::newRow("either") << "ring | @blades" << QStringList{Ring, Kings, Short, Cleaver} << "";
        QTest::newRow("inside another") << "@diablo-blades" << QStringList{Short, Cleaver} << "";
        QTest::newRow("a loop") << "sword @loop" << QStringList{} << "@loop uses itself: @loop → @pool → @loop";
        // The path starts from the search as typed, so it includes @outer, but the search blamed
        // is @loop, the first to come round again.
        QTest::newRow("a loop further in") << "@outer" << QStringList{} << "@loop uses itself: @outer → @loop → @pool → @loop";
        QTest::newRow("a mistake inside") << "@broken" << QStringList{} << "@broken: missing ) after \"sword\"";
        // The kept text differs from its name only in case, so the loop is found only if names are
        // compared without regard to case. The path shows each name as written.
        QTest::newRow("itself") << "@self" << QStringList{} << "@Self uses itself: @self → @Self";
    }
    void keptSearches()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        QFETCH(QString, says);
        // The names must be in lower case here, because the lookup lowers the name it is asked
        // for.
        const QHash<QString, QString> kept{
            {"blades", "sword | cleaver"}, {"diablo-blades", "@blades game:diablo"}, {"loop", "@pool"}, {"pool", "ring @loop"},
            {"outer", "@loop"},        {"broken", "(sword"},                     {"self", "@Self"},
        };
        const KeptSearches lookup = [&](const QString& name) -> std::optional<QString> {
            const auto it = kept.constFind(name.toLower());
            // The optional is spelled out because nullopt and a plain QString have no common type
            // for the two branches.
            return it == kept.cend() ? std::nullopt : std::optional<QString>(*it);
        };
        const auto query = parseSearch(search, lookup);
        if (!says.isEmpty()) {
            // Compares the whole message, unlike mistakes(), so the full path of a loop is checked
            // to its end.
            QCOMPARE(QString::fromUtf8(why(query)), says);
            return;
        }
        QVERIFY2(std::holds_alternative<SearchQuery>(query), why(query).constData());
        const auto items = m_vault->search(std::get<SearchQuery>(query));
        QCOMPARE(names(std::get<std::vector<StoredItem>>(items)), found);
    }

    // No text of a search is ever part of the statement: each is a value
    // bound to a parameter.
    void valuesAreBound()
    {
        const QString hostile = QStringLiteral("x'); DROP TABLE items; --");
        // arg() fills each %1 with the same text, so the hostile text lands in a phrase, a key's
        // value, an excluded phrase and a group.
        const auto query = parseSearch(QStringLiteral("\"%1\" base:\"%1\" -\"%1\" life>=7 | (\"%1\" -fox)").arg(hostile));
        QVERIFY(std::holds_alternative<SearchQuery>(query));
        const SqlCondition c = searchCondition(std::get<SearchQuery>(query), VaultItemSource);
        QVERIFY(!c.where.contains(QLatin1String("DROP")));
        // The 7 of life>=7 must be bound like the texts. This holds only while the statement has
        // no 7 of its own, for instance in a column's name.
        QVERIFY(!c.where.contains(QLatin1String("7")));
        QCOMPARE(c.where.count(u'?'), qsizetype(c.values.size()));
        // Four times the hostile text, the number 7 and the word fox.
        QCOMPARE(c.values.size(), 6u);
        QCOMPARE(std::get<std::vector<StoredItem>>(m_vault->search(std::get<SearchQuery>(query))).size(), 0u);
        // Run after the hostile search, this shows that the items table is still there with all
        // its rows.
        QCOMPARE(std::get<std::vector<StoredItem>>(m_vault->search({})).size(), std::size_t(All.size()));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// source file, so the .moc include after this line must stay for its slots to be known.
QTEST_GUILESS_MAIN(TestVaultSearch)
#include "tst_vaultsearch.moc"
