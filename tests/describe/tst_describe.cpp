/*
 * Builds item records in memory and checks the text that powerLine and describeItem make of them
 * under Diablo and Hellfire rules. The small builders at the top give base records, which the
 * slots copy and change field by field. Power texts are first checked one at a time, then whole
 * boxes with name, colour, lines, dropped lines and the side box of a unique. The wording comes
 * from the description tables, so their reading is tested too, with good rows and with damaged
 * ones.
 */
#include "describe/Describe.h"
#include "describe/PowerLines.h"
#include "reference/misc_texts.h"
#include "reference/power_texts.h"
#include "reference/spells.h"
#include "reference/unique_items.h"

#include <QTest>

#include <functional>

using namespace vandrel;
using namespace vandrel::describe;

namespace {

constexpr Game D = Game::Diablo;
constexpr Game H = Game::Hellfire;

using Setup = std::function<void(ItemMembers&)>;

// Keeps only the wording. The uncertain mark and its reason are lost here, so tests that care
// about them look at the lines themselves.
QStringList texts(const std::vector<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out << l.text;
    return out;
}

QString where(const char* what, Game g)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(what), gameWord(g));
}

// The records of the walk-through, built up step by step as players meet them.
ItemMembers falchion()
{
    // Class 1 is what brings the damage line. Quality, identification and affixes are left at
    // their defaults, so the record counts as plain until a test changes it.
    ItemMembers m;
    m._iClass = 1;
    m._iName = QStringLiteral("Falchion");
    m._iIName = QStringLiteral("Deadly Falchion of Might");
    m._iMinDam = 4;
    m._iMaxDam = 8;
    m._iDurability = 13;
    m._iMaxDur = 20;
    m._iMinStr = 30;
    return m;
}

ItemMembers cleaver()
{
    // Index 0 is a real unique, not a sign for none. The strength bonus of 10 shows up only in the
    // side box, as "+10 to strength".
    ItemMembers m;
    m._iClass = 1;
    m._iMagical = 2;
    m._iIdentified = 1;
    m._iUid = 0;
    m._iName = QStringLiteral("Cleaver");
    m._iIName = QStringLiteral("The Butcher's Cleaver");
    m._iMinDam = 4;
    m._iMaxDam = 24;
    m._iDurability = 10;
    m._iMaxDur = 10;
    m._iPLStr = 10;
    return m;
}

ItemMembers staff()
{
    // Misc id 23 together with a maximum above 0 brings the charges line, here "Charges: 30/40".
    // Both names are equal, so identification does not change the name shown.
    ItemMembers m;
    m._iClass = 1;
    m._iMiscId = 23;
    m._iName = QStringLiteral("Short Staff of Firebolt");
    m._iIName = m._iName;
    m._iMinDam = 2;
    m._iMaxDam = 4;
    m._iDurability = 25;
    m._iMaxDur = 25;
    m._iCharges = 30;
    m._iMaxCharges = 40;
    m._iMinMag = 15;
    return m;
}

// The callback runs last, so it can override anything set here, the identified name included.
ItemMembers named(const char* name, const Setup& set)
{
    ItemMembers m;
    m._iName = QString::fromLatin1(name);
    m._iIName = m._iName;
    set(m);
    return m;
}

} // namespace

// There are no members: each slot builds its own records, so no slot depends on what another one
// left behind.
class TestDescribe : public QObject {
    Q_OBJECT

private slots:
    void tablesReadCleanly()
    {
        const DescriptionTables& t = descriptionTables();
        // An empty error means that no row was turned down while reading.
        QCOMPARE(t.error, QString());
        QVERIFY(t.fallback);
        // The sizes are the limits that later tests lean on: unique 95 is past Diablo's 90 but
        // within Hellfire's 110, and spell 40 is past Diablo's 37 but within Hellfire's 52.
        QCOMPARE(t.of(D).uniques.size(), size_t(90));
        QCOMPARE(t.of(H).uniques.size(), size_t(110));
        QCOMPARE(t.of(D).spells.size(), size_t(37));
        QCOMPARE(t.of(H).spells.size(), size_t(52));
    }

