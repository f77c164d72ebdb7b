// The field checks: every range with its exact edges, the list checks, the
// skipped field, and the repair chains coming to an end.

#include "EditorFixture.h"

#include "text/Numbers.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

// Puts values into an editor's fields, runs Check_Fields and compares what is left: text that
// passes stays exactly as typed, and text that fails is replaced. Qt Test pairs a slot with the
// _data slot of the same name and runs it once per row, and every run builds its own
// EditorFixture, so no state passes between rows. Values that would raise handlers too early are
// set inside fx.loading, which holds checks back until the explicit pass. The later tests cover
// repairs that set off further checks and must still come to an end.
class TestChecks : public QObject {
    Q_OBJECT

private slots:
    void rangeEdges_data();
    void rangeEdges();
    void numberTexts_data();
    void numberTexts();
    void skipField_data();
    void skipField();
    void clickedFieldLeftAlone();
    void listChecks_data();
    void listChecks();
    void repairChainsEnd();
    void firstEntryFailingItsOwnCheck_data();
    void firstEntryFailingItsOwnCheck();
};

namespace {

// Fields that share one range. A strict bound excludes the edge itself: with hi 256 and hiStrict
// true, 256 fails and 255.5 passes.
struct RangeGroup {
    QStringList fields;
    double lo;
    bool loStrict;
    double hi;
    bool hiStrict;
};

// 2 to the power 24. Half a unit below it, 16777215.5, is exact in a double but would round up to
// 16777216 in a float, so the upper edge rows need the check to work in double precision.
constexpr double Two24 = 16777216;

// Both ends are included: keys(1, 18) gives Key1 to Key18. A from above to gives an empty list.
QStringList keys(int from, int to)
{
    QStringList out;
    for (int k = from; k <= to; ++k)
        out << QStringLiteral("Key%1").arg(k);
    return out;
}

} // namespace

// Each text field with a range, at both edges: the value on the edge and half
// a unit beyond it, which tells a strict bound from an inclusive one.
void TestChecks::rangeEdges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");

    // A field belongs to one group here, since its row names are built from field and value and
    // would otherwise repeat. Key19 and Key20 are apart from Key1 to Key18 because they take
    // negative and far larger values.
    const RangeGroup groups[] = {
        {{"IDGold", "UnIDGold", "CurrentCharges", "MaxCharges"}, 0, false, Two24, true},
        {{"SpellBonus"}, -127, false, 128, false},
        {keys(1, 18) + QStringList{"ResistFire", "ResistLightning", "ResistMagic", "CurrentDur", "MaxDur"}, 0, false, 256, true},
        {QStringList{"Key19", "Key20", "StrenghtBonus", "DexterityBonus", "VitalityBonus", "MinDamage", "MaxDamage",
                     "ExtraDamage", "PlusDamage", "MinFireDamage", "MaxFireDamage", "MinLightningDamage",
                     "MaxLightningDamage", "ArmorClass", "ArmorClassBonus", "RecDamage", "ChanceToHit", "TargetAC"},
         -Two24, true, Two24, true},
        {{"LightRad", "StrenghtRequired", "MagicRequired", "DexterityRequired", "VitalityRequired", "HitPointBonus",
          "ManaBonus"},
         -256, true, 256, true},
        {{"MagicBonus"}, -255, false, 255, false},
    };
    // The same decimal text is typed and later expected back, so a passing row also shows that the
    // check does not reformat it.
    auto row = [](const QString& field, double v, bool passes) {
        const QString t = text::decimalText(v);
        QTest::addRow("%s %s", qPrintable(field), qPrintable(t)) << field << t << passes;
    };
    for (const RangeGroup& g : groups) {
        for (const QString& field : g.fields) {
            row(field, g.lo, !g.loStrict);
            // The half step goes inward from a strict bound and must pass, outward from an
            // inclusive one and must fail, so the strict flag is itself the expected result. For
            // SpellBonus, -127 passes and -127.5 fails; for MagicRequired, -256 fails and -255.5
            // passes.
            row(field, g.loStrict ? g.lo + 0.5 : g.lo - 0.5, g.loStrict);
            row(field, g.hi, !g.hiStrict);
            row(field, g.hiStrict ? g.hi - 0.5 : g.hi + 0.5, g.hiStrict);
        }
    }
}

void TestChecks::rangeEdges()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    EditorFixture fx;
    fx.text(field).setText(text);
    // "None" is the name of no field, so no check is left out of this pass.
    fx.ed.Check_Fields(QStringLiteral("None"));
    QCOMPARE(fx.text(field).text(), passes ? text : QStringLiteral("0"));
}

