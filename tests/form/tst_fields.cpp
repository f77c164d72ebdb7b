/*
 * Pins down when the form's controls raise their events and how they are found. Each test builds
 * its own Fields, attaches handlers that count or log, drives a control through its setters and
 * compares the tally. The rule differs by kind: texts and checks raise an event only when their
 * value changes, while a list raises a click for each valid index set, even the current one.
 * Handlers run before the setter returns, so a handler that writes to another control nests that
 * control's event inside its own.
 */
#include "form/Editor.h"

#include <QTest>

using namespace vandrel;

class TestFields : public QObject {
    Q_OBJECT

private slots:
    void textRaisesChangeOnlyWhenItDiffers()
    {
        Fields f;
        int changes = 0;
        f.Key1.on(Event::Change, [&] { ++changes; });
        f.Key1.setText(QStringLiteral("0")); // the initial text
        QCOMPARE(changes, 0);
        f.Key1.setText(QStringLiteral("7"));
        f.Key1.setText(QStringLiteral("7"));
        QCOMPARE(changes, 1);
        // A click is an event of its own and must not count as a change of text.
        f.Key1.click();
        QCOMPARE(changes, 1);
    }

    // The handler runs inside the write, and sees the new text.
    void eventsAreSynchronous()
    {
        Fields f;
        QStringList seen;
        f.ItemClass.on(Event::Change, [&] {
            seen << f.ItemClass.text();
            f.MagicType.setText(QStringLiteral("9"));
            seen << QStringLiteral("after inner");
        });
        f.MagicType.on(Event::Change, [&] { seen << QStringLiteral("inner ") + f.MagicType.text(); });
        f.ItemClass.setText(QStringLiteral("5"));
        // If events were queued, "after inner" would come before "inner 9".
        QCOMPARE(seen, QStringList({"5", "inner 9", "after inner"}));
    }

    void listIndexRaisesClickEvenWhenUnchanged()
    {
        Fields f;
        int clicks = 0;
        f.Graphic.on(Event::Click, [&] { ++clicks; });
        // With no entries even index 0 is out of range: the index stays -1 and no click is raised.
        f.Graphic.setIndex(0); // no entries: nothing to select
        QCOMPARE(clicks, 0);
        QCOMPARE(f.Graphic.index(), -1);
        QCOMPARE(f.Graphic.text(), QString());
        f.Graphic.addItem(QStringLiteral("0 - first"));
        f.Graphic.addItem(QStringLiteral("1 - second"));
        f.Graphic.setIndex(1);
        f.Graphic.setIndex(1);
        QCOMPARE(clicks, 2);
        QCOMPARE(f.Graphic.text(), QStringLiteral("1 - second"));
        // Two entries allow only 0 and 1, so 2 is ignored and 1 stays selected. The last count of
        // clicks proves that neither this nor clear() raised one.
        f.Graphic.setIndex(2);
        QCOMPARE(f.Graphic.index(), 1);
        f.Graphic.clear();
        QCOMPARE(f.Graphic.index(), -1);
        QCOMPARE(f.Graphic.count(), 0);
        QCOMPARE(clicks, 2);
    }

    void checkRaisesClickOnlyOnChange()
    {
        Fields f;
        int clicks = 0;
        f.Indest.on(Event::Click, [&] { ++clicks; });
        f.Indest.setValue(0);
        QCOMPARE(clicks, 0);
        f.Indest.toggle();
        QCOMPARE(f.Indest.value(), 1);
        // The toggle has already made the value 1, so this write raises nothing.
        f.Indest.setValue(1);
        QCOMPARE(clicks, 1);
    }

    void everyControlIsFoundByName()
    {
        Fields f;
        // Names match exactly, case and spelling included; an element of a control array carries
        // its index in brackets.
        QCOMPARE(f.find(u"StrenghtBonus"), &f.StrenghtBonus);
        QCOMPARE(f.find(u"GraphicText(1)"), &f.GraphicText[1]);
        QCOMPARE(f.find(u"strenghtbonus"), nullptr);
        int text = 0, list = 0, check = 0;
        for (const Control* c : f.controls()) {
            text += c->kind() == Control::Kind::Text;
            list += c->kind() == Control::Kind::List;
            check += c->kind() == Control::Kind::Check;
        }
        QCOMPARE(list, 15);
        QCOMPARE(check, 32 + 4 + 6);
        // Position in these arrays matters, so entries at known places are compared by address.
        QCOMPARE(f.flags()[0], &f.Infra);
        QCOMPARE(f.flags()[31], &f.AllResist);
        QCOMPARE(f.hellfireBits()[0], &f.Devastation);
        QCOMPARE(f.hellfireBits()[4], &f.Doppel);
        QCOMPARE(f.hellfireBits()[6], &f.UndeadAC);
        QCOMPARE(f.keys()[19]->name(), QStringLiteral("Key20"));
        QCOMPARE(f.Key19.maxLength(), 0);
        QCOMPARE(f.IDName.text(), QStringLiteral("Identified Name"));
        QVERIFY(text > 60);
    }
};

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"