    void damagedTablesAreReported()
    {
        // The first three rows have one fault each: a field the record does not have, a brace left
        // open, and an id out of range. The "other" row is good and supplies the text for powers
        // without a usable row.
        const reference::PowerTextsRow powers[] = {
            {.value = "0", .enumName = "IPL_X", .game = "both", .linePattern = "{_iNoSuch:+}"},
            {.value = "1", .enumName = "IPL_Y", .game = "both", .linePattern = "unclosed {"},
            {.value = "500", .enumName = "IPL_Z", .game = "both", .linePattern = "x"},
            {.value = "other", .game = "both", .linePattern = "fallback"},
        };
        // The first row has good text before the bar and an unknown field after it, and must still
        // be reported; the second has an id that is no number.
        const reference::MiscTextsRow misc[] = {
            {.value = "3", .game = "both", .lines = "ok | {_iNoSuch}"},
            {.value = "x", .game = "both", .lines = "y"},
        };
        // The faults are an index far too large, a row that promises two powers but fills in one,
        // and a power count of 9.
        const reference::UniqueItemsRow uniques[] = {
            {.idxDiablo = 99999999, .game = "diablo", .name = "Huge", .numPowers = 1, .power1 = 0},
            {.idxDiablo = 1, .idxHellfire = 1, .game = "both", .name = "Short", .numPowers = 2, .power1 = 0},
            {.idxDiablo = 2, .idxHellfire = 2, .game = "both", .name = "Bad", .numPowers = 9},
        };
        const reference::SpellsRow spells[] = {
            {.value = -4, .name = "x", .game = "both"},
            {.value = 2000000, .name = "y", .game = "both"},
        };
        // Reading goes on after a fault and collects the reports in one text. A reader that
        // stopped at the first bad row would miss nine of the ten names checked next.
        const DescriptionTables t = readDescriptionTables(powers, misc, uniques, spells);
        for (const char* what : {"power 0", "power 1", "power 500", "misc 3", "misc x", "unique Huge", "unique Short",
                                 "unique Bad", "spell -4", "spell 2000000"})
            QVERIFY2(t.error.contains(QLatin1String(what)), what);
        // The index 99999999 must be refused before it can size the table. The other two rows use
        // indexes 1 and 2, so three entries are the most that can be needed.
        QVERIFY(t.of(D).uniques.size() < 4);
        QVERIFY(t.of(D).spells.empty());
        // Whatever is missing, describing still works.
        ItemMembers m = falchion();
        // Identification makes the affixes visible. Powers 0 and 1 both had damaged rows, so each
        // one shows the fallback text.
        m._iIdentified = 1;
        m._iPrePower = 0;
        m._iSufPower = 1;
        QCOMPARE(texts(describeItem(m, D, t).lines), QStringList({"damage: 4-8  Dur: 13/20", "fallback", "fallback",
                                                                  "Required: 30 Str"}));
        // Empty tables have no fallback row either, yet both power lines keep their place: damage,
        // two powers and the requirement still make four.
        QCOMPARE(texts(describeItem(m, D, DescriptionTables{}).lines).size(), 4);
    }