void TestChecks::numberTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    // The whole text has to be a number; leading digits are not enough.
    QTest::newRow("trailing letter") << "Key1" << "12a" << "0";
    QTest::newRow("blanks kept") << "Key1" << " 12 " << " 12 ";
    QTest::newRow("empty") << "Key1" << "" << "0";
    // 1e2 is 100 and fits below 256. The check judges the value but leaves the spelling alone.
    QTest::newRow("exponent kept as typed") << "Key1" << "1e2" << "1e2";
    // D works as an exponent letter like E, so this is -1000. Key19 is used because Key1 accepts
    // nothing below 0.
    QTest::newRow("exponent D") << "Key19" << "-1D3" << "-1D3";
    QTest::newRow("exponent beyond range") << "Key1" << "1e3" << "0";
    // Overflow counts as a failed check and is not clamped to the nearest bound. Key19 has the
    // widest range here, and 1e999 exceeds even a double.
    QTest::newRow("too large for a double") << "Key19" << "1e999" << "0";
    QTest::newRow("too small for a double") << "Key19" << "-1e999" << "0";
    // The same 256 fails in Key1, whose upper bound is strict; this field's range runs up to 2 to
    // the power 24.
    QTest::newRow("256 in a wide field") << "StrenghtBonus" << "256" << "256";
    QTest::newRow("fraction in a byte field") << "CurrentDur" << "2.5" << "2.5";
    QTest::newRow("sign only") << "MagicBonus" << "-" << "0";
}

void TestChecks::numberTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, after);
    EditorFixture fx;
    fx.text(field).setText(text);
    fx.ed.Check_Fields(QStringLiteral("None"));
    QCOMPARE(fx.text(field).text(), after);
}

// Both keys hold 999, which is out of range, so a "0" shows that the check ran and a "999" that it
// was skipped.
void TestChecks::skipField_data()
{
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("key7");
    QTest::addColumn<QString>("key8");

    QTest::newRow("None runs all") << "None" << "0" << "0";
    QTest::newRow("own name skipped") << "Key7" << "999" << "0";
    QTest::newRow("other name skipped") << "Key8" << "0" << "999";
    // The skip name is compared exactly. A name that matches no checked field skips nothing, and
    // both keys are repaired.
    QTest::newRow("case matters") << "key7" << "0" << "0";
    QTest::newRow("list without a check") << "TextColor" << "0" << "0";
}

void TestChecks::skipField()
{
    QFETCH(QString, skip);
    QFETCH(QString, key7);
    QFETCH(QString, key8);
    EditorFixture fx;
    fx.ed.f.Key7.setText(QStringLiteral("999"));
    fx.ed.f.Key8.setText(QStringLiteral("999"));
    fx.ed.Check_Fields(skip);
    QCOMPARE(fx.ed.f.Key7.text(), key7);
    QCOMPARE(fx.ed.f.Key8.text(), key8);
}

// A click checks the other fields and passes over the clicked one, so a half-typed value survives
// while the user is in that field. It is repaired as soon as another field is clicked.
void TestChecks::clickedFieldLeftAlone()
{
    EditorFixture fx;
    fx.ed.f.IDGold.setText(QString());
    fx.ed.f.UnIDGold.setText(QStringLiteral("x"));
    fx.ed.f.UnIDGold.click();
    QCOMPARE(fx.ed.f.IDGold.text(), QStringLiteral("0"));
    QCOMPARE(fx.ed.f.UnIDGold.text(), QStringLiteral("x"));
    fx.ed.f.IDGold.click();
    QCOMPARE(fx.ed.f.UnIDGold.text(), QStringLiteral("0"));
}

// A list is set, its code field maybe typed over (both without checks), then
// every check runs.  Graphic has no code field.
void TestChecks::listChecks_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed"); // "" = leave what the list wrote
    QTest::addColumn<int>("indexAfter");
    QTest::addColumn<QString>("codeAfter");

    QTest::newRow("graphic 226 kept") << "Graphic" << 226 << "" << "" << 226 << "";
    QTest::newRow("graphic 227 to first") << "Graphic" << 227 << "" << "" << 0 << "";
    // The list first writes 255 for its none entry. The check then moves it to entry 0, and that
    // selection writes code 0, so list and code agree again.
    QTest::newRow("class none entry to first") << "ItemClassList" << 6 << "ItemClass" << "" << 0 << "0";
    QTest::newRow("class code resynced") << "ItemClassList" << 2 << "ItemClass" << "5x" << 2 << "2";
    QTest::newRow("magic none entry to first") << "MagicTypeList" << 3 << "MagicType" << "" << 0 << "0";
    QTest::newRow("unique none entry to first") << "ShowStUnList" << 5 << "ShowStatsUnique" << "" << 0 << "0";
    QTest::newRow("unique code resynced") << "ShowStUnList" << 4 << "ShowStatsUnique" << "300" << 4 << "4";
    // Unlike the class, magic and unique lists, prefix and suffix may stay on their none entry.
    // The bad code is rewritten from that entry as 255, not as 8.
    QTest::newRow("prefix none entry kept") << "PrefixList" << 8 << "Prefix" << "300" << 8 << "255";
    QTest::newRow("prefix code resynced") << "PrefixList" << 3 << "Prefix" << "-1" << 3 << "3";
    QTest::newRow("suffix none entry kept") << "SuffixList" << 8 << "Suffix" << "" << 8 << "255";
    QTest::newRow("multiplier beyond a byte") << "NameType1List" << 12 << "NameType1" << "300" << 12 << "12";
    QTest::newRow("multiplier not a number") << "NameType2List" << 7 << "NameType2" << "abc" << 7 << "7";
    // The code's check is a range check with 256 excluded, so 255.5 stays although it matches no
    // entry; 300 two rows up is replaced by the entry's code 12.
    QTest::newRow("multiplier just below 256") << "NameType1List" << 12 << "NameType1" << "255.5" << 12 << "255.5";
}

