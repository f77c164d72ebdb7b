// Multiplier lists: the name's words, the two sub-list refills and typed codes.

#include "EditorFixture.h"

#include "editing/Multipliers.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

// Follows an item name from its words to the entries chosen in the two sub-lists. The first tests
// take the word splitting alone; the others set a name and select or type multiplier codes, then
// read the sub-lists' entries and indexes. The two lists are linked through FirstWordFound in the
// state: the refill for multiplier 1 sets it and the refill for multiplier 2 depends on it, so the
// order of selection matters throughout.
class TestMultipliers : public QObject {
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void refills_data();
    void refills();
    void namesCompareLowerCased_data();
    void namesCompareLowerCased();
    void codeWithoutNames();
    void secondListUsesLastFirstWordFound();
    void typedCode_data();
    void typedCode();
    void nameChangeWhileLoading();
};

namespace {

// The names expected for code 12. "Fine" and "FINE" are equal once lower-cased, which shows that
// the later of two matches is chosen.
const QStringList Code12{"Sharp", "Fine", "of Fire", "FINE"};
const QStringList Code7{"Gleam", "Of Fire", "of the Bear"};

// Multiplier 1 goes first because its refill sets FirstWordFound, which the refill for multiplier
// 2 then uses.
void pick(EditorFixture& fx, int code1, int code2)
{
    fx.ed.f.NameType1List.setIndex(code1);
    fx.ed.f.NameType2List.setIndex(code2);
}

} // namespace

// The first word ends at the first space. The last words start after the second space from the
// end, or are the whole text when it has fewer than two spaces. In "a b c d" that space follows b,
// which leaves "c d".
void TestMultipliers::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("three words") << "012 abc def" << "012" << "abc def";
    QTest::newRow("no space") << "Sword" << "Sword" << "Sword";
    QTest::newRow("one space") << "a b" << "a" << "a b";
    QTest::newRow("four words") << "a b c d" << "a" << "c d";
    QTest::newRow("leading space") << " lead" << "" << " lead";
    // Spaces are counted one by one and not trimmed or merged, so a trailing or doubled space
    // counts as a separator and can stay in the result.
    QTest::newRow("trailing space") << "a b " << "a" << "b ";
    QTest::newRow("double space") << "a  b" << "a" << " b";
    QTest::newRow("tab is no separator") << "a\tb c" << "a\tb" << "a\tb c";
    QTest::newRow("empty") << "" << "" << "";
}

void TestMultipliers::words()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QCOMPARE(editing::Find_First(text), first);
    QCOMPARE(editing::Find_Last(text), last);
}

// Sub-list 1 (code 12): "Sharp", "Fine", "of Fire", "FINE".
// Sub-list 2 (code 7): "Gleam", "Of Fire", "of the Bear".
void TestMultipliers::refills_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index1");
    QTest::addColumn<int>("index2");
    QTest::addColumn<bool>("firstWordFound");

    // List 1 holds both "of Fire" at 2 and the first word at 1 and 3; the first word wins, and its
    // later entry, 3, is taken. As it was found, list 2 may match "of fire" at 1.
    QTest::newRow("first word, named twice: the later") << "fine Sword of fire" << 3 << 1 << true;
    // List 1 falls back to the last words and selects 2, but that does not count as finding the
    // first word, so list 2 stays at 0 although it has "Of Fire".
    QTest::newRow("last two words only") << "Rusty Sword of Fire" << 2 << 0 << false;
    QTest::newRow("no match") << "Plain Sword" << 0 << 0 << false;
    QTest::newRow("one word is first and last") << "sharp" << 0 << 0 << true;
    // The last words are "the Bear", which is not equal to "of the Bear"; part of an entry is no
    // match.
    QTest::newRow("last words of a longer name") << "Fine Axe of the Bear" << 3 << 0 << true;
}

void TestMultipliers::refills()
{
    QFETCH(QString, name);
    QFETCH(int, index1);
    QFETCH(int, index2);
    QFETCH(bool, firstWordFound);
    EditorFixture fx;
    pick(fx, 12, 7);
    // Drops the checks caused by picking the codes, so that those compared below come from the
    // name change.
    fx.forget();
    fx.ed.f.IDName.setText(name);
    QCOMPARE(fx.ed.f.NameTypeSub1List.entries(), Code12);
    QCOMPARE(fx.ed.f.NameTypeSub2List.entries(), Code7);
    QCOMPARE(fx.ed.f.NameTypeSub1List.index(), index1);
    QCOMPARE(fx.ed.f.NameTypeSub2List.index(), index2);
    QCOMPARE(fx.ed.s.FirstWordFound, firstWordFound);
    QCOMPARE(test::collapsed(fx.checks), (QStringList{"NameType1", "NameType2"}));
}