    void powerLines()
    {
        // A row runs set on a fresh record and then asks for the line of power id under the rules
        // of game.
        struct Case {
            Game game;
            int id;
            Setup set;
            const char* expected; // nullptr: stale
        };
        // Leaves the record at its defaults, for texts that read no field and for powers that have
        // nothing to say without a flag.
        const auto none = [](ItemMembers&) {};
        // The inner lambda outlives this call, so the value has to be captured by copy; the same
        // holds for the helpers below.
        const auto toHit = [](int v) { return [v](ItemMembers& m) { m._iPLToHit = v; }; };
        // The fire field also stands in for "Resist All" in powers 11 and 83. At 74 the number is
        // printed, from 75 on the text is "75% MAX". Hellfire's power 78 is not capped: 80 prints
        // as "+80%".
        const auto fire = [](int v) { return [v](ItemMembers& m) { m._iPLFR = v; }; };
        const auto lightning = [](int v) { return [v](ItemMembers& m) { m._iPLLR = v; }; };
        const auto magic = [](int v) { return [v](ItemMembers& m) { m._iPLMR = v; }; };
        // The shift by six bits rounds down: 320 gives 5, -1 gives -1 and -65 gives -2. A division
        // by 64 would round towards zero and print 0 and -1 for the last two.
        const auto hp = [](int v) { return [v](ItemMembers& m) { m._iPLHP = v; }; };
        // With equal ends Hellfire prints one number and Diablo a range: 3 and 3 give "3" or
        // "3-3". Hellfire's power 76 reads this fire pair as well, though its text speaks of
        // lightning.
        const auto fireDam = [](int lo, int hi) { return [lo, hi](ItemMembers& m) { m._iFMinDam = lo; m._iFMaxDam = hi; }; };
        // Hellfire prints the amount, so -3 reads "decreased 3 levels", and it has separate words
        // for 0. Diablo says "decreased 1 level" for both -3 and 0, and has no words at all for 3,
        // which makes that line stale.
        const auto levels = [](int v) { return [v](ItemMembers& m) { m._iSplLvlAdd = static_cast<std::int8_t>(v); }; };
        // Replaces the whole flag word. Rows with two bits set check which wording is picked:
        // 0x20000 with 0x80000 gives "faster attack". With no bit set, power 58 is stale.
        const auto flags = [](std::uint32_t v) { return [v](ItemMembers& m) { m._iFlags = v; }; };
        // Only the maximum is set, and the expected texts show 57, so the line must read the
        // maximum and not the charges left.
        const auto spell = [](int id) { return [id](ItemMembers& m) { m._iSpell = id; m._iMaxCharges = 57; }; };
        // Ids that occur in both games are often listed twice, because the wording may differ:
        // power 41 is the fallback text in Diablo but "multiple arrows per shot" in Hellfire.
        // Power 38 with -2 prints "+-20%" in Diablo, where the plus is fixed text, and "-20%" in
        // Hellfire.
        const Case cases[] = {
            // signs
            {D, 0, toHit(5), "chance to hit : +5%"},
            {D, 0, toHit(0), "chance to hit : +0%"},
            {H, 1, toHit(-8), "chance to hit : -8%"},
            {D, 4, [](ItemMembers& m) { m._iPLToHit = 10; m._iPLDam = -20; }, "to hit: +10%, -20% damage"},
            {D, 30, [](ItemMembers& m) { m._iPLGetHit = -3; }, "-3 damage from enemies"},
            {D, 61, [](ItemMembers& m) { m._iPLDamMod = 1; }, "adds 1 points to damage"},
            {D, 38, [](ItemMembers& m) { m._iPLLight = 2; }, "+20% light radius"},
            {D, 38, [](ItemMembers& m) { m._iPLLight = -2; }, "+-20% light radius"},
            {H, 39, [](ItemMembers& m) { m._iPLLight = -2; }, "-20% light radius"},
            {D, 27, [](ItemMembers& m) { m._iPLStr = 3; m._iPLMag = 9; }, "+3 to all attributes"},
            // the resistance cap
            {D, 8, fire(74), "Resist Fire : +74%"},
            {H, 8, fire(75), "Resist Fire : 75% MAX"},
            {D, 10, magic(200), "Resist Magic : 75% MAX"},
            {D, 11, fire(75), "Resist All : 75% MAX"},
            // ... for every power the games cap
            {D, 8, fire(75), "Resist Fire : 75% MAX"},
            {D, 9, lightning(75), "Resist Lightning : 75% MAX"},
            {D, 9, lightning(74), "Resist Lightning : +74%"},
            {H, 9, lightning(90), "Resist Lightning : 75% MAX"},
            {H, 10, magic(75), "Resist Magic : 75% MAX"},
            {H, 11, fire(127), "Resist All : 75% MAX"},
            {H, 80, fire(75), "Resist Fire : 75% MAX"},
            {H, 81, lightning(75), "Resist Lightning : 75% MAX"},
            {H, 82, magic(76), "Resist Magic : 75% MAX"},
            {H, 83, fire(75), "Resist All : 75% MAX"},
            {H, 80, fire(-30), "Resist Fire : -30%"},
            {D, 78, fire(0), " "},
            {H, 78, fire(80), "Resist Fire : +80%"},
            // life and mana in 1/64, shifted
            {D, 31, hp(320), "Hit Points : +5"},
            {D, 31, hp(-1), "Hit Points : -1"},
            {H, 32, hp(-65), "Hit Points : -2"},
            {D, 33, [](ItemMembers& m) { m._iPLMana = 127; }, "Mana : +1"},
            // ranges against single numbers
            {D, 16, fireDam(3, 3), "Fire hit damage: 3-3"},
            {H, 16, fireDam(3, 3), "Fire hit damage: 3"},
            {H, 16, fireDam(1, 6), "Fire hit damage: 1-6"},
            {H, 43, [](ItemMembers& m) { m._iLMinDam = m._iLMaxDam = 7; }, "lightning arrows damage 7"},
            {H, 76, fireDam(10, 15), "lightning damage: 10-15"},
            {H, 50, fireDam(15, 20), "fireball damage: 15-20"},
            // spell levels
            {D, 14, levels(-3), "spells are decreased 1 level"},
            {D, 14, levels(0), "spells are decreased 1 level"},
            {D, 14, levels(1), "spells are increased 1 level"},
            {D, 14, levels(2), "spells are increased 2 levels"},
            {D, 14, levels(3), nullptr},
            {H, 14, levels(-3), "spells are decreased 3 levels"},
            {H, 14, levels(-1), "spells are decreased 1 level"},
            {H, 14, levels(0), "spell levels unchanged (?)"},
            {H, 14, levels(3), "spells are increased 3 levels"},
            // wording picked from flag bits: the strongest set bit wins
            {D, 55, flags(0x2000 | 0x4000), "hit steals 5% mana"},
            {H, 56, flags(0x8000), "hit steals 3% life"},
            {D, 58, flags(0x20000 | 0x80000), "faster attack"},
            {D, 59, flags(0x200000), "fast hit recovery"},
            {D, 58, none, nullptr},
            // spell names per game
            {D, 66, spell(23), "57 Teleport charges"},
            {D, 66, spell(22), "57 Blood Boil charges"},
            {H, 66, spell(22), "57 Rage charges"},
            // wording that differs between the games
            {D, 41, none, "Another ability (NW)"},
            {H, 41, none, "multiple arrows per shot"},
            {D, 50, none, "Another ability (NW)"},
            {D, 57, none, "damages target's armor"},
            {H, 57, none, "penetrates target's armor"},
            {D, 76, none, "Armor class added to life"},
            {D, 77, none, "10% of mana added to armor"},
            {H, 77, none, "charged bolts on hits"},
            {H, 92, none, "50% Mana moved to Health"},
            // fixed texts and the fallback
            {D, 44, none, " "},
            {D, 37, none, "indestructible"},
            {D, 18, none, "Another ability (NW)"},
            {D, 80, none, "Another ability (NW)"},
            {H, 94, none, "Another ability (NW)"},
            {H, 127, none, "Another ability (NW)"},
            {D, -5, none, "Another ability (NW)"},
            {H, -128, none, "Another ability (NW)"},
        };
        for (const Case& c : cases) {
            // A new record for each case keeps the fields set by one row out of the next.
            ItemMembers m;
            c.set(m);
            const auto p = powerLine(c.id, m, c.game, descriptionTables());
            const QString what = QStringLiteral("power %1 in %2").arg(c.id).arg(gameWord(c.game));
            // Ids without a text of their own, such as -5 or 127, must still give a line: the
            // fallback one.
            QVERIFY2(p, qPrintable(what));
            // Checked both ways: a row without expected text has to be stale, and a row with one
            // must not be.
            QVERIFY2(p->stale == (c.expected == nullptr), qPrintable(what));
            if (c.expected)
                QVERIFY2(p->line.text == QLatin1String(c.expected), qPrintable(what + ": " + p->line.text));
        }
        // Only -1 stands for no power and gives no line. The test for it has to be exact, since -5
        // and -128 above do produce one; a check for any negative id would lose them.
        QVERIFY(!powerLine(-1, ItemMembers{}, D, descriptionTables()));
    }

