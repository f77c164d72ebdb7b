/*
 * Drives the description window and the picture's tooltip box through a real editor window, and
 * checks them by reading back the texts of labels found by object name. Each test builds its own
 * WindowFixture, fills the editor from an example, a save or by setting fields, and then changes
 * fields or clicks the description's own switches. Field edits show up only once events have been
 * handled, so those checks wait with QTRY_COMPARE, while the effect of a click on a switch is read
 * at once. Tests share one environment, whose settings are forgotten before each of them.
 */
#include "UiFixture.h"

#include "app/SavedItem.h"
#include "support/PackedHero.h"
#include "support/SaveArchive.h"
#include "ui/ItemDescription.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

using namespace vandrel;
using namespace vandrel::test;

namespace {

const QString Sword = QStringLiteral("King's Long Sword of the Fox.hif");

// The texts of a box's labels of one kind, top to bottom.
QStringList labels(const QWidget* in, const QString& name)
{
    // isVisibleTo(in) asks whether a label would show if `in` were shown, so labels hidden on
    // their own account are skipped even when the window itself is not on screen. The search is
    // recursive: given the whole window it mixes the lines of the item box and the unique box, so
    // a test that needs them apart passes one box.
    QStringList out;
    for (const QLabel* l : in->findChildren<QLabel*>(name))
        if (l->isVisibleTo(in))
            out << l->text();
    return out;
}

} // namespace

class TestItemDescription : public QObject {
    Q_OBJECT

    UiEnvironment env;

private slots:
    // Runs before each test function, not between two windows of one test, so a test can still
    // check that a setting survives from one window to the next.
    void init() { env.forgetSettings(); }

    void viewMenuOpensTheWindowWhichFollowsEveryEdit()
    {
        // Set before any window exists, so that a font warning given while the windows are built
        // fails the test too.
        QTest::failOnWarning(QRegularExpression("QFont"));
        WindowFixture w;
        QCOMPARE(w.start(w.example(Sword, "sword.hif")), app::StartResult::Shown);
        QVERIFY(w.show());
        QStringList titles;
        for (QAction* a : w.window->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Options", "&Help"}));

        QTest::keyClick(w.window.get(), Qt::Key_D, Qt::ControlModifier);
        auto* win = w.window->itemDescription()->window();
        QVERIFY(win && win->isVisible());
        // Not modal, or the typing into the editor further down would be blocked while the
        // description is open.
        QVERIFY(!win->isModal());
        QCOMPARE(labels(win, "BoxName"), QStringList{"King's Long Sword of the Fox"});
        // The bonus is read from the editor's field and turned into a number first, so that
        // leading zeros or blanks in the field do not matter to the comparison.
        QCOMPARE(labels(win, "BoxLine"), QStringList({"damage: 2-10  Dur: 40/40", "to hit: +30%, +160% damage",
                                                      "Hit Points : +" + QString::number(w.ed().f.HitPointBonus.text().toInt()),
                                                      "Required: 30 Str 30 Dex"}));
        QVERIFY(win->findChild<QRadioButton*>("GameHellfire")->isChecked());

        // Typing into a field shows at once, once the keystroke is handled.
        auto* minDamage = w.widget<QLineEdit>("MinDamage");
        // Without the selection the typed 10 would be added to the 2 already there instead of
        // replacing it.
        minDamage->selectAll();
        QTest::keyClicks(minDamage, "10");
        // Minimum and maximum are now both 10. Hellfire's box then prints the single number, where
        // Diablo's, checked below, prints 10-10.
        QTRY_COMPARE(labels(win, "BoxLine").value(0), QStringLiteral("damage: 10  Dur: 40/40"));
        // Below the boxes: whether the game makes this item, and what differs.
        const QLabel* genuine = win->findChild<QLabel*>("Genuine");
        QVERIFY(genuine->text().startsWith("Edited\n"));
        QVERIFY2(genuine->text().contains("Min Damage: the game makes 2, this item has 10"), qPrintable(genuine->text()));
        QVERIFY(win->findChild<QRadioButton*>("RulesPort")->isChecked());
        QTest::mouseClick(win->findChild<QRadioButton*>("RulesOriginal"), Qt::LeftButton);
        QVERIFY(genuine->text().contains("Min Damage: the game makes 2, this item has 10"));

        // The switch sets the item's game; Diablo prints the range.
        QTest::mouseClick(win->findChild<QRadioButton*>("GameDiablo"), Qt::LeftButton);
        // The click has to change the editor's own state, not just the way the description is
        // drawn.
        QCOMPARE(w.ed().s.ItemGame, Game::Diablo);
        QCOMPARE(labels(win, "BoxLine").value(0), QStringLiteral("damage: 10-10  Dur: 40/40"));

        // A fifth line is struck through, with a note that the game drops it.
        w.ed().f.MagicType.setText("23");
        w.ed().f.MaxCharges.setText("9");
        // The two fields add a line to the four shown before, which pushes the requirements to
        // fifth place: they leave the BoxLine labels and turn up as BoxDropped.
        QTRY_COMPARE(labels(win, "BoxDropped"), QStringList{"Required: 30 Str 30 Dex"});
        QVERIFY(win->findChild<QLabel*>("BoxDropped")->font().strikeOut());
        QCOMPARE(labels(win, "BoxDroppedNote").size(), 1);
        // QFontInfo gives the size in pixels however the font was set; QFont::pixelSize() would
        // return -1 for a font sized in points.
        QVERIFY(QFontInfo(win->findChild<QLabel*>("BoxDroppedNote")->font()).pixelSize()
                < QFontInfo(win->findChild<QLabel*>("BoxDropped")->font()).pixelSize());
        QVERIFY(!win->findChild<QWidget*>("UniqueBox")->isVisible());

        // It closes with the editor.
        NextDialog<QMessageBox> discard([](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); });
        // The edits are unsaved, so close() asks and does not return until it is answered; the
        // answer must be waiting before the call. `win` is read afterwards, so closing may hide
        // the description but not delete it.
        w.window->close();
        QCOMPARE(discard.shown(), 1);
        QVERIFY(!win->isVisible());
    }