// A name's word matches an entry when both read the same lower-cased, and
// only then: letters whose lower case is another letter (the Kelvin sign) or
// that only case folding would equate (the long s) included.
void TestMultipliers::namesCompareLowerCased_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("capitals") << "FINE" << "fine Axe" << true;
    QTest::newRow("a shorter word") << "Fine" << "Fin Axe" << false;
    QTest::newRow("a longer word") << "Fine" << "Fines Axe" << false;
    QTest::newRow("accented capital") << QStringLiteral("\u00dcber") << QStringLiteral("\u00fcber Axe") << true;
    QTest::newRow("accent differs") << QStringLiteral("\u00dcber") << "uber Axe" << false;
    // The Kelvin sign's lower case is the plain letter k, so both sides become "king's".
    QTest::newRow("Kelvin sign lowers to k") << "King's" << QStringLiteral("\u212aing's Axe") << true;
    // The long s is already lower case and stays as it is; case folding would turn it into s and
    // wrongly match.
    QTest::newRow("long s stays itself") << "Sharp" << QStringLiteral("\u017fharp Axe") << false;
    QTest::newRow("dotted I lowers to two characters") << "fine" << QStringLiteral("F\u0130NE Axe") << false;
}

void TestMultipliers::namesCompareLowerCased()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(bool, found);
    EditorFixture fx;
    // The entry under test is placed second, so that a match gives index 1 and cannot be mistaken
    // for the fallback to 0.
    fx.ed.s.NameTypeSub.set(20, 0, QStringLiteral("Gleam"));
    fx.ed.s.NameTypeSub.set(20, 1, entry);
    // The name has to be in place before the code is selected, because the selection runs the
    // refill that is tested.
    fx.ed.f.IDName.setText(name);
    fx.ed.f.NameType1List.setIndex(20);
    QCOMPARE(fx.ed.s.FirstWordFound, found);
    QCOMPARE(fx.ed.f.NameTypeSub1List.index(), found ? 1 : 0);
}

void TestMultipliers::codeWithoutNames()
{
    EditorFixture fx;
    fx.ed.f.IDName.setText(QStringLiteral("fine Sword"));
    fx.ed.f.NameType1List.setIndex(3);
    // A code without names still gives a usable sub-list with one selected entry, and the
    // multiplier's code is kept.
    QCOMPARE(fx.ed.f.NameTypeSub1List.entries(), QStringList{"None"});
    QCOMPARE(fx.ed.f.NameTypeSub1List.index(), 0);
    QCOMPARE(fx.ed.f.NameType1.text(), QStringLiteral("3"));
}

// Multiplier 2 matches the last words only when multiplier 1's last refill
// found the first word.
void TestMultipliers::secondListUsesLastFirstWordFound()
{
    EditorFixture fx;
    pick(fx, 12, 7);
    fx.ed.f.IDName.setText(QStringLiteral("fine Sword of fire"));
    fx.ed.f.NameType1List.setIndex(3); // no names: the first word is not found
    // Code 7 is selected again so that its sub-list is refilled under the changed flag: the name
    // still ends in "of fire", but the index is now 0.
    fx.ed.f.NameType2List.setIndex(7);
    QCOMPARE(fx.ed.f.NameTypeSub2List.index(), 0);
    fx.ed.f.NameType1List.setIndex(12);
    fx.ed.f.NameType2List.setIndex(7);
    QCOMPARE(fx.ed.f.NameTypeSub2List.index(), 1);
}

// Typed into NameType1 while its list shows code 12.
void TestMultipliers::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("codeAfter");
    QTest::addColumn<QStringList>("sub");

    QTest::newRow("300 ignored") << "300" << 12 << "300" << Code12;
    QTest::newRow("7 selects and refills") << "7" << 7 << "7" << Code7;
    QTest::newRow("blanks") << " 7 " << 7 << "7" << Code7;
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The text is then rewritten
    // with the code of the selected entry.
    QTest::newRow("2.5 to even") << "2.5" << 2 << "2" << QStringList{"None"};
    QTest::newRow("3.5 to even") << "3.5" << 4 << "4" << QStringList{"None"};
    QTest::newRow("255.5 names no entry") << "255.5" << 12 << "255.5" << Code12;
    // Text that selects nothing leaves the list, its sub-list and the text itself alone.
    QTest::newRow("deleted") << "" << 12 << "" << Code12;
}

void TestMultipliers::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, codeAfter);
    QFETCH(QStringList, sub);
    EditorFixture fx;
    // Selects code 12 without checks, so the single check name expected at the end stems from the
    // typing.
    fx.loading([&] { fx.ed.f.NameType1List.setIndex(12); });
    fx.ed.f.NameType1.setText(typed);
    QCOMPARE(fx.ed.f.NameType1List.index(), index);
    QCOMPARE(fx.ed.f.NameType1.text(), codeAfter);
    QCOMPARE(fx.ed.f.NameTypeSub1List.entries(), sub);
    // A check runs even for ignored text, but under the field's own name, which is why "300" is
    // still there afterwards.
    QCOMPARE(test::collapsed(fx.checks), QStringList{"NameType1"});
}

// The reader sets the name while loading: the sub-lists still follow it.
void TestMultipliers::nameChangeWhileLoading()
{
    EditorFixture fx;
    fx.loading([&] { pick(fx, 12, 7); });
    // Set directly and left on, so the name change itself happens while loading; the codes were
    // picked earlier in a separate loading step.
    fx.ed.s.LoadingFields = 1;
    fx.ed.f.IDName.setText(QStringLiteral("fine Sword of fire"));
    // The same indexes as for this name in the refills table, reached here without a single check.
    QCOMPARE(fx.ed.f.NameTypeSub1List.index(), 3);
    QCOMPARE(fx.ed.f.NameTypeSub2List.index(), 1);
    QVERIFY(fx.checks.isEmpty());
}

QTEST_GUILESS_MAIN(TestMultipliers)
#include "tst_multipliers.moc"