    void unknownSpellIsMarked()
    {
        ItemMembers m;
        m._iSpell = 40; // Hellfire only
        m._iMaxCharges = 3;
        const auto d = powerLine(66, m, D, descriptionTables());
        QVERIFY(d->line.uncertain);
        // The missing name leaves its place empty, so the blanks on either side of it meet: there
        // are two between 3 and "charges".
        QCOMPARE(d->line.text, QStringLiteral("3  charges"));
        // The same record is certain in Hellfire, whose 52 spells include number 40. The mark
        // depends on the game's table, not on the item.
        QVERIFY(!powerLine(66, m, H, descriptionTables())->line.uncertain);
    }

    void nameColourAndPath_data()
    {
        QTest::addColumn<int>("itype");
        QTest::addColumn<int>("identified");
        QTest::addColumn<int>("magical");
        QTest::addColumn<int>("statFlag");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("lines");

        const QStringList none;
        const QStringList ni{"Not Identified"};
        // Type 11 goes its own way: the name is made from the value, and quality and
        // identification are ignored. This row is marked as an identified unique and still comes
        // out white with no lines.
        QTest::newRow("gold, 1") << 11 << 1 << 2 << 1 << 1 << "1 gold piece" << "white" << none;
        QTest::newRow("gold, 0") << 11 << 0 << 0 << 0 << 0 << "0 gold pieces" << "white" << none;
        QTest::newRow("gold, 1500") << 11 << 0 << 1 << 1 << 1500 << "1500 gold pieces" << "white" << none;
        // Rings and amulets, types 12 and 13, say "Not Identified" whatever their quality, even
        // when plain. The type 0 item two rows down is magic and does not say it.
        QTest::newRow("plain ring, unidentified") << 12 << 0 << 0 << 1 << 0 << "unid" << "white" << ni;
        QTest::newRow("amulet, not usable") << 13 << 0 << 1 << 0 << 0 << "unid" << "blue" << ni;
        QTest::newRow("magic misc, unidentified") << 0 << 0 << 1 << 1 << 0 << "unid" << "blue" << none;
        // Any value but 0 counts as identified, so the code must not compare with 1.
        QTest::newRow("identified by any non-zero") << 12 << 5 << 1 << 1 << 0 << "id" << "blue" << none;
        // A stat flag of 0 changes neither the colour nor the lines.
        QTest::newRow("unique, not usable, not red") << 0 << 1 << 2 << 0 << 0 << "id" << "gold" << QStringList{"unique item"};
        QTest::newRow("unique, unidentified") << 0 << 0 << 2 << 1 << 0 << "unid" << "gold" << none;
        // Only qualities 1 and 2 have a colour of their own. 3 and -1 fall back to white, so the
        // quality must not index a colour table unchecked.
        QTest::newRow("quality 3 is white") << 0 << 1 << 3 << 1 << 0 << "id" << "white" << none;
        QTest::newRow("quality -1 is white") << 13 << 0 << -1 << 1 << 0 << "unid" << "white" << ni;
    }
    void nameColourAndPath()
    {
        QFETCH(int, itype);
        QFETCH(int, identified);
        QFETCH(int, magical);
        QFETCH(int, statFlag);
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(QString, colour);
        QFETCH(QStringList, lines);
        ItemMembers m;
        m._itype = itype;
        m._iIdentified = identified;
        // The columns hold plain ints; the cast narrows to a signed byte, where -1 stays -1.
        m._iMagical = static_cast<std::int8_t>(magical);
        m._iStatFlag = statFlag;
        m._ivalue = value;
        // The two names differ, so the result shows which of them was picked.
        m._iName = QStringLiteral("unid");
        m._iIName = QStringLiteral("id");
        for (Game g : {D, H}) {
            const Description d = describeItem(m, g);
            QCOMPARE(d.name, name);
            QCOMPARE(colourWord(d.colour), colour);
            QCOMPARE(texts(d.lines), lines);
        }
    }

