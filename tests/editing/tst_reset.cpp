// The reset to an empty item and what its order leaves behind.

#include "EditorFixture.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

class TestReset : public QObject {
    Q_OBJECT

private slots:
    void resetsEveryField();
    void subListsEndWithExtraNone_data();
    void subListsEndWithExtraNone();
    void sameResultWhileChecksRun();
    void freshSeeds();
};

namespace {

// Every field away from an empty item, the switch and the Hellfire bits on.
void dirty(EditorFixture& fx)
{
    fx.loading([&] {
        for (Control* c : fx.ed.f.controls()) {
            if (c->kind() == Control::Kind::Text)
                static_cast<TextField*>(c)->setText(QStringLiteral("7"));
            else if (c->kind() == Control::Kind::List)
                static_cast<ListField*>(c)->setIndex(1);
            else if (c->kind() == Control::Kind::Check)
                static_cast<CheckField*>(c)->setValue(1);
        }
    });
}

} // namespace

void TestReset::resetsEveryField()
{
    EditorFixture fx;
    dirty(fx);
    QCOMPARE(fx.ed.f.CurrentDur.locked(), true);
    fx.ed.s.LoadingFields = 3;
    fx.ed.Reset_Fields();
    fx.ed.s.LoadingFields = 0;

    const QHash<QString, QString> texts{{"IDName", " "}, {"UIDName", " "}, {"Prefix", "255"}, {"Suffix", "255"}};
    const QHash<QString, int> indexes{{"ItemPlacement", fx.ed.s.LastItemPlacement},
                                      {"PrefixList", fx.ed.s.LastPrefix},
                                      {"SuffixList", fx.ed.s.LastSuffix}};
    const QSet<QString> untouched{"Indest", "Doppel", "Devastation", "Decay", "Peril", "Jesters", "DemonAC", "UndeadAC"};
    for (const Control* c : fx.ed.f.controls()) {
        const QString& name = c->name();
        if (c->kind() == Control::Kind::Text)
            QVERIFY2(static_cast<const TextField*>(c)->text() == texts.value(name, "0"), qPrintable(name));
        else if (c->kind() == Control::Kind::List)
            QVERIFY2(static_cast<const ListField*>(c)->index() == indexes.value(name, 0), qPrintable(name));
        else if (c->kind() == Control::Kind::Check)
            QVERIFY2(static_cast<const CheckField*>(c)->value() == (untouched.contains(name) ? 1 : 0), qPrintable(name));
    }
    // The durability fields read 0 but keep the switch's lock and colour.
    for (const TextField* dur : {&fx.ed.f.CurrentDur, &fx.ed.f.MaxDur}) {
        QCOMPARE(dur->locked(), true);
        QCOMPARE(dur->colour(), ColourButtonFace);
    }
}

// The multiplier lists' clicks fill the sub-lists with code 0's names; the
// reset then appends one more "None".
void TestReset::subListsEndWithExtraNone_data()
{
    QTest::addColumn<QStringList>("code0");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("no names") << QStringList{} << QStringList{"None", "None"};
    QTest::newRow("two names") << QStringList{"Alpha", "Beta"} << QStringList{"Alpha", "Beta", "None"};
}

void TestReset::subListsEndWithExtraNone()
{
    QFETCH(QStringList, code0);
    QFETCH(QStringList, entries);
    EditorFixture fx;
    for (int k = 0; k < code0.size(); ++k)
        fx.ed.s.NameTypeSub.set(0, k, code0[k]);
    fx.ed.Reset_Fields();
    for (const ListField* sub : {&fx.ed.f.NameTypeSub1List, &fx.ed.f.NameTypeSub2List}) {
        QCOMPARE(sub->entries(), entries);
        QCOMPARE(sub->index(), 0);
    }
}

// The reader resets a file without data while its checks are live; the
// checks that the reset's writes raise must not change the outcome.
void TestReset::sameResultWhileChecksRun()
{
    EditorFixture quiet, live;
    dirty(quiet);
    dirty(live);
    quiet.ed.s.LoadingFields = 3;
    quiet.ed.Reset_Fields();
    quiet.ed.s.LoadingFields = 0;
    live.ed.Reset_Fields();
    QVERIFY(quiet.checks.isEmpty());
    QVERIFY(!live.checks.isEmpty());
    QCOMPARE(live.snapshot(), quiet.snapshot());
}

void TestReset::freshSeeds()
{
    EditorFixture first, second;
    for (EditorFixture* fx : {&first, &second}) {
        fx->ed.Reset_Fields();
        fx->ed.freshSeeds();
    }
    for (int k = 0; k < 20; ++k) {
        const QString seed = first.ed.f.keys()[static_cast<size_t>(k)]->text();
        QCOMPARE(second.ed.f.keys()[static_cast<size_t>(k)]->text(), seed);
        if (k < 4)
            QVERIFY2(seed.toInt() >= 1 && seed.toInt() <= 255, qPrintable(seed));
        else
            QCOMPARE(seed, QStringLiteral("0"));
    }
}

QTEST_GUILESS_MAIN(TestReset)
#include "tst_reset.moc"
