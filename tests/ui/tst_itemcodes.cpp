// Item codes through the window and the desktop's clipboard: Edit > Copy
// Item Code, Paste Item Code and Copy Description by their keys, and a
// saved game's window that copies its items' codes and takes a code pasted
// onto it.

#include "UiFixture.h"
#include "itemcode/ItemCode.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordCodec.h"
#include "saves/SavedGame.h"
#include "support/OpenedSave.h"
#include "support/SinglePlayerSave.h"
#include "ui/SaveSheetView.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

#include <QClipboard>
#include <QGuiApplication>

#include <list>

using namespace vandrel;
using namespace vandrel::test;

namespace {

const QString Damaged = QStringLiteral("Error: the item code is damaged: a character is wrong, missing or out of place");

// Answers the next message boxes, one button each in turn, and keeps their
// texts.
struct Answering {
    explicit Answering(std::initializer_list<QMessageBox::StandardButton> buttons) : m_buttons(buttons) { expect(); }
    int answered() const { return int(texts.size()); }
    QStringList texts;

private:
    void expect()
    {
        m_next.emplace_back([this](QMessageBox* box) {
            texts << box->text();
            const auto button = m_buttons[std::size_t(answered() - 1)];
            if (std::size_t(answered()) < m_buttons.size())
                expect();
            box->button(button)->click();
        });
    }
    std::vector<QMessageBox::StandardButton> m_buttons;
    std::list<NextDialog<QMessageBox>> m_next;
};

QString clipboard() { return QGuiApplication::clipboard()->text(); }
void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

itemcode::Item decoded(const QString& code)
{
    const auto d = itemcode::decode(code);
    if (const QString* why = std::get_if<QString>(&d))
        qFatal("%s: %s", qPrintable(code), qPrintable(*why));
    return std::get<itemcode::Decoded>(d).item;
}

QString codeOf(const itemcode::Item& item) { return std::get<itemcode::Code>(itemcode::encode(item)).text; }

// A key pressed in a window, which has the keyboard again once a message box
// before has closed, as the desktop gives it back.
void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qFatal("the window does not become active");
    QTest::keyClick(w, key, modifiers);
}

const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

class TestItemCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<UiEnvironment> m_env;

    // The window on screen with an example in the editor, read from the
    // program folder under `as`.
    bool startWith(WindowFixture& w, const QString& example, const QString& as)
    {
        m_env->forgetSettings();
        if (w.start() != app::StartResult::Shown || !w.show())
            return false;
        return itemfile::Load_ItemFile(w.ed(), w.example(example, as));
    }

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }

    // Ctrl+Shift+C puts the editor's item on the clipboard; Ctrl+Shift+V
    // opens the code there as a new, unsaved item, byte for byte, after the
    // question that keeps an edit.  A damaged code, or none, is told before
    // any question, and the item in hand stays.
    void copyAndPasteByTheKeys()
    {
        WindowFixture w;
        QVERIFY(startWith(w, "King's Long Sword of the Fox.hif", "sword.hif"));
        const QString file = w.path("sword.hif");
        const QByteArray record = readAll(file).mid(28);
        press(w.window.get(), Qt::Key_C, CtrlShift);
        const QString code = clipboard();
        QCOMPARE(decoded(code), (itemcode::Item{Game::Hellfire, record}));

        auto* damage = w.widget<QLineEdit>("MinDamage");
        damage->setFocus();
        QTest::keyClicks(damage, "7");
        const QString edited = QStringLiteral("Vandrel - [%1] *").arg(file);
        QCOMPARE(w.window->windowTitle(), edited);
        {
            Answering cancel({QMessageBox::Cancel});
            press(w.window.get(), Qt::Key_V, CtrlShift);
            QCOMPARE(cancel.texts, QStringList{"Save changes to sword.hif?"});
        }
        QCOMPARE(w.window->windowTitle(), edited);
        {
            Answering discard({QMessageBox::Discard});
            press(w.window.get(), Qt::Key_V, CtrlShift);
            QCOMPARE(discard.answered(), 1);
        }
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Vandrel *"));
        QCOMPARE(w.ed().s.CurrentFileName, QString());
        QCOMPARE(std::get<QByteArray>(itemfile::encodeRecord(w.ed(), true)), record);
        QVERIFY(disagreements(*w.window).isEmpty());

        QString damaged = code;
        damaged[20] = damaged[20] == 'Q' ? 'R' : 'Q';
        // The box names the code under the reason, as it names a file.
        for (const auto& [text, says] : {std::pair{damaged, Damaged + "\n\n" + damaged},
                                        std::pair{QStringLiteral("no code here"),
                                                  QStringLiteral("The clipboard holds no item code: a code starts with vandrel:")}}) {
            setClipboard(text);
            Answering ok({QMessageBox::Ok});
            press(w.window.get(), Qt::Key_V, CtrlShift);
            QCOMPARE(ok.texts, QStringList{says});
        }
        QCOMPARE(std::get<QByteArray>(itemfile::encodeRecord(w.ed(), true)), record);
    }

    // Copy Description: the game's box as plain text, ready for a post,
    // with the code on its last line.
    void copyDescription()
    {
        WindowFixture w;
        QVERIFY(startWith(w, "King's Long Sword of the Fox.hif", "sword.hif"));
        auto* copy = w.window->findChild<QAction*>("CopyDescription");
        QCOMPARE(copy->text(), QStringLiteral("Copy &Description"));
        copy->trigger();
        const QStringList lines = clipboard().split('\n');
        QCOMPARE(lines.mid(0, 5), (QStringList{"King's Long Sword of the Fox", "damage: 2-10  Dur: 40/40", "to hit: +30%, +160% damage",
                                               "Hit Points : +12", "Required: 30 Str 30 Dex"}));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[6], QString());
        QCOMPARE(decoded(lines[5]), (itemcode::Item{Game::Hellfire, readAll(w.path("sword.hif")).mid(28)}));

        // The whole post pasted back: its code counts.
        w.ed().f.MinDamage.setText("9");
        {
            Answering discard({QMessageBox::Discard});
            w.window->findChild<QAction*>("PasteCode")->trigger();
            QCOMPARE(discard.answered(), 1);
        }
        QCOMPARE(w.ed().f.MinDamage.text(), QStringLiteral("2"));
    }

    // A saved game's window: Ctrl+Shift+C copies the selected item's code,
    // the save's own bytes; a code pasted onto the window (Ctrl+V) opens its
    // item in the editor and puts it in after the usual question, as the
    // code's own record.
    void aSavedGamesWindow()
    {
        WindowFixture w;
        QVERIFY(startWith(w, "Potion of Healing.die", "potion.die"));
        const QString save = w.path("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        ui::SaveWindow* window = w.window->saveWindows()->open(save);
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));

        window->sheetView()->select(saveview::Spot::body(saves::Head));
        press(window, Qt::Key_C, CtrlShift);
        const QByteArray helm = saves::findSlot(contentsOf(save), "body/head")->record;
        QCOMPARE(decoded(clipboard()), (itemcode::Item{Game::Diablo, helm}));

        const QByteArray sword = readAll(QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm")).mid(32);
        setClipboard(QStringLiteral("Look: ") + codeOf({Game::Diablo, sword}));
        const QByteArray before = readAll(save);
        {
            Answering no({QMessageBox::No});
            press(window, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(no.answered(), 1);
            QVERIFY2(no.texts[0].startsWith("Put Short Sword into single_0.sv at inventory@4,0?"), qPrintable(no.texts[0]));
        }
        QCOMPARE(readAll(save), before);
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Vandrel *"));
        {
            // The editor's new item now has changes: the paste asks about them too.
            Answering discardThenYes({QMessageBox::Discard, QMessageBox::Yes});
            press(window, Qt::Key_V, CtrlShift);
            QCOMPARE(discardThenYes.answered(), 2);
            QCOMPARE(discardThenYes.texts[0], QStringLiteral("Save changes to the new item?"));
        }
        QCOMPARE(saves::findSlot(contentsOf(save), "inventory/3")->record, sword);

        setClipboard(QStringLiteral("vandrel:AAAA"));
        {
            Answering ok({QMessageBox::Ok});
            press(window, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(ok.texts, QStringList{Damaged + "\n\nvandrel:AAAA"});
        }
    }
};

QTEST_MAIN(TestItemCodes)
#include "tst_itemcodes.moc"