    // The item kinds of the game's walk-through, each checked in both games
    // unless the games differ.
    void walkThrough()
    {
        // A row lists the games that must give the same box. Where the results differ, there is a
        // row for each game or for just one of them.
        struct Case {
            const char* what;
            std::vector<Game> games;
            ItemMembers item;
            const char* colour;
            QStringList box; // name line first
        };
        // The records are built as a chain of copies, each adding to the one before, so a change
        // to falchion() reaches all of them.
        ItemMembers magicFalchion = falchion();
        magicFalchion._iMagical = 1;
        ItemMembers identifiedFalchion = magicFalchion;
        identifiedFalchion._iIdentified = 1;
        // Power 2 reads the damage bonus and power 19 the strength bonus, so 40 and 7 become "+40%
        // damage" and "+7 to strength". An id without its field would print a zero.
        identifiedFalchion._iPrePower = 2;
        identifiedFalchion._iPLDam = 40;
        identifiedFalchion._iSufPower = 19;
        identifiedFalchion._iPLStr = 7;
        ItemMembers unidentifiedCleaver = cleaver();
        // Clearing this one flag brings back the plain name, replaces "unique item" with "Not
        // Identified" and closes the side box.
        unidentifiedCleaver._iIdentified = 0;
        // Class 3 has neither a damage nor an armour line, so the box starts with the
        // identification or the powers.
        ItemMembers ring = named("Ring", [](ItemMembers& m) { m._itype = 12; m._iClass = 3; m._iMagical = 1; });
        ItemMembers identifiedRing = ring;
        identifiedRing._iIdentified = 1;
        identifiedRing._iSufPower = 25;
        identifiedRing._iPLVit = 12;
        identifiedRing._iIName = QStringLiteral("Ring of Vim");
        ItemMembers unidentifiedStaff = staff();
        unidentifiedStaff._iMagical = 1;
        // Without a magic requirement the line "Required: 15 Mag" goes away, and the box ends with
        // "Not Identified".
        unidentifiedStaff._iMinMag = 0;
        // A maximum durability of 255 is what prints "Indestructible". The current value does not
        // matter: the armour row below with 255 of 30 prints "Dur: 255/30". Both damage ends stay
        // 0, which gives "0-0" in Diablo and "0" in Hellfire.
        ItemMembers noDamage = named("Club", [](ItemMembers& m) { m._iClass = 1; m._iMaxDur = 255; m._iIdentified = 1; });

        // The order of the lines is part of the check. Weapons show charges before "Not
        // Identified", armour shows them after it, and requirements come last in both.
        const Case cases[] = {
            {"plain weapon, found", {D, H}, falchion(), "white",
             {"Falchion", "damage: 4-8  Dur: 13/20", "Required: 30 Str"}},
            {"magic weapon, unidentified", {D, H}, magicFalchion, "blue",
             {"Falchion", "damage: 4-8  Dur: 13/20", "Not Identified", "Required: 30 Str"}},
            {"magic weapon, identified", {D, H}, identifiedFalchion, "blue",
             {"Deadly Falchion of Might", "damage: 4-8  Dur: 13/20", "+40% damage", "+7 to strength", "Required: 30 Str"}},
            {"armour, magic, unidentified", {D, H},
             named("Cape", [](ItemMembers& m) { m._iClass = 2; m._iAC = 9; m._iDurability = m._iMaxDur = 255; m._iMagical = 1; }),
             "blue", {"Cape", "armor: 9  Indestructible", "Not Identified"}},
            {"armour with charges, unidentified", {D, H},
             named("Cape", [](ItemMembers& m) { m._iClass = 2; m._iAC = 9; m._iMaxDur = 30; m._iDurability = 255; m._iMagical = 1; m._iMiscId = 23; m._iMaxCharges = 4; }),
             "blue", {"Cape", "armor: 9  Dur: 255/30", "Not Identified", "Charges: 0/4"}},
            {"magic staff, unidentified", {D, H}, unidentifiedStaff, "blue",
             {"Short Staff of Firebolt", "damage: 2-4  Dur: 25/25", "Charges: 30/40", "Not Identified"}},
            {"ring, unidentified", {D, H}, ring, "blue", {"Ring", "Not Identified"}},
            {"ring, identified", {D, H}, identifiedRing, "blue", {"Ring of Vim", "+12 to vitality"}},
            {"staff with spell, plain", {D, H}, staff(), "white",
             {"Short Staff of Firebolt", "damage: 2-4  Dur: 25/25", "Charges: 30/40", "Required: 15 Mag"}},
            {"unique, identified", {D, H}, cleaver(), "gold",
             {"The Butcher's Cleaver", "damage: 4-24  Dur: 10/10", "unique item"}},
            {"unique, unidentified", {D, H}, unidentifiedCleaver, "gold",
             {"Cleaver", "damage: 4-24  Dur: 10/10", "Not Identified"}},
            {"book", {D, H}, named("Book of Firebolt", [](ItemMembers& m) { m._iMiscId = 24; m._iMinMag = 15; }), "white",
             {"Book of Firebolt", "Right click to read", "Required: 15 Mag"}},
            {"scroll, targeted", {D, H}, named("Scroll of Fireball", [](ItemMembers& m) { m._iMiscId = 22; m._iMinMag = 31; }), "white",
             {"Scroll of Fireball", "Right-click to read, then", "left-click to target", "Required: 31 Mag"}},
            {"potion", {D, H}, named("Potion of Healing", [](ItemMembers& m) { m._iMiscId = 3; }), "white",
             {"Potion of Healing", "recover partial life", "Right click to use"}},
            {"oil", {H}, named("Blacksmith Oil", [](ItemMembers& m) { m._iMiscId = 36; }), "white",
             {"Blacksmith Oil", "restores 20% of an", "item's durability", "Right click to use"}},
            {"oil record in 1.09", {D}, named("Blacksmith Oil", [](ItemMembers& m) { m._iMiscId = 36; }), "white",
             {"Blacksmith Oil"}},
            {"rune", {H}, named("Rune of Lightning", [](ItemMembers& m) { m._iMiscId = 48; m._iMinMag = 13; }), "white",
             {"Rune of Lightning", "sets lightning trap", "Right click to use", "Required: 13 Mag"}},
            {"ear", {D, H}, named("Ear of Bob", [](ItemMembers& m) { m._iMiscId = 43; m._ivalue = 25; }), "white",
             {"Ear of Bob", "Level : 25"}},
            {"Auric Amulet", {H}, named("Auric Amulet", [](ItemMembers& m) { m._iMiscId = 53; m._iMagical = 1; }), "blue",
             {"Auric Amulet", "Doubles gold capacity"}},
            {"Spectral Elixir", {D, H}, named("Spectral Elixir", [](ItemMembers& m) { m._iMiscId = 44; }), "white",
             {"Spectral Elixir"}},
            {"no damage, 1.09", {D}, noDamage, "white", {"Club", "damage: 0-0  Indestructible"}},
            {"no damage, Hellfire", {H}, noDamage, "white", {"Club", "damage: 0  Indestructible"}},
        };
        for (const Case& c : cases) {
            for (Game g : c.games) {
                const Description d = describeItem(c.item, g);
                const QString w = where(c.what, g);
                QVERIFY2(colourWord(d.colour) == QLatin1String(c.colour), qPrintable(w));
                // Name and lines are compared as one list, so an extra, missing or moved line
                // fails too. The message prints the box that was really built.
                QVERIFY2(QStringList(d.name) + texts(d.lines) == c.box,
                         qPrintable(w + ": " + (QStringList(d.name) + texts(d.lines)).join(" / ")));
                // A line that did not fit is moved to dropped, so an empty list proves that the
                // box shown is complete.
                QVERIFY2(d.dropped.empty(), qPrintable(w));
                // The side box needs both unique quality and identification, and has to be absent
                // in all other rows.
                QVERIFY2(d.unique.has_value() == (c.item._iMagical == 2 && c.item._iIdentified != 0), qPrintable(w));
            }
        }
    }