    // The rules chosen outlive the program.  An item from a saved game is
    // shown, and compared, under the save's own shareware and multiplayer
    // rules, which leave the choice kept as it was.
    void rulesChoiceIsKeptAndASaveShowsItsOwn()
    {
        {
            // The inner scope destroys this editor before the next one starts, so the second can
            // know the choice only from the stored settings.
            WindowFixture w;
            QCOMPARE(w.start(w.example(Sword, "sword.hif")), app::StartResult::Shown);
            w.window->itemDescription()->showWindow();
            auto* win = w.window->itemDescription()->window();
            win->findChild<QRadioButton*>("RulesOriginal")->click();
            win->findChild<QCheckBox*>("RulesShareware")->click();
        }
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        // A book of Heal Other, which only multiplayer rules make.
        const QString save = w.path("multi_0.sv");
        const QByteArray book = packedItem(15, 0x128, 109);
        QVERIFY(writeSave(save, {{"hero", PackedHeroBuilder().belt(1, book).bytes(), saves::MultiPlayerPassword}}));
        QVERIFY(app::Load_SavedItem(w.ed(), app::SaveReference{save, "belt/1"}));
        w.window->itemDescription()->showWindow();
        auto* win = w.window->itemDescription()->window();
        auto* shareware = win->findChild<QCheckBox*>("RulesShareware");
        // Shareware was chosen above and multiplayer was not, yet both boxes show the opposite, as
        // the save dictates, and are disabled so the player can't change them.
        auto* multiplayer = win->findChild<QCheckBox*>("RulesMultiplayer");
        QVERIFY(win->findChild<QRadioButton*>("RulesOriginal")->isChecked());
        QVERIFY(!shareware->isChecked() && !shareware->isEnabled());
        QVERIFY(multiplayer->isChecked() && !multiplayer->isEnabled());
        QCOMPARE(win->findChild<QLabel*>("Genuine")->text(), QStringLiteral("Genuine: the game makes exactly this item"));

        // Once the item no longer comes from the save, the choice holds
        // again, unchanged.
        w.ed().s.CurrentFileName = w.path("book.itm");
        // The file name is assigned straight to the editor's state, so the window is told to read
        // it again before the checks, which do not wait.
        win->refresh();
        QVERIFY(shareware->isChecked() && shareware->isEnabled());
        QVERIFY(!multiplayer->isChecked() && multiplayer->isEnabled());
    }

