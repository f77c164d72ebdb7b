// The indestructible switch and the durability fields it holds.

#include "EditorFixture.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

class TestSwitch : public QObject {
    Q_OBJECT

private slots:
    void switchOnAndOff_data();
    void switchOnAndOff();
    void lockedFieldClickStillChecks();
};

void TestSwitch::switchOnAndOff_data()
{
    QTest::addColumn<int>("loading");
    QTest::newRow("by the user") << 0;
    QTest::newRow("by the reader") << 1;
}

void TestSwitch::switchOnAndOff()
{
    QFETCH(int, loading);
    EditorFixture fx;
    fx.ed.s.LoadingFields = static_cast<std::int16_t>(loading);
    const std::array<const TextField*, 2> durs{&fx.ed.f.CurrentDur, &fx.ed.f.MaxDur};

    fx.ed.f.Indest.toggle();
    for (const TextField* dur : durs) {
        QCOMPARE(dur->text(), QStringLiteral("255"));
        QCOMPARE(dur->locked(), true);
        QCOMPARE(dur->colour(), ColourButtonFace);
    }
    fx.ed.f.Indest.toggle();
    for (const TextField* dur : durs) {
        QCOMPARE(dur->text(), QStringLiteral("255"));
        QCOMPARE(dur->locked(), false);
        QCOMPARE(dur->colour(), ColourWindow);
    }
    QVERIFY(fx.checks.isEmpty());
}

// A locked field can still be clicked; its click checks the others, and the
// 255 of the other durability field is in range.
void TestSwitch::lockedFieldClickStillChecks()
{
    EditorFixture fx;
    fx.ed.f.Indest.toggle();
    fx.ed.f.Key5.setText(QStringLiteral("999"));
    fx.ed.f.MaxDur.click();
    QCOMPARE(fx.checks, QStringList{"MaxDur"});
    QCOMPARE(fx.ed.f.Key5.text(), QStringLiteral("0"));
    QCOMPARE(fx.ed.f.CurrentDur.text(), QStringLiteral("255"));
}

QTEST_GUILESS_MAIN(TestSwitch)
#include "tst_switch.moc"
