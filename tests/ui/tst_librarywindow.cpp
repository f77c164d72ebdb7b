// The library's window under the offscreen platform: typing a query filters
// the list as the player types, a malformed one said in place; an item
// dragged from a save's window into the vault and back again, the save's
// bytes and the vault checked after each move.

#include "UiFixture.h"
#include "saves/SaveEditor.h"
#include "saveview/SheetGeometry.h"
#include "support/RecordBuilder.h"
#include "support/SinglePlayerSave.h"
#include "ui/LibraryModel.h"
#include "ui/LibraryWindow.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"
#include "app/VaultItem.h"
#include "vault/Moves.h"
#include "vault/SaveItems.h"
#include "vault/Vault.h"

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QToolButton>
#include <QMimeData>
#include <QHeaderView>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Plays a drag by sending its three events directly, since a real QDrag would run its own event
// loop. `at` is in the target's coordinates. The function owns `data` and deletes it as soon as
// the drop returns, so a target that acts later must have taken what it needs by then.
void dragAndDrop(QWidget* target, QMimeData* data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    delete data;
}

// The places of the listed items in the model's row order, such as "single_0.sv:belt/0" for a
// save's item or "vault:1" for a stored one.
QStringList wheres(const ui::LibraryModel* model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->itemAt(row).where;
    return list;
}

// Opens the vault anew at each call, so a test sees what is stored and not what a window believes.
// A failed open or search makes std::get throw, which ends the test instead of passing for an
// empty vault.
std::vector<vault::StoredItem> vaultItems(const QString& path)
{
    auto v = vault::Vault::open(path, vault::Vault::Access::Read);
    auto found = std::get<vault::Vault>(v).search({});
    return std::get<std::vector<vault::StoredItem>>(found);
}

// Reads the save from disk again at each call, for the same reason as vaultItems().
QStringList slotsOf(const QString& save)
{
    auto opened = saves::EditableSave::open(save);
    QStringList list;
    for (const saves::SavedItem& item : std::get<saves::EditableSave>(opened).contents().items)
        list << item.slot;
    return list;
}

saves::Safety noGame()
{
    saves::Safety safety;
    safety.runningGame = [] { return std::optional<QString>(); };
    return safety;
}

// Answers every message box while it lives: Yes to a question, OK to the
// rest, keeping what each said.
struct MessageAnswers {
    QStringList said;
    QTimer timer;
    MessageAnswers()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            said << box->text();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }
};

} // namespace

class TestLibraryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<UiEnvironment> m_env;
    // Holds the home, data and saves folders of the whole run and is removed at its end. The tests
    // share it, so init() has to put it back in order.
    QTemporaryDir m_dir;
    QString m_saves;

    // Starts the editor, opens the library by its menu action and waits up to 20 seconds for the
    // scan, so that callers can read a complete list. Failure is returned as null for the caller
    // to verify, because QVERIFY can't be used in a function that returns a value.
    ui::LibraryWindow* shownLibrary(WindowFixture& w)
    {
        if (w.start() != app::StartResult::Shown || !w.show())
            return nullptr;
        QAction* action = w.window->findChild<QAction*>(QStringLiteral("Library"));
        if (!action || action->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_L))
            return nullptr;
        action->trigger();
        ui::LibraryWindow* library = w.window->libraryWindow();
        if (library && !QTest::qWaitFor([&] { return !library->scanning(); }, 20000))
            return nullptr;
        return library;
    }

