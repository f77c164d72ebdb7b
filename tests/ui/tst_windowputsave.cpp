// File > Put Item into Saved Game through the real dialogs: the menu entry,
// the file dialog, the save's window waiting with the places the editor's
// item fits lit, the question before writing that names the backup, the
// item in the save afterwards, and what the window says when the save takes
// no item or the game would remake it.

#include "UiFixture.h"
#include "itemfile/Reader.h"
#include "saves/SaveEditor.h"
#include "support/OpenedSave.h"
#include "support/SinglePlayerSave.h"
#include "ui/EditorItem.h"
#include "ui/SaveSheetView.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Answers the next message box with `button` and keeps what it said.
struct Answering {
    explicit Answering(QMessageBox::StandardButton button)
        : next([this, button](QMessageBox* box) {
              seen.record(box);
              box->button(button)->click();
          })
    {
    }
    MessageSeen seen;
    NextDialog<QMessageBox> next;
};

} // namespace

class TestWindowPutSave : public QObject {
    Q_OBJECT

    std::unique_ptr<UiEnvironment> m_env;

    // The window started with the example short sword (1 x 3) in the editor.
    bool startWithSword(WindowFixture& w)
    {
        m_env->forgetSettings();
        if (w.start() != app::StartResult::Shown)
            return false;
        itemfile::Load_ItemFile(w.ed(), w.example("Short Sword.itm", "sword.itm"));
        return true;
    }