void TestChecks::listChecks()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(int, indexAfter);
    QFETCH(QString, codeAfter);
    EditorFixture fx;
    fx.loading([&] {
        fx.list(list).setIndex(index);
        if (!typed.isEmpty())
            fx.text(code).setText(typed);
    });
    // Makes sure the typed text did not move the list by itself, so that a changed index further
    // down can be put down to the checks.
    QCOMPARE(fx.list(list).index(), index);
    fx.ed.Check_Fields(QStringLiteral("None"));
    QCOMPARE(fx.list(list).index(), indexAfter);
    if (!code.isEmpty())
        QCOMPARE(fx.text(code).text(), codeAfter);
}

// Repairs raise handlers that check again; the inner checks run inside the
// outer pass.  After one pass the fields are stable: a second pass repairs
// nothing and so raises no handler.
void TestChecks::repairChainsEnd()
{
    EditorFixture fx;
    // Everything is broken before the first check, so one pass has to handle all the repairs
    // together and not one at a time.
    fx.loading([&] {
        fx.ed.f.Graphic.setIndex(227);
        fx.ed.f.ItemClassList.setIndex(6);
        fx.ed.f.MagicType.setText(QStringLiteral("300"));
        fx.ed.f.Prefix.setText(QString());
        fx.ed.f.NameType2.setText(QStringLiteral("x"));
        fx.ed.f.Key3.setText(QStringLiteral("999"));
    });
    fx.ed.Check_Fields(QStringLiteral("None"));
    // The outer pass is recorded before the inner ones. "Graphic" and "ItemClass" then appear
    // because re-selecting an entry raises that list's handler, which checks under its own name.
    QCOMPARE(fx.checks.first(), QStringLiteral("None"));
    QVERIFY(fx.checks.contains(QStringLiteral("Graphic")));
    QVERIFY(fx.checks.contains(QStringLiteral("ItemClass")));
    QCOMPARE(fx.ed.f.Graphic.index(), 0);
    QCOMPARE(fx.ed.f.ItemClassList.index(), 0);
    QCOMPARE(fx.ed.f.ItemClass.text(), QStringLiteral("0"));
    QCOMPARE(fx.ed.f.MagicType.text(), QStringLiteral("0"));
    // The prefix list stands on its none entry, so its code is restored to 255 and not to 0.
    QCOMPARE(fx.ed.f.Prefix.text(), QStringLiteral("255"));
    QCOMPARE(fx.ed.f.NameType2.text(), QStringLiteral("0"));
    QCOMPARE(fx.ed.f.Key3.text(), QStringLiteral("0"));

    const QStringList before = fx.snapshot();
    // Clears the recorded checks, so that the comparison below counts the second pass alone.
    fx.forget();
    fx.ed.Check_Fields(QStringLiteral("None"));
    QCOMPARE(fx.checks, QStringList{QStringLiteral("None")});
    QCOMPARE(fx.snapshot(), before);
}

// A list whose first entry fails its own check (one entry whose code equals
// the last index, or a last index of -1) is re-selected by every check pass.
// Two such lists would select each other forever; the checks must end.
void TestChecks::firstEntryFailingItsOwnCheck_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("codeAfter");

    // Index 0 is both the first entry and the last index, so selecting the first entry lands on
    // the none entry again and its code stays 255.
    QTest::newRow("one entry each") << 1 << 0 << "255";
    QTest::newRow("last index -1 with entries") << 3 << -1 << "0";
    QTest::newRow("empty lists") << 0 << -1 << "0";
}

void TestChecks::firstEntryFailingItsOwnCheck()
{
    QFETCH(int, entries);
    QFETCH(int, last);
    QFETCH(QString, codeAfter);
    EditorFixture fx;
    fx.loading([&] {
        for (ListField* l : {&fx.ed.f.ItemClassList, &fx.ed.f.MagicTypeList, &fx.ed.f.ShowStUnList}) {
            test::fill(*l, entries);
            // Selects the last entry, or -1, meaning no selection, when the list is empty.
            l->setIndex(entries - 1);
        }
        // All three lists get the failing state at once, since one list alone could not keep
        // another one going.
        fx.ed.s.LastItemClass = fx.ed.s.LastMagicType = fx.ed.s.LastUnique = static_cast<std::int16_t>(last);
        fx.ed.f.ItemClass.setText(QStringLiteral("0"));
        // A plain bad value beside the lists: it must still be repaired, so cutting the chain
        // short may not drop the remaining checks.
        fx.ed.f.Key9.setText(QStringLiteral("x"));
    });
    fx.ed.Check_Fields(QStringLiteral("None"));
    QCOMPARE(fx.ed.f.Key9.text(), QStringLiteral("0"));
    QCOMPARE(fx.ed.f.ItemClass.text(), codeAfter);
}

// Supplies a main that needs no display. The moc output is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