private slots:
    void initTestCase()
    {
        // None of the user's own saves, settings or vault.
        qputenv("HOME", QFile::encodeName(m_dir.filePath("home")));
        // Both variables must be set before UiEnvironment is made and any path is looked up, which
        // is why m_env is a pointer filled in here and not a plain member.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        m_env = std::make_unique<UiEnvironment>();
        m_saves = m_dir.filePath("saves");
        QVERIFY(QDir().mkpath(m_saves));
    }

    void init()
    {
        // Must come first: forgetting the settings after the folder is stored below would lose it.
        // The data folder and the save are renewed as well, since the dragging test changes both.
        m_env->forgetSettings();
        QDir(m_dir.filePath("data")).removeRecursively();
        for (const QString& name : QDir(m_saves).entryList(QDir::Files))
            QFile::remove(m_saves + '/' + name);
        QVERIFY(SinglePlayerSave().writeTo(m_saves + "/single_0.sv"));
        // The temporary QSettings writes its value when it is destroyed at the end of this
        // statement, before a test starts the editor that reads it.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vandrel", "Vandrel").setValue("Library/Folders", m_saves);
    }

    void typingFilters()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        QCOMPARE(wheres(library->model()),
                 (QStringList{"single_0.sv:body/head", "single_0.sv:body/left-hand", "single_0.sv:inventory/0", "single_0.sv:inventory/1",
                              "single_0.sv:inventory/2", "single_0.sv:belt/0"}));
        QTest::keyClicks(library->searchBox(), "potion");
        // Read with no wait, so the filtering has to be done within the keystroke itself.
        QCOMPARE(wheres(library->model()), (QStringList{"single_0.sv:inventory/0", "single_0.sv:belt/0"}));
        QVERIFY(library->searchProblem()->isHidden());
        // Half a condition: said under the box, the list as the last keystroke
        // left it, no box to click away.
        QTest::keyClicks(library->searchBox(), " life");
        // Counted after "potion life", which is still a whole query; the ">" that follows makes it
        // half a condition, and "=0" completes it to "life>=0", which both potions meet.
        const int before = library->model()->rowCount();
        QTest::keyClicks(library->searchBox(), ">");
        QVERIFY(library->searchProblem()->isVisible());
        QVERIFY(library->searchProblem()->text().contains("life>"));
        QCOMPARE(library->model()->rowCount(), before);
        QVERIFY(!QApplication::activeModalWidget());
        QTest::keyClicks(library->searchBox(), "=0");
        QVERIFY(library->searchProblem()->isHidden());
        QCOMPARE(library->model()->rowCount(), 2);
        library->searchBox()->clear();
        QCOMPARE(library->model()->rowCount(), 6);
        // The list sorts by a column; the hover shows the game's description.
        library->listView()->sortByColumn(ui::LibraryModel::Name, Qt::AscendingOrder);
        // Read through the view's model, as that is the order the player sees. The gold comes
        // first because its name starts with a digit.
        QCOMPARE(library->listView()->model()->index(0, 0).data().toString(), QStringLiteral("500 gold pieces"));
        QVERIFY(library->listView()->model()->index(0, 0).data(Qt::ToolTipRole).toString().startsWith("500 gold pieces"));
        QTableView* list = library->listView();
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        // A table gets its hover events on the viewport, and visualRect() is in the viewport's
        // coordinates too.
        QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &hover);
        auto* box = library->findChild<QWidget*>("LibraryItemBox");
        QVERIFY(box && box->isVisible());
    }

    // What matches is counted by where it is; nothing matching says so; a
    // search kept from the window is in its menu with what it finds; the
    // last search is there again in the next window.
    void searchesCountedKeptAndRemembered()
    {
        {
            WindowFixture w;
            ui::LibraryWindow* library = shownLibrary(w);
            QVERIFY(library);
            QCOMPARE(library->matchCount()->text(), QStringLiteral("6 items: 6 on 1 hero"));
            QTest::keyClicks(library->searchBox(), "potion | bow");
            QCOMPARE(library->matchCount()->text(), QStringLiteral("3 matches: 3 on 1 hero"));
            QVERIFY(library->nothingMatches()->isHidden());
            QCOMPARE(library->keepSearchAs("drinks"), std::nullopt);
            QVERIFY(library->keepSearchAs("drinks-@").has_value());

            library->searchBox()->setText("staf");
            QVERIFY(library->nothingMatches()->isVisible());
            QCOMPARE(library->model()->rowCount(), 0);

            QMenu* menu = library->keptSearches()->menu();
            emit menu->aboutToShow();
            QAction* drinks = nullptr;
            for (QAction* action : menu->actions())
                if (action->data().toString() == "drinks")
                    drinks = action;
            QVERIFY(drinks);
            QCOMPARE(drinks->text(), QStringLiteral("@drinks  (3 items)"));
            drinks->trigger();
            QCOMPARE(library->searchBox()->text(), QStringLiteral("@drinks"));
            QCOMPARE(library->model()->rowCount(), 3);
            QVERIFY(library->nothingMatches()->isHidden());
        }
        WindowFixture again;
        ui::LibraryWindow* library = shownLibrary(again);
        QVERIFY(library);
        QCOMPARE(library->searchBox()->text(), QStringLiteral("@drinks"));
        QCOMPARE(library->model()->rowCount(), 3);
    }

    // The grail shows only the found or only the missing; a click on a
    // found one shows the item in the Items tab, selected.
    void grailLeadsToTheItem()
    {
        {
            auto v = std::get<vault::Vault>(vault::Vault::open(app::vaultPathInUse(), vault::Vault::Access::Change));
            vault::NewItem crown;
            crown.record = RecordBuilder(368).int32(4, 1).int32(56, 1).byte(60, 2).text(61, "Undead Crown").text(125, "Undead Crown")
                               .int32(308, 1).bytes(332, {0xFF, 0xFF}).int32(360, 52).record(368);
            crown.file = "/items/crown.itm";
            QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add({crown})));
        }
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        library->searchBox()->setText("potion");
        library->grailShown()->setCurrentIndex(1); // found
        QCOMPARE(library->grailView()->count(), 1);
        QCOMPARE(library->grailView()->item(0)->text(), QStringLiteral("The Undead Crown"));
        library->pages()->setCurrentIndex(1);
        emit library->grailView()->itemClicked(library->grailView()->item(0));
        QCOMPARE(library->pages()->currentIndex(), 0);
        const QModelIndex current = library->listView()->currentIndex();
        QVERIFY(current.isValid());
        const auto* sorted = qobject_cast<QSortFilterProxyModel*>(library->listView()->model());
        QCOMPARE(library->model()->itemAt(sorted->mapToSource(current).row()).where, QStringLiteral("vault:1"));
        library->grailShown()->setCurrentIndex(2); // missing
        QVERIFY(library->grailView()->count() > 1);
        for (int i = 0; i < library->grailView()->count(); ++i)
            QVERIFY(library->grailView()->item(i)->text() != QStringLiteral("The Undead Crown"));
    }

    // Out of the save into the vault by dragging, after one question, and
    // back into the save from the library: each time the save's bytes say
    // where the item is, and so does the vault.
    void dragsIntoTheVaultAndBack()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        // Reports no running game, so that one open on the machine can't change the outcome.
        library->runningGame = [] { return std::nullopt; };
        const QString save = m_saves + "/single_0.sv";
        ui::SaveWindow* window = w.window->saveWindows()->open(save);
        QVERIFY(window);
        const QByteArray bow = SinglePlayerSave().bow();
        const QByteArray before = readAll(save);

        {
            NextDialog<QMessageBox> yes([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
            dragAndDrop(library->vaultArea(), window->itemMime(window->sheet().itemNamed("inventory/2")), library->vaultArea()->rect().center());
            // The question may come after dragAndDrop() has returned, so `yes` has to stay alive
            // until it is answered.
            QTRY_COMPARE(yes.shown(), 1);
        }
        QTRY_VERIFY(!slotsOf(save).contains("inventory/2"));
        QVERIFY(readAll(save) != before);
        auto kept = vaultItems(app::vaultPathInUse());
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].facts.base, QStringLiteral("Short Bow"));
        QVERIFY(!kept[0].move);
        QTRY_VERIFY(wheres(library->model()).contains("vault:1"));
        QVERIFY(!wheres(library->model()).contains("single_0.sv:inventory/2"));
        // itemNamed() gives a negative index for a slot that holds nothing.
        QTRY_VERIFY(window->sheet().itemNamed("inventory/2") < 0); // the save's window read it again

        // Back from the library onto the save's window: no second question.
        const int row = int(wheres(library->model()).indexOf("vault:1"));
        QMimeData* data = library->model()->mimeData({library->model()->index(row, 0)});
        const auto g = saveview::SheetGeometry::forHero();
        // The centre of the block is where the pointer lets go; its first number, 8, is the column
        // the bow must have at the end.
        const QPoint at = g.cellsRect(saves::Area::Inventory, {8, 1, 2, 3}).center();
        QMessageBox* asked = nullptr;
        // Answers a question that should not come, so that it fails the check on `asked` and does
        // not leave the drop waiting for a click.
        NextDialog<QMessageBox> none([&](QMessageBox* box) {
            asked = box;
            box->button(QMessageBox::No)->click();
        });
        dragAndDrop(window->sheetView(), data, at);
        // Only the vault is waited for. The save is then read once, so the item must already be
        // written there when it leaves the vault.
        QTRY_VERIFY(vaultItems(app::vaultPathInUse()).empty());
        QVERIFY(!asked);
        auto reopened = saves::EditableSave::open(save);
        const saves::SavedItem* back = saves::findSlot(std::get<saves::EditableSave>(reopened).contents(), "inventory/2");
        QVERIFY(back);
        // The same bytes as before the trip through the vault. The slot's number counts items, not
        // cells, so the place is checked separately by its column.
        QCOMPARE(back->record, bow);
        QCOMPARE(back->cells->x, 8);
        QTRY_VERIFY(wheres(library->model()).contains("single_0.sv:inventory/2"));
        QVERIFY(!wheres(library->model()).contains("vault:1"));
    }

    // The command line changes the save and the vault while the window is
    // open: the window shows each change without being asked to.
    void followsTheCommandLine()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        const QString save = m_saves + "/single_0.sv";
        {
            // vault add --take, as another program would: its own connection.
            auto v = std::get<vault::Vault>(vault::Vault::open(app::vaultPathInUse(), vault::Vault::Access::Change));
            const auto items = std::get<vault::SaveItems>(vault::readSaveItems(save));
            auto opened = saves::EditableSave::open(save);
            QVERIFY(vault::takeFromSave(v, items.newItem(*saves::findSlot(items.contents, "inventory/2")),
                                        std::get<saves::EditableSave>(opened), noGame())
                        .save.done());
        }
        QTRY_VERIFY(wheres(library->model()).contains("vault:1"));
        QTRY_VERIFY(!wheres(library->model()).contains("single_0.sv:inventory/2"));
        {
            // vault remove: the vault alone changes.
            auto v = std::get<vault::Vault>(vault::Vault::open(app::vaultPathInUse(), vault::Vault::Access::Change));
            QVERIFY(std::get<bool>(v.remove(1)));
        }
        QTRY_VERIFY(!wheres(library->model()).contains("vault:1"));
    }

    // A take from the library names the item, says the older backups its
    // change removed, and the save's window, read again, knows the change
    // for the library's, not one from outside.
    void aTakeSaysWhatItTookAndRemoved()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        library->runningGame = [] { return std::nullopt; };
        const QString save = m_saves + "/single_0.sv";
        for (const char* old : {".bak", ".bak.001", ".bak.002", ".bak.003", ".bak.004", ".bak.005"})
            QVERIFY(SinglePlayerSave::writeBytes(save + old, "an older backup"));
        ui::SaveWindow* window = w.window->saveWindows()->open(save);
        QVERIFY(window);

        MessageAnswers answers;
        library->takeIntoVault(save, "inventory/1", SinglePlayerSave().gold());
        QCOMPARE(answers.said.size(), 1);
        QVERIFY2(answers.said[0].startsWith("Take the 500 gold pieces from single_0.sv into the vault?"), qPrintable(answers.said[0]));
        const QString status = library->findChild<QLabel*>("LibraryStatus")->text();
        QVERIFY2(status.contains("The oldest backup, single_0.sv.bak.001, was removed"), qPrintable(status));
        QVERIFY(!QFile::exists(save + ".bak.001"));
        QTRY_VERIFY(window->sheet().itemNamed("inventory/2") < 0); // read again: the bow moved up
        QTest::qWait(300); // the file watch's turn
        const QString told = window->findChild<QLabel*>("Status")->text();
        QVERIFY2(!told.contains("changed on disk"), qPrintable(told));
        QVERIFY2(told.contains("Take the 500 gold pieces"), qPrintable(told));
    }

    // The list: no arrow but the order's, the name with room, a place on
    // one line; the picture grid's hover box says where the item is.
    void theListAndThePicturesReadWell()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        QTableView* list = library->listView();
        auto* sorted = qobject_cast<QSortFilterProxyModel*>(list->model());
        QVERIFY(sorted);
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), sorted->sortColumn());
        list->sortByColumn(ui::LibraryModel::Value, Qt::DescendingOrder);
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), sorted->sortColumn());
        QVERIFY(!list->wordWrap());
        QVERIFY(list->columnWidth(ui::LibraryModel::Name) >= list->fontMetrics().horizontalAdvance("Potion of Healing") + list->iconSize().width());

        library->findChild<QToolButton*>("LibraryAsPictures")->click();
        auto* grid = library->findChild<QListView*>("LibraryGrid");
        QTRY_VERIFY(grid->isVisible());
        const QModelIndex first = grid->model()->index(0, 0);
        const QPoint at = grid->visualRect(first).center();
        QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &hover);
        auto* box = library->findChild<QWidget*>("LibraryItemBox");
        QVERIFY(box && box->isVisible());
        bool saysWhere = false;
        for (const QLabel* line : box->findChildren<QLabel*>())
            saysWhere = saysWhere || line->text().contains("In single_0.sv:");
        QVERIFY(saysWhere);
    }

    // A row the library read before the save changed: the take writes
    // nothing, says so, and the window reads the save again.
    void aStaleRowWritesNothing()
    {
        WindowFixture w;
        ui::LibraryWindow* library = shownLibrary(w);
        QVERIFY(library);
        library->runningGame = [] { return std::nullopt; };
        const QString save = m_saves + "/single_0.sv";
        const int row = int(wheres(library->model()).indexOf("single_0.sv:inventory/1"));
        QVERIFY(row >= 0);
        const library::LibraryItem gold = library->model()->itemAt(row);
        QCOMPARE(gold.item.record, SinglePlayerSave().gold());
        // Taken out from the command line: the bow moves into inventory/1.
        auto opened = saves::EditableSave::open(save);
        QVERIFY(std::get<saves::EditableSave>(opened).remove(std::get<saves::Place>(saves::parsePlace("inventory/1")), noGame()).done());
        const QByteArray changed = readAll(save);

        MessageAnswers answers;
        library->takeIntoVault(gold.item.file, gold.item.slot, gold.item.record);
        QCOMPARE(answers.said.size(), 2); // may the library write, and why it did not
        QVERIFY2(answers.said[1].contains("single_0.sv changed since the library read it"), qPrintable(answers.said[1]));
        QCOMPARE(readAll(save), changed);
        QVERIFY(vaultItems(app::vaultPathInUse()).empty());
        const int now = int(wheres(library->model()).indexOf("single_0.sv:inventory/1"));
        QVERIFY(now >= 0);
        QCOMPARE(library->model()->itemAt(now).item.record, SinglePlayerSave().bow());
    }
};

QTEST_MAIN(TestLibraryWindow)
#include "tst_librarywindow.moc"
