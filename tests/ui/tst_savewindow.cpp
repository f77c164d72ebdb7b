// A saved game in its window, through the real widgets: opened from the
// menu, the command line and the recent files; drawn with each item over its
// cells; the editor's item dragged in; items replaced, moved and taken out
// after a question; refusals in a message box; the keyboard; the stash's
// pages; and the file read again when it changes on disk.  Every change is
// checked in the save itself, read back through the saves module.

#include "support/OpenedSave.h"
#include "support/PackedHero.h"
#include "support/SaveScenes.h"
#include "UiFixture.h"
#include "itemcode/ItemCode.h"
#include "itemfile/Reader.h"
#include "saves/SaveCheck.h"
#include "saves/SaveEditor.h"
#include "ui/MessageTexts.h"
#include "ui/EditorItem.h"
#include "ui/Pictures.h"
#include "ui/SaveSheetView.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"
#include "ui/SavedItemDialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QMimeData>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QtEndian>

#include <list>

using namespace vandrel;
using namespace vandrel::test;
using saveview::Spot;
using saves::Area;

namespace {

// The point a drag holds an item of `size` at so that it lands with its
// top-left cell on x, y.
QPoint toLandAt(const saveview::SheetGeometry& g, Area grid, int x, int y, saves::Footprint size)
{
    return g.cellsRect(grid, {x, y, size.width, size.height}).center();
}

// Drags data onto the drawing and drops it at `at`, as the mouse would.
void dragAndDrop(QWidget* sheet, QMimeData* data, QPoint at, const std::function<void()>& whileOver = {})
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &move);
    if (whileOver)
        whileOver();
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &drop);
    delete data;
}

void pointAt(QWidget* w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Answers the next message boxes, one button each in turn, and keeps their
// texts; `text` is the last one's.
struct Answering {
    explicit Answering(std::initializer_list<QMessageBox::StandardButton> buttons) : m_buttons(buttons) { expect(); }
    explicit Answering(QMessageBox::StandardButton button) : Answering({button}) {}
    int answered() const { return int(texts.size()); }

    QString text;
    QStringList texts;

private:
    void expect()
    {
        m_next.emplace_back([this](QMessageBox* box) {
            text = box->text();
            texts << text;
            const auto button = m_buttons[std::size_t(answered() - 1)];
            if (std::size_t(answered()) < m_buttons.size())
                expect();
            box->button(button)->click();
        });
    }
    std::vector<QMessageBox::StandardButton> m_buttons;
    std::list<NextDialog<QMessageBox>> m_next; // kept: a dialog's answer runs inside its own timer
};

// Opens the context menu at `at` as the right mouse button does and picks
// the entry named `entry` from it; its entries, or none when no menu came.
QStringList chooseFromMenu(QWidget* w, QPoint at, const QString& entry)
{
    QStringList entries;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction* a : menu->actions()) {
            entries << a->text();
            if (a->text() == entry)
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    return entries;
}

} // namespace

class TestSaveWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<UiEnvironment> m_env;

    ui::SaveWindow* windowFor(WindowFixture& w, const QString& path)
    {
        for (ui::SaveWindow* s : w.window->saveWindows()->windows())
            if (s->path() == path)
                return s;
        return nullptr;
    }

    ui::SaveWindow* openFromTheMenu(WindowFixture& w, const QString& path)
    {
        NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, path); });
        w.window->findChild<QAction*>("OpenSaved")->trigger();
        if (!QTest::qWaitFor([&] { return windowFor(w, path) != nullptr; }))
            return nullptr;
        return windowFor(w, path);
    }

    // The window started with an example item in the editor (none when
    // `example` is empty), and Aldric's save, single_0.sv, opened from the menu.
    ui::SaveWindow* openAldric(WindowFixture& w, const QString& example = {}, const QString& as = {})
    {
        m_env->forgetSettings();
        if (w.start() != app::StartResult::Shown)
            return nullptr;
        if (!example.isEmpty())
            itemfile::Load_ItemFile(w.ed(), w.example(example, as));
        return scene::Hero().writeTo(w.path("single_0.sv")) ? openFromTheMenu(w, w.path("single_0.sv")) : nullptr;
    }

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }

    void opensFromTheMenuTheRecentFilesAndTheCommandLine()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        const QString hero = w.path("single_0.sv");
        QVERIFY(scene::Hero().writeTo(hero));
        QCOMPARE(w.window->findChild<QAction*>("OpenSaved")->text(), QStringLiteral("Open Sa&ved Game..."));

        ui::SaveWindow* window = openFromTheMenu(w, hero);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Aldric - single_0.sv"));
        QCOMPARE(window->findChild<QLabel*>("HeroLine")->text(), QStringLiteral("Aldric, level 30 Warrior"));
        QCOMPARE(window->findChild<QLabel*>("Gold")->text(), QStringLiteral("Gold: 2500"));
        QVERIFY(!window->findChild<QWidget*>("PreviousPage")->isVisibleTo(window)); // no pages in a hero's save
        // Opened again, the same window comes to the front.
        QCOMPARE(openFromTheMenu(w, hero), window);
        QCOMPARE(w.window->saveWindows()->windows().size(), 1);

        // The recent files keep the save, under the hero's name, and open its window.
        QAction* recent = w.window->findChild<QAction*>("LastFile1");
        QVERIFY(recent->isVisible());
        QVERIFY2(recent->text().startsWith(QStringLiteral("&1 Aldric - ")), qPrintable(recent->text()));
        window->close();
        QTRY_VERIFY(w.window->saveWindows()->windows().isEmpty());
        recent->trigger();
        QTRY_VERIFY(windowFor(w, hero));

        // A save that keeps its items only packed takes no changes: it opens
        // no window but lists its items, made anew, to load one.
        const QString packed = w.path("multi_0.sv");
        const QByteArray packedHero = PackedHeroBuilder().belt(0, packedItem(1000, 0x114, 120, 2, 27, 40)).bytes();
        QVERIFY(scene::writeFile(packed, saves::SaveArchive::create(std::vector<saves::InnerFile>{
                                             {"hero", saves::encodeInnerFile(packedHero, saves::MultiPlayerPassword)}})));
        QStringList rows;
        NextDialog<ui::SavedItemDialog> list([&](ui::SavedItemDialog* d) {
            for (int i = 0; i < d->list()->count(); ++i)
                rows << d->list()->item(i)->text();
            d->reject();
        });
        NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, packed); });
        w.window->findChild<QAction*>("OpenSaved")->trigger();
        QTRY_COMPARE(list.shown(), 1);
        QCOMPARE(rows, QStringList{QStringLiteral("belt/0    Long Sword")}); // as the game names it unidentified
        QCOMPARE(w.window->saveWindows()->windows().size(), 1);

        // A file that starts as the archive does, named on the command line.
        WindowFixture second;
        const QString stash = second.path("stash.sv");
        QVERIFY(scene::Stash().writeTo(stash));
        QCOMPARE(second.start(stash), app::StartResult::Shown);
        QTRY_VERIFY(windowFor(second, stash));
        QCOMPARE(windowFor(second, stash)->windowTitle(), QStringLiteral("Stash - stash.sv"));
    }

    void drawsEachItemOverItsCells()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QVERIFY(QFile::copy(QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll"), w.path("Vandrel.dll")));
        QCOMPARE(w.start(), app::StartResult::Shown);
        const QString path = w.path("single_0.sv");
        const scene::Hero hero;
        QVERIFY(hero.writeTo(path));
        ui::SaveWindow* window = openFromTheMenu(w, path);
        QVERIFY(window);
        ui::SaveSheetView* sheet = window->sheetView();
        const saveview::SaveSheet& items = window->sheet();
        for (int i = 0; i < int(hero.inventory.size()); ++i) {
            const auto& placed = hero.inventory[std::size_t(i)];
            QCOMPARE(items.itemAt(Spot::cell(Area::Inventory, placed.x, placed.y)), items.itemNamed(QStringLiteral("inventory/%1").arg(i)));
        }

        // Drawn twice, each picture was made once; the library's larger
        // pictures give items one cell wide a close-up of their own.
        QSet<int> graphics, closeUps;
        const auto g = saveview::SheetGeometry::forHero();
        for (const auto& item : items.items()) {
            graphics.insert(saves::cursorOf(item.saved.record));
            if (g.itemRect(item)->width() < saves::CellPixels + 2)
                closeUps.insert(saves::cursorOf(item.saved.record));
        }
        const QImage drawn = sheet->grab().toImage();
        QCOMPARE(window->pictures().asked(), graphics.size() + closeUps.size());
        sheet->grab();
        QCOMPARE(window->pictures().asked(), graphics.size() + closeUps.size());

        // The bow the hero cannot use is red; the helm beside it is not.
        const auto reddish = [&](const QRect& r) {
            int red = 0, drawnPixels = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    if (c.red() + c.green() + c.blue() > 150) {
                        ++drawnPixels;
                        red += c.red() > 2 * c.green();
                    }
                }
            return drawnPixels > 0 && red * 10 > drawnPixels * 9;
        };
        QVERIFY(reddish(g.cellsRect(Area::Inventory, {0, 0, 2, 3})));
        QVERIFY(!reddish(g.cellsRect(Area::Inventory, {2, 0, 2, 2})));

        // Pointing at an item shows the game's box for it.
        pointAt(sheet, g.slotRect(Area::Belt, 3).center());
        auto* box = window->findChild<QWidget*>("SaveItemBox");
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->findChild<QLabel*>("BoxName")->text(), saves::shownName(hero.belt[3]));
    }

    // An empty body slot says what it is for: the text is drawn inside it.
    void emptyBodySlotsAreLabelled()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        scene::Hero hero;
        hero.body[saves::Head] = saves::emptyRecord(368);
        QVERIFY(hero.writeTo(w.path("single_0.sv")));
        ui::SaveWindow* window = w.window->saveWindows()->open(w.path("single_0.sv"));
        QVERIFY(window);
        const QImage drawn = window->sheetView()->grab().toImage();
        const auto g = saveview::SheetGeometry::forHero();
        const auto marked = [&](const QRect& slot) {
            int lighter = 0;
            const QRect inside = slot.adjusted(3, 3, -3, -3);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    lighter += qGray(drawn.pixel(x, y)) > 30;
            return lighter;
        };
        QVERIFY(marked(g.slotRect(Area::Body, saves::Head)) > 10);
        QCOMPARE(marked(g.slotRect(Area::Belt, 6)), 0); // an empty belt slot has no label
    }

    // The editor's item dragged from outside lights the places it fits and
    // lands where it is dropped, as `save put` would put it.
    void dragsTheEditorsItemOntoAFreePlace()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w, "Short Sword.itm", "sword.itm"); // 1 x 3
        QVERIFY(window);
        const QString path = window->path();
        ui::SaveSheetView* sheet = window->sheetView();
        const auto g = saveview::SheetGeometry::forHero();

        bool litFree = false, litTaken = true;
        saveview::Drop target;
        dragAndDrop(sheet, ui::editorItemMime(), toLandAt(g, Area::Inventory, 9, 0, {1, 3}), [&] {
            litFree = sheet->lit() && sheet->lit()->cells.isTaken(9, 2);
            litTaken = sheet->lit() && sheet->lit()->cells.isTaken(0, 0);
            target = sheet->target();
        });
        QVERIFY(litFree);
        QVERIFY(!litTaken);
        QCOMPARE(int(target.kind), int(saveview::Drop::Kind::Put));
        QCOMPARE(target.cells, (saves::CellRect{9, 0, 1, 3}));

        QTRY_COMPARE(window->sheet().items().size(), std::size_t(21));
        const saves::SaveContents contents = contentsOf(path);
        const saves::SavedItem* put = saves::findSlot(contents, QStringLiteral("inventory/8"));
        QVERIFY(put);
        QCOMPARE(saves::shownName(put->record), QStringLiteral("Short Sword"));
        QCOMPARE(put->cells, std::optional(saves::CellRect{9, 0, 1, 3}));
        QCOMPARE(window->sheet().itemAt(Spot::cell(Area::Inventory, 9, 1)), window->sheet().itemNamed(QStringLiteral("inventory/8")));
        QVERIFY(QDir(w.dir.path()).entryList({QStringLiteral("single_0.sv*.bak")}).size() == 1);
    }

    void replacesMovesAndTakesOutAfterAQuestion()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w, "Potion of Healing.die", "potion.die"); // 1 x 1
        QVERIFY(window);
        const QString path = window->path();
        ui::SaveSheetView* sheet = window->sheetView();
        const auto g = saveview::SheetGeometry::forHero();
        const QByteArray before = readAll(path);

        // On the scroll at 7,0, an item of its size: replaced once the user says so.
        {
            Answering no(QMessageBox::No);
            dragAndDrop(sheet, ui::editorItemMime(), toLandAt(g, Area::Inventory, 7, 0, {1, 1}));
            QTRY_COMPARE(no.answered(), 1);
            QVERIFY2(no.text.contains(QLatin1String("(inventory/4)")), qPrintable(no.text));
            // As the question before a put: the backup, and the game closed.
            QVERIFY2(no.text.contains(QLatin1String("The save is kept as it is now in ")), qPrintable(no.text));
            QVERIFY2(no.text.contains(QLatin1String("Close the game before you go on.")), qPrintable(no.text));
        }
        QCOMPARE(readAll(path), before);
        {
            Answering yes(QMessageBox::Yes);
            dragAndDrop(sheet, ui::editorItemMime(), toLandAt(g, Area::Inventory, 7, 0, {1, 1}));
            QTRY_COMPARE(yes.answered(), 1);
        }
        QTRY_COMPARE(saves::shownName(saves::findSlot(contentsOf(path), QStringLiteral("inventory/4"))->record),
                     QStringLiteral("Potion of Healing"));

        // An item moved inside the window keeps its bytes.
        const QByteArray elixir = saves::findSlot(contentsOf(path), QStringLiteral("inventory/6"))->record;
        dragAndDrop(sheet, window->itemMime(window->sheet().itemNamed(QStringLiteral("inventory/6"))),
                    toLandAt(g, Area::Inventory, 0, 3, {1, 1}));
        QTRY_VERIFY(window->sheet().itemAt(Spot::cell(Area::Inventory, 0, 3)) >= 0);
        const auto moved = contentsOf(path);
        const saves::SavedItem* there = saves::findSlot(moved, QStringLiteral("inventory/7"));
        QCOMPARE(there->record, elixir);
        QCOMPARE(there->cells, std::optional(saves::CellRect{0, 3, 1, 1}));

        // Delete on the selected item takes it out after a question.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, g.slotRect(Area::Belt, 4).center());
        {
            Answering yes(QMessageBox::Yes);
            QTest::keyClick(sheet, Qt::Key_Delete);
            QTRY_COMPARE(yes.answered(), 1);
        }
        QVERIFY(!saves::findSlot(contentsOf(path), QStringLiteral("belt/4")));
        QCOMPARE(window->sheet().itemAt(Spot::belt(4)), -1);
    }

    // Double-click and the context menu open an item in the editor, after
    // the question that keeps the editor's changes; the menu copies its
    // code; the menu's Delete asks first, and No keeps the item.
    void doubleClickAndTheContextMenu()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w);
        QVERIFY(window);
        const QString path = window->path();
        ui::SaveSheetView* sheet = window->sheetView();
        const auto g = saveview::SheetGeometry::forHero();
        const auto opened = [&](const QString& slot) { return QStringLiteral("Vandrel - [%1:%2]").arg(path, slot); };
        const QPoint staff = g.cellsRect(Area::Inventory, {4, 0, 1, 3}).center();
        const QPoint mana = g.slotRect(Area::Belt, 3).center();

        QTest::mouseDClick(sheet, Qt::LeftButton, {}, staff);
        QCOMPARE(w.window->windowTitle(), opened(QStringLiteral("inventory/2")));
        // On an empty place: nothing to open, and no menu.
        const QPoint empty = g.spotRect(Spot::cell(Area::Inventory, 0, 3)).center();
        QTest::mouseDClick(sheet, Qt::LeftButton, {}, empty);
        QCOMPARE(w.window->windowTitle(), opened(QStringLiteral("inventory/2")));
        QCOMPARE(chooseFromMenu(sheet, empty, {}), QStringList());

        // The staff edited in the editor: Cancel at the question keeps it there.
        auto* damage = w.widget<QLineEdit>("MinDamage");
        damage->setFocus();
        QTest::keyClicks(damage, "7");
        QCOMPARE(w.window->windowTitle(), opened(QStringLiteral("inventory/2")) + " *");
        {
            Answering cancel(QMessageBox::Cancel);
            QCOMPARE(chooseFromMenu(sheet, mana, QStringLiteral("&Open in Editor")),
                     (QStringList{QStringLiteral("&Open in Editor"), QStringLiteral("Copy Item &Code"), QStringLiteral("&Delete...")}));
            QCOMPARE(cancel.answered(), 1);
            QVERIFY(cancel.text.startsWith(QLatin1String("Save changes to")));
        }
        QCOMPARE(w.window->windowTitle(), opened(QStringLiteral("inventory/2")) + " *");
        {
            Answering discard(QMessageBox::Discard);
            chooseFromMenu(sheet, mana, QStringLiteral("&Open in Editor"));
            QCOMPARE(discard.answered(), 1);
        }
        QCOMPARE(w.window->windowTitle(), opened(QStringLiteral("belt/3")));

        // Copy Item Code: the save's own bytes, on the clipboard.
        chooseFromMenu(sheet, mana, QStringLiteral("Copy Item &Code"));
        const auto copied = itemcode::decode(QGuiApplication::clipboard()->text());
        QVERIFY(std::holds_alternative<itemcode::Decoded>(copied));
        QCOMPARE(std::get<itemcode::Decoded>(copied).item.record, saves::findSlot(contentsOf(path), QStringLiteral("belt/3"))->record);

        const QByteArray before = readAll(path);
        {
            Answering no(QMessageBox::No);
            chooseFromMenu(sheet, mana, QStringLiteral("&Delete..."));
            QCOMPARE(no.answered(), 1);
            QCOMPARE(no.text, QStringLiteral("Take Potion of Mana (belt/3) out of the save?"));
        }
        QCOMPARE(readAll(path), before);
        {
            Answering yes(QMessageBox::Yes);
            chooseFromMenu(sheet, mana, QStringLiteral("&Delete..."));
            QCOMPARE(yes.answered(), 1);
        }
        QVERIFY(!saves::findSlot(contentsOf(path), QStringLiteral("belt/3")));
        QVERIFY(saves::findSlot(contentsOf(path), QStringLiteral("belt/4")));
        QCOMPARE(window->sheet().itemAt(Spot::belt(3)), -1);
    }

    void refusalsAndARunningGame()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w, "Potion of Healing.die", "potion.die");
        QVERIFY(window);
        const QString path = window->path();
        auto* put = window->findChild<QPushButton*>("PutEditorItem");
        const QByteArray before = readAll(path);

        window->runningGame = [] { return std::optional<QString>(QStringLiteral("devilutionx (process 7)")); };
        {
            Answering yesThenNo({QMessageBox::Yes, QMessageBox::No});
            put->click();
            QCOMPARE(yesThenNo.answered(), 2);
            QVERIFY(yesThenNo.texts[0].startsWith(QLatin1String("Put Potion of Healing into single_0.sv at inventory@")));
            QVERIFY(yesThenNo.text.startsWith(QLatin1String("devilutionx (process 7) is running.")));
        }
        QCOMPARE(readAll(path), before);

        // The save changed on disk after the window read it, before the
        // window heard of it: the core refuses, says why, and the window
        // offers to read the save again.
        window->runningGame = [] { return std::optional<QString>(); };
        scene::Hero other;
        other.gold = 10;
        QVERIFY(other.writeTo(path));
        const QByteArray changed = readAll(path);
        {
            Answering yesThenYes({QMessageBox::Yes, QMessageBox::Yes});
            put->click();
            QCOMPARE(yesThenYes.answered(), 2);
            QVERIFY2(yesThenYes.text.contains(QLatin1String("changed on disk")), qPrintable(yesThenYes.text));
            QVERIFY2(yesThenYes.text.endsWith(QLatin1String("Read it again?")), qPrintable(yesThenYes.text));
        }
        QCOMPARE(readAll(path), changed);
        QCOMPARE(window->findChild<QLabel*>("Gold")->text(), QStringLiteral("Gold: 10"));

        // Read again, the button puts the item in the pack's first free place.
        {
            Answering yes(QMessageBox::Yes);
            put->click();
            QCOMPARE(yes.answered(), 1);
        }
        const saves::SaveContents contents = contentsOf(path);
        const saves::SavedItem* potion = saves::findSlot(contents, QStringLiteral("inventory/8"));
        QVERIFY(potion);
        QCOMPARE(saves::shownName(potion->record), QStringLiteral("Potion of Healing"));
        QCOMPARE(window->sheet().items().size(), std::size_t(21));
    }

    // Waiting to put into a stash, the light follows the page in view;
    // Escape puts it out, and the button puts the item on that page.
    void waitingToPutFollowsTheStashPage()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        itemfile::Load_ItemFile(w.ed(), w.example("Short Sword.itm", "sword.itm")); // 1 x 3
        const QString path = w.path("stash.sv");
        QVERIFY(scene::Stash().writeTo(path));
        ui::SaveWindow* window = w.window->saveWindows()->open(path, true);
        QVERIFY(window);
        ui::SaveSheetView* sheet = window->sheetView();
        QVERIFY(sheet->lit());
        QVERIFY(!sheet->lit()->cells.isTaken(0, 0)); // the plate, on page 1
        window->showPage(2);
        QVERIFY(sheet->lit()->cells.isTaken(0, 0));
        QVERIFY(!sheet->lit()->cells.isTaken(3, 3)); // the shield, on page 3

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->waitsToPut());
        QVERIFY(!sheet->lit());
        {
            Answering yes(QMessageBox::Yes);
            window->findChild<QPushButton*>("PutEditorItem")->click();
            QCOMPARE(yes.answered(), 1);
            QVERIFY2(yes.text.startsWith(QLatin1String("Put Short Sword into stash.sv at page 3 of the stash?")), qPrintable(yes.text));
        }
        const saves::SaveContents contents = contentsOf(path);
        const auto sword = std::find_if(contents.items.begin(), contents.items.end(), [](const saves::SavedItem& item) {
            return saves::shownName(item.record) == QLatin1String("Short Sword");
        });
        QVERIFY(sword != contents.items.end());
        QCOMPARE(sword->page, 2);
    }

    // The window follows its file after its own changes too: a change from
    // the command line after one made here shows at once, and the next
    // change here goes through.
    void followsItsFileAfterItsOwnChange()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w);
        QVERIFY(window);
        const QString path = window->path();
        window->runningGame = [] { return std::optional<QString>(); };
        const auto takeOut = [&](const QString& slot) {
            Answering yes(QMessageBox::Yes);
            window->removeItem(window->sheet().itemNamed(slot));
            QCOMPARE(yes.answered(), 1);
        };
        takeOut(QStringLiteral("belt/4"));
        QVERIFY(!saves::findSlot(contentsOf(path), QStringLiteral("belt/4")));

        // As `save remove` does it, once the window is done with the
        // question (made active again, it would look at the file anyway).
        QTest::qWait(300);
        auto other = saves::EditableSave::open(path);
        saves::Safety noGame;
        noGame.runningGame = [] { return std::optional<QString>(); };
        QVERIFY(std::get<saves::EditableSave>(other).remove(std::get<saves::Place>(saves::parseSlot("belt/3")), noGame).done());
        QTRY_COMPARE(window->sheet().itemNamed(QStringLiteral("belt/3")), -1);
        QCOMPARE(window->findChild<QLabel*>("Status")->text(), QStringLiteral("The save changed on disk and was read again."));

        takeOut(QStringLiteral("belt/2"));
        const saves::SaveContents now = contentsOf(path);
        QVERIFY(!saves::findSlot(now, QStringLiteral("belt/2")));
        QVERIFY(saves::findSlot(now, QStringLiteral("belt/1")));
    }

    // The port works out what the hero can use when it loads a save: the
    // window draws red what the hero's strength, magic and dexterity (with
    // what the worn items add) fall short of, whatever the record says.  A
    // stash has no hero: it is drawn against the hero of a save of its game
    // open beside it, else nothing is red.
    void redIsWhatTheHeroCannotUse()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        scene::Hero hero;
        hero.port = true;
        hero.inventory.push_back({scene::madeItem(scene::base::Ring, 29, 30, false), 8, 1}); // flagged unusable
        QVERIFY(hero.writeTo(w.path("single_0.sv")));
        scene::Stash stash;
        stash.items.push_back({scene::madeItem(scene::base::Ring, 49, 30, false), 0, 9, 0});
        QVERIFY(stash.writeTo(w.path("stash.sv")));
        const auto red = [](ui::SaveWindow* s, const char* slot) {
            const int item = s->sheet().itemNamed(QLatin1String(slot));
            return item >= 0 && s->sheet().item(item).red;
        };

        ui::SaveWindow* stashWindow = w.window->saveWindows()->open(w.path("stash.sv"));
        QVERIFY(stashWindow);
        QVERIFY(!red(stashWindow, "stash/1")); // the bow, flagged unusable: no hero to fall short

        ui::SaveWindow* heroWindow = w.window->saveWindows()->open(w.path("single_0.sv"));
        QVERIFY(heroWindow);
        QVERIFY(red(heroWindow, "inventory/0"));  // the bow: 35 dexterity and 40 from his jewels, 80 needed
        QVERIFY(!red(heroWindow, "inventory/8")); // a ring anyone can use
        QVERIFY(!red(heroWindow, "body/chest"));
        QVERIFY(red(stashWindow, "stash/1"));
        QVERIFY(!red(stashWindow, "stash/8"));
        QVERIFY(!red(stashWindow, "stash/0")); // the plate: 100 strength is enough
        QCOMPARE(stashWindow->findChild<QLabel*>("HeroLine")->text(), QStringLiteral("Stash, in red what Aldric cannot use"));

        heroWindow->close();
        QTRY_VERIFY(!red(stashWindow, "stash/1"));
        QCOMPARE(stashWindow->findChild<QLabel*>("HeroLine")->text(), QStringLiteral("Stash"));
    }

    // Check Save lists what the check found, and a click on a line selects
    // its item; the pictures of edited items and of items the game would
    // clear carry a sign from the start.
    // A window placed beside another stays off it: to its right, or to its
    // left where the screen ends.
    void aWindowBesideAnother()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget save;
        save.resize(200, 150);
        QWidget report;
        report.setFixedSize(150, 100);
        for (const int x : {screen.left(), screen.right() - 200}) {
            save.move(x, screen.top() + 20);
            save.show();
            ui::placeBeside(&report, &save);
            report.show();
            const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
            QVERIFY2(!report.frameGeometry().intersects(save.frameGeometry()),
                     qPrintable(text(report.frameGeometry()) + " over " + text(save.frameGeometry()) + " on " + text(screen)));
            QVERIFY(screen.contains(report.frameGeometry()));
            report.hide();
        }
    }

    void checkSaveReportsAndSigns()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        scene::Hero hero;
        hero.port = true;
        qToLittleEndian(qint32(99), hero.body[4].data() + 208);   // the long sword's maximum damage
        hero.inventory[1].record[333] = char(80);                 // a power only Hellfire has
        QVERIFY(hero.writeTo(w.path("single_0.sv")));
        ui::SaveWindow* window = w.window->saveWindows()->open(w.path("single_0.sv"));
        QVERIFY(window);
        const auto sign = [&](const char* slot) { return window->sheet().item(window->sheet().itemNamed(QLatin1String(slot))).sign; };
        QCOMPARE(sign("body/left-hand"), saveview::Sign::Edited);
        QCOMPARE(sign("inventory/1"), saveview::Sign::Cleared);
        QCOMPARE(sign("body/head"), saveview::Sign::None);

        window->findChild<QPushButton*>("CheckSave")->click();
        QWidget* report = window->checkReport();
        QVERIFY(report && report->isVisible());
        auto* findings = report->findChild<QListWidget*>("Findings");
        QCOMPARE(findings->count(), 2);
        QVERIFY(findings->item(0)->text().startsWith("body/left-hand: edited: Max Damage"));
        QVERIFY(findings->item(1)->text().startsWith("inventory/1: cleared: "));
        QVERIFY(report->findChild<QLabel*>("CheckSummary")->text().contains("2 findings"));
        QTest::mouseClick(findings->viewport(), Qt::LeftButton, {}, findings->visualItemRect(findings->item(1)).center());
        QCOMPARE(window->sheetView()->selectedItem(), window->sheet().itemNamed("inventory/1"));
        QTest::mouseClick(findings->viewport(), Qt::LeftButton, {}, findings->visualItemRect(findings->item(0)).center());
        QCOMPARE(window->sheetView()->selectedItem(), window->sheet().itemNamed("body/left-hand"));
    }

    // "Take This Hero To..." shows every item's fate as a table that follows
    // the choices, and writes a new save beside the old one only when asked.
    void takesTheHeroToAnotherMode()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w);
        QVERIFY(window);
        const QByteArray before = readAll(window->path());
        window->runningGame = [] { return std::optional<QString>(); };
        window->findChild<QPushButton*>("TakeThisHero")->click();
        QWidget* dialog = window->takeHeroDialog();
        QVERIFY(dialog && dialog->isVisible());
        auto* table = dialog->findChild<QTableWidget*>("Preview");
        QCOMPARE(dialog->findChild<QComboBox*>("TargetMode")->currentText(), QStringLiteral("Multiplayer"));
        QCOMPARE(table->rowCount(), 20);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("body/head"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("stays"));
        QVERIFY(dialog->findChild<QLabel*>("Target")->text().startsWith(QLatin1String("Writes a new save, multi_0.sv;")));

        // The shareware game has no Gothic Plate: the table says so at once.
        dialog->findChild<QComboBox*>("TargetVersion")->setCurrentIndex(1);
        QCOMPARE(table->item(6, 0)->text(), QStringLiteral("body/chest"));
        QCOMPARE(table->item(6, 2)->text(), QStringLiteral("is cleared"));
        QVERIFY(dialog->findChild<QLabel*>("Target")->text().startsWith(QLatin1String("Writes a new save, share_0.sv;")));
        QVERIFY(!QFileInfo::exists(w.path("share_0.sv")));

        window->runningGame = [] { return std::optional<QString>(QStringLiteral("devilutionx (process 7)")); };
        auto* take = dialog->findChild<QPushButton*>("TakeHero");
        take->click();
        QVERIFY(dialog->findChild<QLabel*>("TakeStatus")->text().startsWith(QLatin1String("Nothing written: devilutionx (process 7) is running")));
        QVERIFY(!QFileInfo::exists(w.path("share_0.sv")));
        window->runningGame = [] { return std::optional<QString>(); };
        take->click();
        QCOMPARE(dialog->findChild<QLabel*>("TakeStatus")->text(), QStringLiteral("Wrote %1.").arg(w.path("share_0.sv")));
        QVERIFY(dialog->findChild<QLabel*>("Target")->text().startsWith(QLatin1String("Writes a new save, share_1.sv;")));
        QCOMPARE(readAll(window->path()), before);
        const auto checked = saves::checkSave(w.path("share_0.sv"));
        QVERIFY(std::holds_alternative<saves::SaveCheck>(checked));
        QCOMPARE(std::get<saves::SaveCheck>(checked).items, 18); // all but the plate and the Book of Stone Curse
        QVERIFY(std::get<saves::SaveCheck>(checked).findings.empty());
    }

    // The editor's name of an item from the save follows it: put from the
    // editor, the item is that slot's, unedited; moved to another slot, it
    // names that one; taken out, none.  The window's picture of the editor's item
    // follows a read at once.
    void theEditorsItemFollowsTheSave()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w);
        QVERIFY(window);
        const QString path = window->path();
        window->runningGame = [] { return std::optional<QString>(); };
        const auto g = saveview::SheetGeometry::forHero();
        const auto title = [&] { return w.window->windowTitle(); };
        QTest::mouseDClick(window->sheetView(), Qt::LeftButton, {}, g.spotRect(Spot::cell(Area::Inventory, 6, 0)).center());
        auto* gold = w.widget<QLineEdit>("IDGold");
        gold->setFocus();
        QTest::keyClicks(gold, "7");
        QCOMPARE(title(), QStringLiteral("Vandrel - [%1:inventory/3] *").arg(path));

        {
            Answering yes(QMessageBox::Yes);
            window->putEditorItem();
            QCOMPARE(yes.answered(), 1);
        }
        QCOMPARE(title(), QStringLiteral("Vandrel - [%1:inventory/8]").arg(path));

        const auto takeOut = [&](const QString& slot) {
            Answering yes(QMessageBox::Yes);
            window->removeItem(window->sheet().itemNamed(slot));
            QCOMPARE(yes.answered(), 1);
        };
        // The game fills the hole an item leaves with the last one.
        takeOut(QStringLiteral("inventory/0"));
        QCOMPARE(title(), QStringLiteral("Vandrel - [%1:inventory/0]").arg(path));
        takeOut(QStringLiteral("inventory/0"));
        QCOMPARE(title(), QStringLiteral("Vandrel *"));

        itemfile::Load_ItemFile(w.ed(), w.example("Potion of Healing.die", "potion.die"));
        const QImage loaded = ui::toImage(w.ed().f.GraphicImage.picture()).convertToFormat(QImage::Format_ARGB32);
        QTRY_COMPARE(window->findChild<QLabel*>("EditorItem")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), loaded);
    }

    // A drop where nothing is lit says why nothing happened, and leaves no
    // older message standing.
    void aDropWhereNothingIsLitSaysWhy()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w, "Short Sword.itm", "sword.itm"); // 1 x 3
        QVERIFY(window);
        const QByteArray before = readAll(window->path());
        auto* status = window->findChild<QLabel*>("Status");
        status->setText(QStringLiteral("Put the editor's item: done."));
        QString over;
        // On the 2 x 2 helm.
        dragAndDrop(window->sheetView(), ui::editorItemMime(), toLandAt(saveview::SheetGeometry::forHero(), Area::Inventory, 2, 0, {1, 3}),
                    [&] { over = status->text(); });
        QVERIFY2(over.startsWith(QLatin1String("Not there: the item takes 1 x 3 cells and ")), qPrintable(over));
        QVERIFY2(status->text().startsWith(QLatin1String("Nothing was changed: the item takes 1 x 3 cells and ")), qPrintable(status->text()));
        QCOMPARE(readAll(window->path()), before);
    }

    // A save named on the command line that is none, or not there, is told
    // as File > Open Saved Game tells it.
    void aSaveOnTheCommandLineIsToldAsTheMenuTellsIt()
    {
        QTemporaryDir saves;
        writeAll(saves.filePath("notasave.sv"), QByteArray(600, 'x'));
        for (const QString& name : {QStringLiteral("missing.sv"), QStringLiteral("notasave.sv")}) {
            const QString path = saves.filePath(name);
            m_env->forgetSettings();
            QString fromMenu, fromCommandLine;
            {
                WindowFixture w;
                QCOMPARE(w.start(), app::StartResult::Shown);
                NextDialog<QMessageBox> told([&](QMessageBox* box) {
                    fromMenu = box->text();
                    box->accept();
                });
                NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, path); });
                w.window->findChild<QAction*>("OpenSaved")->trigger();
                QTRY_COMPARE(told.shown(), 1);
            }
            {
                WindowFixture w;
                NextDialog<QMessageBox> told([&](QMessageBox* box) {
                    fromCommandLine = box->text();
                    box->accept();
                });
                QCOMPARE(w.start(path), app::StartResult::Shown);
                QTRY_COMPARE(told.shown(), 1);
                QVERIFY(w.window->saveWindows()->windows().isEmpty());
            }
            QVERIFY2(fromMenu.contains(path), qPrintable(fromMenu));
            QCOMPARE(fromCommandLine, fromMenu);
        }
    }

    void keyboard()
    {
        WindowFixture w;
        ui::SaveWindow* window = openAldric(w);
        QVERIFY(window);
        const QString path = window->path();
        ui::SaveSheetView* sheet = window->sheetView();
        sheet->setFocus();
        QCOMPARE(sheet->selection(), Spot::body(saves::Head));
        QTest::keyClick(sheet, Qt::Key_Down);
        QCOMPARE(sheet->selection(), Spot::body(saves::Chest));
        QTest::keyClick(sheet, Qt::Key_Tab);
        QCOMPARE(sheet->selection(), Spot::cell(Area::Inventory, 0, 0));
        QTest::keyClick(sheet, Qt::Key_Right);
        QCOMPARE(sheet->selection(), Spot::cell(Area::Inventory, 2, 0));
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Vandrel - [%1:inventory/1]").arg(path));
        QTest::keyClick(sheet, Qt::Key_Tab);
        QCOMPARE(sheet->selection(), Spot::belt(0));
    }

    void stashPagesStayInViewWhenTheFileChanges()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        const QString path = w.path("stash.sv");
        scene::Stash stash;
        QVERIFY(stash.writeTo(path));
        ui::SaveWindow* window = openFromTheMenu(w, path);
        QVERIFY(window);
        auto* label = window->findChild<QLabel*>("PageLabel");
        QCOMPARE(label->text(), QStringLiteral("page 1 of 100"));
        window->findChild<QToolButton*>("NextPage")->click();
        QTest::keyClick(window->sheetView(), Qt::Key_PageDown);
        QCOMPARE(label->text(), QStringLiteral("page 3 of 100"));
        QCOMPARE(window->sheet().itemAt(Spot::cell(Area::Stash, 3, 3), 2), window->sheet().itemNamed(QStringLiteral("stash/7")));

        stash.items.push_back({scene::madeItem(scene::base::Ring, 49, 30), 2, 0, 0});
        QVERIFY(stash.writeTo(path));
        QTRY_COMPARE(window->sheet().items().size(), std::size_t(9));
        QCOMPARE(label->text(), QStringLiteral("page 3 of 100"));
        QVERIFY(window->sheet().itemAt(Spot::cell(Area::Stash, 0, 0), 2) >= 0);

        // The page number goes to a page at once, and follows the keys.
        auto* number = window->findChild<QSpinBox*>("PageNumber");
        QCOMPARE(number->value(), 3);
        number->setValue(100);
        QCOMPARE(window->page(), 99);
        QVERIFY(!window->findChild<QToolButton*>("NextPage")->isEnabled());
        QTest::keyClick(window->sheetView(), Qt::Key_PageUp);
        QCOMPARE(number->value(), 99);
    }
};

QTEST_MAIN(TestSaveWindow)
#include "tst_savewindow.moc"
