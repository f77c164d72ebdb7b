// The widgets and the field model agree: each thing the user does reaches the
// field once, as the field's own event, and every change the program makes
// shows in the widget without echoing back.

#include "UiFixture.h"

#include "ui/AboutBox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Counts one event of one field in place of its handler.
struct EventCount {
    EventCount(Field& field, Event e) { field.on(e, [this] { ++n; }); }
    int n = 0;
};

void pickWithKeyboard(QComboBox* list, int steps)
{
    list->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

} // namespace

class TestWindowBinding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }
    void init()
    {
        m_env->forgetSettings();
        m_w = std::make_unique<WindowFixture>();
        QCOMPARE(m_w->start(), app::StartResult::Shown);
        QVERIFY(m_w->show());
    }
    void cleanup() { m_w.reset(); }

    void typingIsOneChangePerEditAndTheProgramsTextsDoNotEchoBack()
    {
        TextField& field = m_w->ed().f.Key19;
        EventCount changes(field, Event::Change);
        auto* box = m_w->widget<QLineEdit>("Key19");
        field.setText(QString());
        changes.n = 0;

        QTest::keyClicks(box, "123");
        QCOMPARE(changes.n, 3);
        QCOMPARE(field.text(), QString("123"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(changes.n, 4);
        QCOMPARE(field.text(), QString("12"));

        field.setText("77");
        QCOMPARE(changes.n, 5); // the program's own change, once
        QCOMPARE(box->text(), QString("77"));
    }

    void clickPickDropDownAndTickAreEachOneEvent()
    {
        Fields& f = m_w->ed().f;
        f.Tab2.selectPage(0);
        EventCount textClicks(f.IDGold, Event::Click);
        EventCount picks(f.TextColor, Event::Click);
        EventCount drops(f.TextColor, Event::DropDown);
        EventCount ticks(f.Doppel, Event::Click);
        f.Tab1.selectPage(0);

        QTest::mouseClick(m_w->widget<QLineEdit>("IDGold"), Qt::LeftButton);
        QCOMPARE(textClicks.n, 1);
        QTest::mouseClick(m_w->widget<QLineEdit>("IDGold"), Qt::RightButton);
        QCOMPARE(textClicks.n, 1); // only the left button clicks

        auto* list = m_w->widget<QComboBox>("TextColor");
        pickWithKeyboard(list, 1);
        QCOMPARE(picks.n, 1);
        QCOMPARE(f.TextColor.index(), 1);
        QCOMPARE(f.TextColor.text(), QString("Magical"));

        list->showPopup();
        QCOMPARE(drops.n, 1);
        QTRY_VERIFY(list->view()->isVisible());
        // Choosing the entry already chosen is still a pick.
        emit list->activated(1);
        QCOMPARE(picks.n, 2);
        list->hidePopup();

        auto* box = m_w->widget<QCheckBox>("Doppel");
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(ticks.n, 1);
        QCOMPARE(f.Doppel.value(), 1);
        QVERIFY(box->isChecked());
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(ticks.n, 2);
        QCOMPARE(f.Doppel.value(), 0);
        QVERIFY(!box->isChecked());
    }

    // A page's controls are made when it first comes to the front; they then
    // show what the item holds at that moment.
    void aPageIsMadeWhenItIsFirstShown()
    {
        WindowFixture w;
        QCOMPARE(w.start(w.example("King's Long Sword of the Fox.hif", "fox.hif")), app::StartResult::Shown);
        QVERIFY(w.show());
        QVERIFY(w.window->findChild<QLineEdit*>("UIDName")->isVisible()); // a page in front
        QVERIFY(!w.window->findChild<QWidget*>("SuffixList"));
        QVERIFY(!w.window->findChild<QWidget*>("SuffixLabel"));

        auto* bar = w.widget<QWidget>("Tab2")->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        auto* suffixes = w.window->findChild<QComboBox*>("SuffixList");
        QVERIFY(suffixes && suffixes->isVisible());
        QVERIFY(w.window->findChild<QLabel*>("SuffixLabel")->isVisible());
        QCOMPARE(suffixes->currentText(), w.ed().f.SuffixList.text());
        QCOMPARE(suffixes->currentText(), QString("31 - +Hit Points"));
        QCOMPARE(disagreements(*w.window), QStringList());
    }

    // The Hellfire page is reached by its tab; its boxes and the armour
    // piercing amount reach the item, and what the program sets shows.
    void theKeptPowersOnScreen()
    {
        Fields& f = m_w->ed().f;
        auto* bar = m_w->widget<QWidget>("Tab4")->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
        QCOMPARE(f.Tab4.page(), 5);
        auto* peril = m_w->widget<QCheckBox>("Peril");
        QVERIFY(peril->isVisible());
        QTest::mouseClick(peril, Qt::LeftButton);
        QCOMPARE(f.Peril.value(), 1);

        f.Tab5.selectPage(2);
        auto* piercing = m_w->widget<QLineEdit>("TargetAC");
        QVERIFY(piercing->isVisible());
        f.TargetAC.setText(QString());
        QTest::keyClicks(piercing, "-12");
        QCOMPARE(f.TargetAC.text(), QString("-12"));

        f.UndeadAC.setValue(1);
        QVERIFY(m_w->widget<QCheckBox>("UndeadAC")->isChecked());
    }

    // The real handlers: a list and its code field keep in step on screen.
    void aListAndItsCodeFieldKeepInStep()
    {
        Fields& f = m_w->ed().f;
        f.Tab2.selectPage(1);
        auto* list = m_w->widget<QComboBox>("ItemClassList");
        auto* code = m_w->widget<QLineEdit>("ItemClass");

        pickWithKeyboard(list, 3);
        QCOMPARE(f.ItemClass.text(), QString("3"));
        QCOMPARE(code->text(), QString("3"));

        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, "12");
        QCOMPARE(f.ItemClassList.index(), 12);
        QCOMPARE(list->currentIndex(), 12);
        QCOMPARE(disagreements(*m_w->window), QStringList());
    }

    // Clicking into another field checks the one left behind.
    void aClickRepairsTheFieldLeftBehind()
    {
        Fields& f = m_w->ed().f;
        auto* gold = m_w->widget<QLineEdit>("UnIDGold");
        gold->setFocus();
        gold->selectAll();
        QTest::keyClicks(gold, "12x");
        QCOMPARE(f.UnIDGold.text(), QString("12x"));
        QTest::mouseClick(m_w->widget<QLineEdit>("UIDName"), Qt::LeftButton);
        QVERIFY(f.UnIDGold.text() != QString("12x"));
        QCOMPARE(gold->text(), f.UnIDGold.text());
    }

    void lockedFieldsAreReadOnlyAndGrey()
    {
        Fields& f = m_w->ed().f;
        f.Tab5.selectPage(3);
        auto* dur = m_w->widget<QLineEdit>("CurrentDur");
        const QPalette app = QApplication::palette();
        QTest::mouseClick(m_w->widget<QCheckBox>("Indest"), Qt::LeftButton);
        QVERIFY(f.CurrentDur.locked());
        QVERIFY(dur->isReadOnly());
        QCOMPARE(dur->text(), QString("255"));
        QCOMPARE(dur->palette().color(QPalette::Base), app.color(QPalette::Button));
        QTest::keyClicks(dur, "1");
        QCOMPARE(f.CurrentDur.text(), QString("255"));

        QTest::mouseClick(m_w->widget<QCheckBox>("Indest"), Qt::LeftButton);
        QVERIFY(!dur->isReadOnly());
        QCOMPARE(dur->palette().color(QPalette::Base), app.color(QPalette::Base));
        QCOMPARE(disagreements(*m_w->window), QStringList());
    }

    // A name longer than the typing limit, as a file may hold, is shown and
    // kept whole; typing cannot make it longer, deleting still works.
    void aLongerTextFromTheProgramIsKeptWhole()
    {
        TextField& name = m_w->ed().f.UIDName;
        auto* box = m_w->widget<QLineEdit>("UIDName");
        const QString longName(63, QLatin1Char('n'));
        name.setText(longName);
        QCOMPARE(box->text(), longName);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "x");
        QCOMPARE(name.text(), longName);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(name.text(), QString(62, QLatin1Char('n')));
        QCOMPARE(box->text(), name.text());
    }

    // Inside a text box Ctrl+A selects all and Ctrl+X cuts, also in a locked
    // one; elsewhere they are Save Item As and Exit.
    void ctrlAAndCtrlXInsideAndOutsideTextBoxes()
    {
        Fields& f = m_w->ed().f;
        auto* name = m_w->widget<QLineEdit>("UIDName");
        name->setFocus();
        NextDialog<QFileDialog> anyDialog([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(name->selectedText(), f.UIDName.text());
        const QString cut = f.UIDName.text();
        QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.UIDName.text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), cut);

        f.Tab5.selectPage(3);
        f.Indest.setValue(1);
        auto* locked = m_w->widget<QLineEdit>("MaxDur");
        locked->setFocus();
        QTest::keyClick(locked, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(m_w->window->isVisible());
        QCOMPARE(anyDialog.shown(), 0);

        auto* list = m_w->widget<QComboBox>("Graphic");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(anyDialog.shown(), 1);
        QCOMPARE(m_w->ed().s.CurrentFileType, std::int16_t(3)); // Save As ran, offering a new item the Diablo format
        QVERIFY(m_w->show()); // the desktop activates the window again after a dialog
        NextDialog<QMessageBox> discard([](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); });
        QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(discard.shown(), 1); // the name was cut
        QVERIFY(!m_w->window->isVisible());
        QVERIFY(QFile::exists(m_env->settingsFile()));
    }

    void menusByShortcutAndByAccessKey()
    {
        Editor& ed = m_w->ed();
        const QString fresh = ed.f.UIDName.text();
        ed.f.UIDName.setText("changed");
        NextDialog<QMessageBox> discard([](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); });
        QTest::keyClick(m_w->window.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ed.f.UIDName.text(), fresh);
        QVERIFY(QTest::qWaitForWindowActive(m_w->window.get())); // back from the question

        ed.f.UIDName.setText("changed again");
        NextDialog<QMessageBox> discardAgain([](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); });
        QTest::keyClick(m_w->window.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_N);
        QCOMPARE(ed.f.UIDName.text(), fresh);
        QCOMPARE(discard.shown() + discardAgain.shown(), 2);
        QVERIFY(QTest::qWaitForWindowActive(m_w->window.get()));

        NextDialog<QFileDialog> open([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(m_w->window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(open.shown(), 1);
        QVERIFY(m_w->show());

        QTest::keyClick(m_w->window.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
        QVERIFY(m_w->window->aboutBox());
        QTRY_VERIFY(m_w->window->aboutBox()->isVisible());
    }

private:
    std::unique_ptr<UiEnvironment> m_env;
    std::unique_ptr<WindowFixture> m_w;
};

QTEST_MAIN(TestWindowBinding)
#include "tst_windowbinding.moc"