    void requirements_data()
    {
        QTest::addColumn<int>("str");
        QTest::addColumn<int>("mag");
        QTest::addColumn<int>("dex");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << 0 << 0 << 0 << QStringList();
        QTest::newRow("strength") << 30 << 0 << 0 << QStringList{"Required: 30 Str"};
        QTest::newRow("strength and dexterity") << 45 << 0 << 20 << QStringList{"Required: 45 Str 20 Dex"};
        // Magic is an unsigned byte, so 255 stays 255, while the same byte in strength or
        // dexterity would print as -1.
        QTest::newRow("all three, magic unsigned") << 10 << 255 << 5 << QStringList{"Required: 10 Str 255 Mag 5 Dex"};
        // The byte 200 read as signed is 200 - 256 = -56, and that is what the line prints.
        QTest::newRow("byte 200 is -56") << 200 << 0 << 0 << QStringList{"Required: -56 Str"};
        // 0x90 is 144, read as signed -112. Added to a magic requirement of 112 the sum is 0, and
        // the line is left out: the sum decides, not the single fields.
        QTest::newRow("signed bytes cancel out") << 0x90 << 112 << 0 << QStringList();
        QTest::newRow("dexterity 255 is -1") << 0 << 0 << 255 << QStringList{"Required: -1 Dex"};
    }
    void requirements()
    {
        QFETCH(int, str);
        QFETCH(int, mag);
        QFETCH(int, dex);
        QFETCH(QStringList, lines);
        ItemMembers m;
        // Going through the unsigned byte first keeps the bit pattern, so 200 in the table arrives
        // in the signed field as -56.
        m._iMinStr = static_cast<std::int8_t>(static_cast<std::uint8_t>(str));
        m._iMinMag = static_cast<std::uint8_t>(mag);
        m._iMinDex = static_cast<std::int8_t>(static_cast<std::uint8_t>(dex));
        for (Game g : {D, H})
            QCOMPARE(texts(describeItem(m, g).lines), lines);
    }

