// File > "New Item by the Game's Rules...".

#include "UiFixture.h"

#include "app/GenuineCheck.h"
#include "ui/NewGameItemDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace vandrel;
using namespace vandrel::test;

namespace {

void choose(ui::NewGameItemDialog* d, const char* box, const QString& text)
{
    auto* combo = d->findChild<QComboBox*>(box);
    const int at = combo->findText(text);
    QVERIFY2(at >= 0, qPrintable(QStringLiteral("%1 is not offered as %2").arg(text, box)));
    combo->setCurrentIndex(at);
}

} // namespace

class TestNewGameItem : public QObject {
    Q_OBJECT

    UiEnvironment env;

private slots:
    void init() { env.forgetSettings(); }

    // The command searches the seeds for the wished prefix and suffix and
    // loads the item as a new, unsaved one that the game makes exactly (its
    // name too long for the game's box, the game leaves "Long" out).
    void menuLoadsTheItemFound()
    {
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        QVERIFY(w.show());
        auto* action = w.window->findChild<QAction*>("NewGameItem");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("New Item by the &Game's Rules..."));
        NextDialog<ui::NewGameItemDialog> answer([](ui::NewGameItemDialog* d) {
            d->findChild<QSpinBox*>("Level")->setValue(30);
            choose(d, "Base", "Long Sword");
            choose(d, "Prefix", "King's");
            choose(d, "Suffix", "of the heavens");
            d->findChild<QPushButton*>("Search")->click();
        });
        action->trigger();
        QCOMPARE(answer.shown(), 1);
        QCOMPARE(w.ed().f.IDName.text(), QStringLiteral("King's Sword of the heavens"));
        QCOMPARE(app::genuineLines(w.ed(), {}), QStringList{QStringLiteral("Genuine: the game makes exactly this item")});
        QVERIFY(w.ed().itemChanged());
        QVERIFY(w.ed().s.CurrentFileName.isEmpty());
        QCOMPARE(w.ed().s.ItemGame, Game::Diablo);
    }

    // The multiplayer switch reaches the lists and the search (only
    // multiplayer games drop a scroll of Resurrect), and the next dialog
    // starts from the rules chosen in this one.
    void multiplayerRulesAreSearchedAndKept()
    {
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        auto* action = w.window->findChild<QAction*>("NewGameItem");
        NextDialog<ui::NewGameItemDialog> answer([](ui::NewGameItemDialog* d) {
            d->findChild<QSpinBox*>("Level")->setValue(10);
            QCOMPARE(d->findChild<QComboBox*>("Base")->findText("Scroll of Resurrect"), -1);
            d->findChild<QComboBox*>("Rules")->setCurrentIndex(1);
            d->findChild<QCheckBox*>("Multiplayer")->setChecked(true);
            choose(d, "Base", "Scroll of Resurrect");
            d->findChild<QPushButton*>("Search")->click();
        });
        action->trigger();
        QCOMPARE(answer.shown(), 1);
        QCOMPARE(w.ed().f.IDName.text(), QStringLiteral("Scroll of Resurrect"));
        const app::RulesChoice kept = app::rememberedRulesChoice(w.ed().settings);
        QCOMPARE(kept, (app::RulesChoice{generate::Engine::Original, false, true}));
        QCOMPARE(app::genuineLines(w.ed(), kept), QStringList{QStringLiteral("Genuine: the game makes exactly this item")});

        ui::NewGameItemDialog again(nullptr, w.ed().settings);
        QCOMPARE(again.findChild<QComboBox*>("Rules")->currentIndex(), 1);
        QVERIFY(again.findChild<QCheckBox*>("Multiplayer")->isChecked());
        QVERIFY(!again.findChild<QCheckBox*>("Shareware")->isChecked());
    }

    // Each list offers only what can occur: a unique empties the affix
    // lists, a shallow level drops the long sword; Cancel stops a search
    // and leaves the dialog open, and closes it when none runs.
    void listsFollowTheChoicesAndCancelStops()
    {
        ui::NewGameItemDialog d;
        d.show();
        auto* base = d.findChild<QComboBox*>("Base");
        auto* level = d.findChild<QSpinBox*>("Level");
        level->setValue(30);
        choose(&d, "Base", "Long Sword");
        choose(&d, "Unique", "Ice Shank");
        QVERIFY(!d.findChild<QComboBox*>("Prefix")->isEnabled());
        QVERIFY(!d.findChild<QComboBox*>("Suffix")->isEnabled());
        level->setValue(3);
        QCOMPARE(base->findText("Long Sword"), -1);
        QVERIFY(base->findText("Short Sword") >= 0);

        level->setValue(30);
        choose(&d, "Base", "Long Sword");
        choose(&d, "Unique", "(any)");
        choose(&d, "Prefix", "King's");
        d.findChild<QCheckBox*>("Best")->setChecked(true);
        d.findChild<QDoubleSpinBox*>("Seconds")->setValue(600);
        d.findChild<QPushButton*>("Search")->click();
        QVERIFY(d.searching());
        QVERIFY(!base->isEnabled());
        d.findChild<QPushButton*>("Cancel")->click();
        QTRY_VERIFY(!d.searching());
        QCOMPARE(d.findChild<QLabel*>("Status")->text(), QStringLiteral("Cancelled."));
        QVERIFY(d.isVisible());
        QVERIFY(base->isEnabled());
        d.findChild<QPushButton*>("Cancel")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // A label's key goes to its widget: no label shows its ampersand, and
    // Alt+R is the rules' alone.
    void everyLabelHasItsKey()
    {
        ui::NewGameItemDialog d;
        d.show();
        QStringList keys;
        for (const QLabel* label : d.findChildren<QLabel*>()) {
            const qsizetype at = label->text().indexOf(QLatin1Char('&'));
            if (at < 0)
                continue;
            QVERIFY2(label->buddy(), qPrintable(label->text()));
            keys << label->text().mid(at + 1, 1).toLower();
        }
        for (const QAbstractButton* button : d.findChildren<QAbstractButton*>())
            if (const qsizetype at = button->text().indexOf(QLatin1Char('&')); at >= 0)
                keys << button->text().mid(at + 1, 1).toLower();
        QCOMPARE(keys.count(QStringLiteral("r")), 1);
    }
};

QTEST_MAIN(TestNewGameItem)
#include "tst_newgameitem.moc"