    ui::SaveWindow* putFromTheMenu(WindowFixture& w, const QString& save)
    {
        NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, save); });
        w.window->findChild<QAction*>("PutSaved")->trigger();
        const auto found = [&]() -> ui::SaveWindow* {
            for (ui::SaveWindow* s : w.window->saveWindows()->windows())
                if (s->path() == save)
                    return s;
            return nullptr;
        };
        return QTest::qWaitFor([&] { return found() != nullptr; }) ? found() : nullptr;
    }

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }

    void putTheItemIntoASave()
    {
        WindowFixture w;
        QVERIFY(startWithSword(w));
        const QString save = w.path("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QByteArray before = readAll(save);
        QCOMPARE(w.window->findChild<QAction*>("PutSaved")->text(), QStringLiteral("&Put Item into Saved Game..."));

        ui::SaveWindow* window = putFromTheMenu(w, save);
        QVERIFY(window);
        QVERIFY(window->waitsToPut());
        // Lit: every cell of a free three-high column, none under an item;
        // no body or belt slot takes a second sword.
        const saveview::LitPlaces* lit = window->sheetView()->lit();
        QVERIFY(lit);
        QVERIFY(lit->cells.isTaken(4, 0) && lit->cells.isTaken(4, 2) && lit->cells.isTaken(9, 3));
        QVERIFY(!lit->cells.isTaken(0, 0) && !lit->cells.isTaken(3, 2));
        QVERIFY(lit->slotsLit.empty());
        auto* put = window->findChild<QPushButton*>("PutEditorItem");
        QTRY_VERIFY(put->hasFocus());

        const QString question = QStringLiteral(
            "Put Short Sword into single_0.sv at inventory@4,0?\n\n%1\n\n"
            "Close the game before you go on. In the game, use Load Game: New Game makes the hero's items anew.");
        {
            Answering no(QMessageBox::No);
            QTest::keyClick(put, Qt::Key_Return);
            QCOMPARE(no.next.shown(), 1);
            QCOMPARE(no.seen.text, question.arg(QStringLiteral("The save is kept as it is now in %1.bak first.").arg(save)));
        }
        QCOMPARE(readAll(save), before);
        QVERIFY(!QFile::exists(save + ".bak"));
        QVERIFY(window->waitsToPut());

        {
            Answering yes(QMessageBox::Yes);
            QTest::keyClick(put, Qt::Key_Return);
            QCOMPARE(yes.next.shown(), 1);
        }
        const saves::SaveContents contents = contentsOf(save);
        const saves::SavedItem* sword = saves::findSlot(contents, "inventory/3");
        QVERIFY(sword);
        QCOMPARE(saves::shownName(sword->record), QStringLiteral("Short Sword"));
        QCOMPARE(sword->cells, std::optional(saves::CellRect{4, 0, 1, 3}));
        const QString status = window->findChild<QLabel*>("Status")->text();
        QVERIFY2(status.contains(QLatin1String("kept as single_0.sv.bak")), qPrintable(status));
        // Put, the window waits no more.
        QVERIFY(!window->waitsToPut());
        QVERIFY(!window->sheetView()->lit());

        // The next put keeps the backup made before the first.
        {
            Answering yes(QMessageBox::Yes);
            put->click();
            QCOMPARE(yes.next.shown(), 1);
            QVERIFY2(yes.seen.text.contains(QStringLiteral("before this window's first change is kept in %1.bak.").arg(save)),
                     qPrintable(yes.seen.text));
        }
        QVERIFY(saves::findSlot(contentsOf(save), "inventory/4"));
        QVERIFY(!QFile::exists(save + ".bak.001"));
    }

    // A shareware save takes no item the shareware version lacks: its window
    // says so at once, naming it, lights nothing, and the button gives the
    // reason and writes nothing.
    void aSaveThatTakesNoSuchItem()
    {
        WindowFixture w;
        QVERIFY(startWithSword(w));
        const QString plate = w.path("plate.itm");
        QVERIFY(SinglePlayerSave::writeBytes(plate, RecordBuilder()
                                                        .int32(8, 9)
                                                        .text(61, "Full Plate Mail")
                                                        .byte(189, 3)
                                                        .byte(190, 2)
                                                        .int32(192, 151)
                                                        .int32(360, 70)
                                                        .itm()));
        QVERIFY(itemfile::Load_ItemFile(w.ed(), plate));
        SinglePlayerSave shareware;
        shareware.shareware = true;
        const QString spawn = w.path("spawn_0.sv");
        QVERIFY(shareware.writeTo(spawn));
        const QByteArray before = readAll(spawn);

        ui::SaveWindow* window = putFromTheMenu(w, spawn);
        QVERIFY(window);
        QVERIFY(!window->sheetView()->lit());
        const QString status = window->findChild<QLabel*>("Status")->text();
        QCOMPARE(status, QStringLiteral("The editor's item has no place in this save: the shareware game has no Full Plate Mail"));
        {
            Answering ok(QMessageBox::Ok);
            window->findChild<QPushButton*>("PutEditorItem")->click();
            QCOMPARE(ok.next.shown(), 1);
            QCOMPARE(ok.seen.icon, QMessageBox::Warning);
            QVERIFY2(ok.seen.text.contains(QLatin1String("the shareware game has no Full Plate Mail")), qPrintable(ok.seen.text));
        }
        QCOMPARE(readAll(spawn), before);

        // Dragged over it, the item lights no place, free or not, and the
        // status line says why; dropped, it says that nothing changed.
        QTest::keyClick(window, Qt::Key_Escape);
        ui::SaveSheetView* sheet = window->sheetView();
        auto* line = window->findChild<QLabel*>("Status");
        std::unique_ptr<QMimeData> data(ui::editorItemMime());
        const QPoint free = saveview::SheetGeometry::forHero().cellsRect(saves::Area::Inventory, {9, 0, 1, 3}).center();
        QDragEnterEvent enter(free, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &enter);
        QDragMoveEvent move(free, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &move);
        QVERIFY(sheet->lit() && sheet->lit()->none());
        QCOMPARE(int(sheet->target().kind), int(saveview::Drop::Kind::Nothing));
        QVERIFY2(line->text().startsWith(QLatin1String("No place here takes the item: the shareware game has no Full Plate Mail")),
                 qPrintable(line->text()));
        QDropEvent drop(free, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &drop);
        QVERIFY2(line->text().startsWith(QLatin1String("Nothing was changed: the shareware game has no Full Plate Mail")),
                 qPrintable(line->text()));
        QCOMPARE(readAll(spawn), before);
    }

    // A save of the original games keeps no whole records: the window tells
    // that New Game would make the edited sword another item.
    void warnsOfTheRemadeCopy()
    {
        WindowFixture w;
        QVERIFY(startWithSword(w));
        auto* damage = w.widget<QLineEdit>("MinDamage");
        damage->setFocus();
        QTest::keyClicks(damage, "7"); // more than the game gives a short sword
        SinglePlayerSave original;
        original.port = false;
        const QString save = w.path("single_0.sv");
        QVERIFY(original.writeTo(save));
        ui::SaveWindow* window = putFromTheMenu(w, save);
        QVERIFY(window);
        {
            Answering yes(QMessageBox::Yes);
            window->putEditorItem();
            QCOMPARE(yes.next.shown(), 1);
        }
        QVERIFY(saves::findSlot(contentsOf(save), "inventory/3"));
        const QString status = window->findChild<QLabel*>("Status")->text();
        QVERIFY2(status.contains(QLatin1String("New Game remakes the item from the hero file's packed copy as another item (")),
                 qPrintable(status));
    }
};

QTEST_MAIN(TestWindowPutSave)
#include "tst_windowputsave.moc"