    void miscTexts_data()
    {
        QTest::addColumn<int>("misc");
        QTest::addColumn<QStringList>("diablo");
        QTest::addColumn<QStringList>("hellfire");
        const QStringList use{"Right click to use"};
        // Ids 1 and 20 have no text of their own but lie inside the range of things to use, so
        // they show just the shared last line.
        QTest::newRow("range start") << 1 << use << use;
        QTest::newRow("elixir with the game's own slip") << 15 << QStringList{"decrease strength", "Right click to use"}
                                                        << QStringList{"decrease strength", "Right click to use"};
        QTest::newRow("range end") << 20 << use << use;
        QTest::newRow("scroll") << 21 << QStringList{"Right-click to read"} << QStringList{"Right-click to read"};
        QTest::newRow("staff") << 23 << QStringList() << QStringList();
        QTest::newRow("map") << 42 << QStringList{"Right click to view"} << QStringList{"Right click to view"};
        // Diablo shows nothing for the oils, runes and notes listed here. Hellfire adds its use
        // line to oil 30 even though there is no text to go with it.
        QTest::newRow("generic oil") << 30 << QStringList() << use;
        QTest::newRow("oil of death") << 34 << QStringList()
                                      << QStringList{"greatly increases a weapon's", "damage potential - not bows", "Right click to use"};
        // Ids 41 and 46 give no line in either game, unlike the neighbours 34 and 51 that do in
        // Hellfire, so a range taken one too wide would show up here.
        QTest::newRow("oil range end") << 41 << QStringList() << QStringList();
        QTest::newRow("rune range start") << 46 << QStringList() << QStringList();
        QTest::newRow("rune of stone") << 51 << QStringList() << QStringList{"sets petrification trap", "Right click to use"};
        QTest::newRow("note") << 54 << QStringList() << QStringList{"Right click to read"};
        // An id past the tables gives no lines and must not be used as an index.
        QTest::newRow("past the tables") << 200 << QStringList() << QStringList();
    }
    void miscTexts()
    {
        QFETCH(int, misc);
        QFETCH(QStringList, diablo);
        QFETCH(QStringList, hellfire);
        ItemMembers m;
        m._iMiscId = misc;
        // Misc id 23 prints charges only when there is a maximum, so 0 keeps the staff row empty.
        m._iMaxCharges = 0;
        QCOMPARE(texts(describeItem(m, D).lines), diablo);
        QCOMPARE(texts(describeItem(m, H).lines), hellfire);
    }