    // The description opens beside the editor, not over it; the editor's
    // shortcuts work in it; after a dialog the editor has the keyboard.
    void opensBesideTheEditorAndTakesItsShortcuts()
    {
        WindowFixture w;
        QCOMPARE(w.start(w.example(Sword, "sword.hif")), app::StartResult::Shown);
        QVERIFY(w.show());
        QTest::keyClick(w.window.get(), Qt::Key_D, Qt::ControlModifier);
        auto* win = w.window->itemDescription()->window();
        QVERIFY(QTest::qWaitForWindowExposed(win));
        // The frames are compared, title bars and borders included, and only after the window is
        // exposed, when it has been placed.
        QVERIFY(!win->frameGeometry().intersects(w.window->frameGeometry()));

        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        NextDialog<QFileDialog> open([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(win, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(open.shown(), 1);
        // The key was pressed in the description, but the keyboard goes to the editor once the
        // dialog closes.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    }

    void uniqueSideBoxAndStaleLines()
    {
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        QVERIFY(w.show());
        Fields& f = w.ed().f;
        f.ItemCodeList.setIndex(1);
        f.TextColor.setIndex(2);
        f.Identified.setValue(1);
        f.IDName.setText("The Butcher's Cleaver");
        f.ShowStatsUnique.setText("0");
        f.StrenghtBonus.setText("10");
        w.window->itemDescription()->viewAction()->trigger();
        auto* win = w.window->itemDescription()->window();
        QVERIFY(win->findChild<QWidget*>("UniqueBox")->isVisible());
        QCOMPARE(labels(win, "BoxTitle"), QStringList{"The Butcher's Cleaver"});
        // Only the strength bonus was set to a value here; the other two lines come from the
        // unique item's text all the same.
        QCOMPARE(labels(win->findChild<QWidget*>("UniqueBox"), "BoxLine"),
                 QStringList({"+10 to strength", "unusual item damage", "altered durability"}));

        // A line the game writes no text for repeats the one above, greyed, and says why.
        f.Prefix.setText("58");
        QTRY_COMPARE(labels(win->findChild<QWidget*>("ItemBox"), "BoxLine").value(1), labels(win->findChild<QWidget*>("ItemBox"), "BoxLine").value(0));
        // Looked up after the wait, as an edit may replace the labels. Unlike labels(), this
        // counts hidden ones too, so index 1 is the second line only while no hidden BoxLine comes
        // before it.
        const QLabel* stale = win->findChild<QWidget*>("ItemBox")->findChildren<QLabel*>("BoxLine").value(1);
        QVERIFY(stale->toolTip().contains("repeats"));
    }

    void pictureToolTipShowsTheGamesBox()
    {
        WindowFixture w;
        QCOMPARE(w.start(w.example(Sword, "sword.hif")), app::StartResult::Shown);
        QVERIFY(w.show());
        auto* picture = w.widget<QWidget>("GraphicImage");
        // Sent directly, so the test need not wait for the hover delay. The description window is
        // never opened here: the tooltip box has to work without it.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), picture->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(picture, &help);
        QWidget* tip = w.window->itemDescription()->toolTipBox();
        QVERIFY(tip->isVisible());
        QCOMPARE(labels(tip, "BoxName"), QStringList{"King's Long Sword of the Fox"});
        QCOMPARE(labels(tip, "BoxLine").size(), 4);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(picture, &leave);
        QVERIFY(!tip->isVisible());
    }
};

QTEST_MAIN(TestItemDescription)
#include "tst_itemdescription.moc"
