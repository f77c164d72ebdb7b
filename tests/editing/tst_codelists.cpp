// Code lists and their code fields kept in step, in both directions.

#include "EditorFixture.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

class TestCodeLists : public QObject {
    Q_OBJECT

private slots:
    void listToCode_data();
    void listToCode();
    void noneCodes_data();
    void noneCodes();
    void codeToList_data();
    void codeToList();
    void unselectedCodeRestoredByNextClick_data();
    void unselectedCodeRestoredByNextClick();
    void syncWhileLoading();
};

// The user picks an entry (fixture lists: entry k has code k; the last,
// "None", has the code of the last index).
void TestCodeLists::listToCode_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("codeAfter");

    QTest::newRow("class entry") << "ItemClassList" << "ItemClass" << 2 << "2";
    QTest::newRow("class none") << "ItemClassList" << "ItemClass" << 6 << "255";
    QTest::newRow("magic none") << "MagicTypeList" << "MagicType" << 3 << "255";
    QTest::newRow("unique entry") << "ShowStUnList" << "ShowStatsUnique" << 4 << "4";
    QTest::newRow("unique none") << "ShowStUnList" << "ShowStatsUnique" << 5 << "255";
    QTest::newRow("prefix none") << "PrefixList" << "Prefix" << 8 << "255";
    QTest::newRow("suffix first") << "SuffixList" << "Suffix" << 0 << "0";
}

void TestCodeLists::listToCode()
{
    QFETCH(QString, list);
    QFETCH(QString, code);
    QFETCH(int, index);
    QFETCH(QString, codeAfter);
    EditorFixture fx;
    fx.list(list).setIndex(index);
    QCOMPARE(fx.text(code).text(), codeAfter);
    QCOMPARE(fx.list(list).index(), index);
    QCOMPARE(test::collapsed(fx.checks).first(), code);
}

// Entry 1 starts with 9, beyond the last index 2: only prefix and suffix
// treat every code from the last index up as "none".  (Picked without
// checks, which would move the class list off an entry beyond its last.)
void TestCodeLists::noneCodes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("itemClass");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("below last") << 0 << "0" << "0";
    QTest::newRow("beyond last") << 1 << "9" << "255";
    QTest::newRow("equal to last") << 2 << "255" << "255";
}

void TestCodeLists::noneCodes()
{
    QFETCH(int, index);
    QFETCH(QString, itemClass);
    QFETCH(QString, prefix);
    EditorFixture fx;
    for (ListField* l : {&fx.ed.f.ItemClassList, &fx.ed.f.PrefixList}) {
        l->clear();
        for (const char* e : {"0 - a", "9 - b", "2 - None"})
            l->addItem(QString::fromLatin1(e));
    }
    fx.ed.s.LastItemClass = fx.ed.s.LastPrefix = 2;
    fx.loading([&] {
        fx.ed.f.ItemClassList.setIndex(index);
        fx.ed.f.PrefixList.setIndex(index);
    });
    QCOMPARE(fx.ed.f.ItemClass.text(), itemClass);
    QCOMPARE(fx.ed.f.Prefix.text(), prefix);
}

// The user types a code while the list shows entry 1.
void TestCodeLists::codeToList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("codeAfter");

    QTest::newRow("magic entry") << "MagicTypeList" << "MagicType" << "2" << 2 << "2";
    QTest::newRow("magic 255 selects last") << "MagicTypeList" << "MagicType" << "255" << 3 << "255";
    QTest::newRow("magic 300 ignored") << "MagicTypeList" << "MagicType" << "300" << 1 << "300";
    QTest::newRow("magic negative ignored") << "MagicTypeList" << "MagicType" << "-1" << 1 << "-1";
    QTest::newRow("class below last") << "ItemClassList" << "ItemClass" << "5" << 5 << "5";
    QTest::newRow("class at last ignored") << "ItemClassList" << "ItemClass" << "6" << 1 << "6";
    QTest::newRow("class 5.5 rounds to last") << "ItemClassList" << "ItemClass" << "5.5" << 6 << "255";
    QTest::newRow("suffix 2.5 to even") << "SuffixList" << "Suffix" << "2.5" << 2 << "2";
    QTest::newRow("suffix 3.5 to even") << "SuffixList" << "Suffix" << "3.5" << 4 << "4";
    QTest::newRow("prefix deleted") << "PrefixList" << "Prefix" << "" << 1 << "";
    QTest::newRow("prefix not a number") << "PrefixList" << "Prefix" << "3a" << 1 << "3a";
    QTest::newRow("unique with blanks") << "ShowStUnList" << "ShowStatsUnique" << " 3 " << 3 << "3";
    QTest::newRow("unique too large for a double") << "ShowStUnList" << "ShowStatsUnique" << "1e999" << 1 << "1e999";
}

void TestCodeLists::codeToList()
{
    QFETCH(QString, list);
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, codeAfter);
    EditorFixture fx;
    fx.loading([&] { fx.list(list).setIndex(1); });
    fx.text(code).setText(typed);
    QCOMPARE(fx.list(list).index(), index);
    QCOMPARE(fx.text(code).text(), codeAfter);
    QCOMPARE(test::collapsed(fx.checks), QStringList{code});
}

// A code that selected nothing stays until a click elsewhere checks it: its
// check writes the code of the list's entry back.
void TestCodeLists::unselectedCodeRestoredByNextClick_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("codeAfter");

    QTest::newRow("magic 300") << "MagicType" << "300" << "IDGold" << "1";
    QTest::newRow("prefix deleted") << "Prefix" << "" << "Suffix" << "1";
    QTest::newRow("class at last") << "ItemClass" << "6" << "Key1" << "1";
    QTest::newRow("multiplier 300") << "NameType1" << "300" << "NameType2" << "1";
}

void TestCodeLists::unselectedCodeRestoredByNextClick()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, clicked);
    QFETCH(QString, codeAfter);
    EditorFixture fx;
    fx.loading([&] {
        for (const char* l : {"MagicTypeList", "PrefixList", "ItemClassList", "NameType1List"})
            fx.list(QString::fromLatin1(l)).setIndex(1);
    });
    fx.text(code).setText(typed);
    QCOMPARE(fx.text(code).text(), typed);
    fx.text(clicked).click();
    QCOMPARE(fx.text(code).text(), codeAfter);
}

// The reader fills code fields through their lists and lists through their
// code fields; both directions work without checks.
void TestCodeLists::syncWhileLoading()
{
    EditorFixture fx;
    fx.ed.s.LoadingFields = 1;
    fx.ed.f.ShowStUnList.setIndex(3);
    QCOMPARE(fx.ed.f.ShowStatsUnique.text(), QStringLiteral("3"));
    fx.ed.f.MagicType.setText(QStringLiteral("2"));
    QCOMPARE(fx.ed.f.MagicTypeList.index(), 2);
    fx.ed.f.Prefix.setText(QStringLiteral("200"));
    QCOMPARE(fx.ed.f.PrefixList.index(), 8);
    QCOMPARE(fx.ed.f.Prefix.text(), QStringLiteral("255"));
    QVERIFY(fx.checks.isEmpty());
}

QTEST_GUILESS_MAIN(TestCodeLists)
#include "tst_codelists.moc"