    void uniqueSideBox()
    {
        ItemMembers m = cleaver();
        const Description cleaverBox = describeItem(m, D);
        QVERIFY(cleaverBox.unique);
        QCOMPARE(cleaverBox.unique->title, QStringLiteral("The Butcher's Cleaver"));
        // Only the first line reads a field, the strength bonus of 10; the other two are fixed
        // texts.
        QCOMPARE(texts(cleaverBox.unique->lines), QStringList({"+10 to strength", "unusual item damage", "altered durability"}));

        // Flamedart's two fire powers read the same fields, so both show the total.
        m._iIName = QStringLiteral("Flamedart");
        // The record is reused from here on, so each step changes the index and the fields that
        // its powers read, and the rest stays as it was.
        m._iUid = 16;
        m._iFMinDam = 1;
        m._iFMaxDam = 6;
        m._iPLToHit = 20;
        m._iPLFR = 40;
        for (Game g : {D, H}) {
            const Description d = describeItem(m, g);
            QCOMPARE(d.unique->title, QStringLiteral("Flamedart"));
            QCOMPARE(texts(d.unique->lines), QStringList({"fire arrows damage: 1-6", "Fire hit damage: 1-6",
                                                          "chance to hit : +20%", "Resist Fire : +40%"}));
        }

        // The title comes from the table, not from the name; a graphic change prints a blank.
        m._iUid = 1;
        // The second power of this unique prints the armour value of the item itself, hence "armor
        // class: 8".
        m._iAC = 8;
        m._iIName = QStringLiteral("Renamed");
        const Description crown = describeItem(m, H);
        QCOMPARE(crown.unique->title, QStringLiteral("The Undead Crown"));
        QCOMPARE(texts(crown.unique->lines), QStringList({"life stealing", "armor class: 8", " "}));

        // Index 9 is a different unique in each game.
        m._iUid = 9;
        // Read by the last power of Hellfire's number 9. That unique fills six lines, so the side
        // box holds more than the four lines seen in a full main box.
        m._iSplLvlAdd = -2;
        QCOMPARE(describeItem(m, D).unique->title, QStringLiteral("Lightforge"));
        const Description bovine = describeItem(m, H);
        QCOMPARE(bovine.unique->title, QStringLiteral("Bovine Plate"));
        QCOMPARE(bovine.unique->lines.back().text, QStringLiteral("spells are decreased 2 levels"));
        QCOMPARE(bovine.unique->lines.size(), size_t(6));

        // Uniques past a game's table open no side box.
        m._iUid = 95;
        // Past Diablo's 90 uniques, but still one of Hellfire's 110.
        QVERIFY(!describeItem(m, D).unique);
        QCOMPARE(describeItem(m, H).unique->title, QStringLiteral("Ring of the Mystics"));
        // 110 is the first index past the end. The others try a full byte, a negative index and a
        // huge one, and none of them may reach into the table.
        for (int uid : {110, 255, -1, 1 << 30}) {
            m._iUid = uid;
            QVERIFY(!describeItem(m, H).unique);
        }
        // The index is still the huge one from the loop. The main box says "unique item" all the
        // same, because that line depends on the quality and not on the table.
        QCOMPARE(texts(describeItem(m, H).lines).last(), QStringLiteral("unique item"));
    }

    void overFullBoxDropsTheRest()
    {
        // A charged staff with both affixes and requirements: the game loses the last line.
        ItemMembers m = staff();
        // Identified and magic, with two affixes, the staff has five lines to show: damage,
        // charges, two powers and the requirement.
        m._iIdentified = 1;
        m._iMagical = 1;
        m._iPrePower = 15;
        m._iSufPower = 19;
        m._iPLStr = 2;
        const Description d = describeItem(m, D);
        // Four lines fit below the name. They are filled from the top, so it is the requirement,
        // added last, that finds no room.
        QCOMPARE(texts(d.lines), QStringList({"damage: 2-4  Dur: 25/25", "Charges: 30/40", "Extra charges", "+2 to strength"}));
        // The line that did not fit is kept here with its text, so a caller can still show it.
        QCOMPARE(texts(d.dropped), QStringList({"Required: 15 Mag"}));
    }

    void staleLinesRepeatTheLineAbove()
    {
        ItemMembers m = falchion();
        m._iIdentified = 1;
        m._iPrePower = 14;
        m._iSplLvlAdd = 3; // 1.09 has no words for +3
        m._iSufPower = 58; // no attack speed bit set
        const Description d = describeItem(m, D);
        // The prefix line repeats the damage line. The suffix line then repeats the prefix line,
        // itself a copy, so the same text stands there three times.
        QCOMPARE(texts(d.lines), QStringList({"damage: 4-8  Dur: 13/20", "damage: 4-8  Dur: 13/20",
                                              "damage: 4-8  Dur: 13/20", "Required: 30 Str"}));
        QVERIFY(!d.lines[0].uncertain);
        // Only the repeats are marked uncertain; the real damage line they copy is not.
        QVERIFY(d.lines[1].uncertain && d.lines[2].uncertain);
        QVERIFY(!d.lines[1].why.isEmpty());
        // Hellfire has words for +3.
        QCOMPARE(describeItem(m, H).lines[1].text, QStringLiteral("spells are increased 3 levels"));
        // With nothing above, the name is the line above.
        ItemMembers ring = named("Ring", [](ItemMembers& r) { r._iIdentified = 1; r._iPrePower = 55; });
        // The record has no class, so no damage or armour line comes first, and power 55 has no
        // words without its flag. That leaves the name as the text to repeat.
        QCOMPARE(describeItem(ring, H).lines.front().text, QStringLiteral("Ring"));
    }
};

QTEST_GUILESS_MAIN(TestDescribe)
#include "tst_describe.moc"
