/*
 * Shows one save, a hero's or a stash, and carries the user's changes into it. `m_save` holds the
 * save, `m_sheet` the picture of it that `m_view` draws, and `newSheet()` rebuilds the second from
 * the first whenever the save is another. Puts, moves and removals made here run through
 * `change()`, which asks about a running game, lets the save do the work, then renews the watch
 * and the sheet. The file watcher and the window's activation lead to `reload()`, which reads the
 * save again if the disk holds a different one. Item numbers count only for the current sheet, so
 * drags and reports name items by slot.
 */
#include "ui/SaveWindow.h"

#include "app/FileCommands.h"
#include "app/ItemCodeCommands.h"
#include "app/ItemForSave.h"
#include "app/PackedCopyCheck.h"
#include "app/PicturePreview.h"
#include "app/SavedItem.h"
#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "saves/RunningGame.h"
#include "saves/SaveBackup.h"
#include "ui/EditorItem.h"
#include "ui/ItemBoxView.h"
#include "ui/Pictures.h"
#include "ui/SaveSheetView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vandrel::ui {

using namespace saveview;

namespace {

// Carries two lines, the save's path and the item's slot: `itemMime()` writes them and the drag
// reader in `build()` takes them apart.
constexpr char SaveItemMimeType[] = "application/x-vandrel-save-item";
// Tells `dropped()` whose item it got. The source is this word, `FromLibrary` with a key behind
// it, or else the slot name of an item of this window.
const QString FromEditor = QStringLiteral("editor");
constexpr char LibraryItemMimeType[] = "application/x-vandrel-library-item";
const QString FromLibrary = QStringLiteral("library:");

// Both values go into one `arg()` call, which fills them in a single pass: a hero named "%2" stays
// as written instead of taking the file name.
QString titleOf(const SaveSheet& sheet, const QString& path)
{
    const QString who = sheet.hero() ? sheet.hero()->name : QStringLiteral("Stash");
    return QStringLiteral("%1 - %2").arg(who, QFileInfo(path).fileName());
}

// Nothing for a save without a hero file, and that absence is what makes the sheet and the title
// treat it as a stash. The three base values go in the order strength, magic, dexterity.
std::optional<Hero> heroOf(const saves::EditableSave& save)
{
    const saves::HeroFile* hero = save.hero();
    if (!hero)
        return std::nullopt;
    return Hero{save.contents().hero, hero->level(), hero->heroClass(), {hero->baseStrength(), hero->baseMagic(), hero->baseDexterity()}};
}

} // namespace

// `m_sheet` is built from `m_save`, not from the parameter, which has been moved from by then.
// Members are initialised in the order they are declared, so `m_save` has to stand before
// `m_sheet` in the class.
SaveWindow::SaveWindow(Editor& ed, app::GamePictures& pictures, saves::EditableSave save, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ed(ed), m_gamePictures(pictures), m_save(std::move(save)),
      m_sheet(m_save.contents(), heroOf(m_save), m_save.isStash())
{
    setObjectName(QStringLiteral("SaveWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    // `change()` asks this function before it writes. It can be exchanged, and an empty one counts
    // as no game running.
    runningGame = [] { return saves::runningGame(); };
    // The three calls after this one fill widgets that `build()` makes, so it has to come first.
    build();
    usePictureSource();
    showEditorItem();
    newSheet();

    // The game rewrites its save as a whole, under the same name, and so
    // does every change made here or by the command line; a save may also
    // be taken away and come back.  The folder tells of the last two.
    watch();
    // Each `start()` begins the 200 ms anew, so a burst of notices, as one rewrite of a file can
    // give, ends in one `reload()` after the last of them.
    m_changedOnDisk.setSingleShot(true);
    m_changedOnDisk.setInterval(200);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SaveWindow::fileChangedOnDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SaveWindow::fileChangedOnDisk);
    connect(&m_changedOnDisk, &QTimer::timeout, this, &SaveWindow::reload);
}

// Drops the old paths and adds them again, because `QFileSystemWatcher` stops watching a file that
// was removed or replaced. With the file gone only its folder is watched, and the folder's notice
// brings the window back here when the file returns. An empty list is not passed to
// `removePaths()`, which would warn about it.
void SaveWindow::watch()
{
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    const QFileInfo file(path());
    if (file.exists())
        m_watcher.addPath(file.absoluteFilePath());
    if (file.absoluteDir().exists())
        m_watcher.addPath(file.absolutePath());
}

// The watch is renewed at once, as the file may have been replaced, while the reading waits for
// the timer. Other files in the folder set this off too; `reload()` then finds the save unchanged
// and returns.
void SaveWindow::fileChangedOnDisk()
{
    watch();
    m_changedOnDisk.start();
}

namespace {

// A stash not made yet holds nothing to check.
std::variant<saves::SaveCheck, QString> checkOf(const saves::EditableSave& save)
{
    if (!save.exists())
        return saves::SaveCheck{};
    return saves::checkSave(save.path());
}

} // namespace

// A new sheet has neither tints nor marks for findings, so both are put on again before
// `showSheet()` draws it. Item numbers and `SheetItem` references taken from the former sheet must
// not be used after this call.
void SaveWindow::newSheet()
{
    m_sheet = SaveSheet(m_save.contents(), heroOf(m_save), m_save.isStash());
    // The port works the flags out when it loads a save; the original games
    // keep them as saved until the hero's worn items change.
    if (m_sheet.isStash())
        m_sheet.tintAgainst(m_stashHero ? std::optional(m_stashHero->stats) : std::nullopt);
    else if (m_save.isPortSave())
        m_sheet.tintForHero();
    // A check that fails leaves the list of findings empty and says nothing here; `checkSave()`
    // runs the same check and shows the reason.
    const auto checked = checkOf(m_save);
    m_findings = std::holds_alternative<saves::SaveCheck>(checked) ? std::get<saves::SaveCheck>(checked).findings
                                                                   : std::vector<saves::Finding>{};
    m_sheet.signFindings(m_findings);
    showSheet();
    emit sheetChanged();
}

// The check reads the file at the save's path, not the contents held in memory. Its findings are
// marked on the sheet first, then listed in a dialog that does not block the window, so that a
// line can be clicked and its item seen.
void SaveWindow::checkSave()
{
    const auto checked = checkOf(m_save);
    if (const QString* why = std::get_if<QString>(&checked)) {
        refuse(tr("Check the save"), *why);
        return;
    }
    const saves::SaveCheck& report = std::get<saves::SaveCheck>(checked);
    m_findings = report.findings;
    m_sheet.signFindings(m_findings);
    showSheet();

    // One report at a time: the former one goes before the next is made. Closing the dialog only
    // hides it, and as a child of the window it would otherwise stay until the window goes.
    delete m_checkReport;
    auto* dialog = new QDialog(this);
    m_checkReport = dialog;
    dialog->setObjectName(QStringLiteral("CheckReport"));
    dialog->setWindowTitle(tr("Check of %1").arg(QFileInfo(m_save.path()).fileName()));
    auto* column = new QVBoxLayout(dialog);
    const int found = int(report.findings.size());
    const QString items = report.items == 1 ? tr("1 item, %1 edited; ").arg(report.edited)
                                            : tr("%1 items, %2 edited; ").arg(report.items).arg(report.edited);
    const QString findings = found == 0   ? tr("nothing found: the games read the save as it shows")
                             : found == 1 ? tr("1 finding:")
                                          : tr("%1 findings:").arg(found);
    auto* summary = new QLabel(items + findings, dialog);
    summary->setObjectName(QStringLiteral("CheckSummary"));
    summary->setWordWrap(true);
    column->addWidget(summary);
    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("Findings"));
    for (const saves::Finding& f : report.findings) {
        auto* line = new QListWidgetItem(QStringLiteral("%1: %2: %3").arg(f.slot, f.kind, f.text), list);
        // The slot is kept beside the text, so that selecting a line does not have to parse what
        // it shows.
        line->setData(Qt::UserRole, f.slot);
    }
    list->setMinimumWidth(520);
    column->addWidget(list);
    // A click on the line that is already current changes nothing in the list, so
    // `currentItemChanged` stays silent; this connection brings the user back to the item all the
    // same. The one below serves the keyboard, and its line is null when no line is current.
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* line) { selectSlot(line->data(Qt::UserRole).toString()); });
    connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* line) {
        if (line)
            selectSlot(line->data(Qt::UserRole).toString());
    });
    dialog->show();
}

// The name is looked up in the sheet as it is now, so a report older than the last change does
// nothing for a slot that has gone. The page is turned before the selection is set, since a spot
// names a cell but not the page it is on.
void SaveWindow::selectSlot(const QString& slot)
{
    const int item = m_sheet.itemNamed(slot);
    if (item < 0)
        return;
    const saveview::SheetItem& shown = m_sheet.item(item);
    if (shown.area == Area::Stash && shown.page >= 0)
        showPage(shown.page);
    if (const auto spot = m_sheet.spotOf(item))
        m_view->select(*spot);
}

// Only the tints differ, so the sheet is kept and tinted again instead of rebuilt. The hero is
// remembered in `m_stashHero` because `newSheet()` needs it after each change or reload. A hero's
// save, or the hero already set, changes nothing.
void SaveWindow::setStashHero(const std::optional<StashHero>& hero)
{
    if (!m_save.isStash() || hero == m_stashHero)
        return;
    m_stashHero = hero;
    m_sheet.tintAgainst(hero ? std::optional(hero->stats) : std::nullopt);
    showSheet();
}

// The counterpart of `setStashHero()`: a hero's window gives its name and stats in the form a
// stash window takes. Nothing when the sheet has no hero stats; the name is read only after that
// test.
std::optional<SaveWindow::StashHero> SaveWindow::stashHero() const
{
    const auto stats = m_sheet.heroStats();
    if (!stats)
        return std::nullopt;
    return StashHero{m_sheet.hero()->name, *stats};
}

// Turns a spot of the view into a place of the save. A slot outside the grids is named by its
// index alone. A cell is named by its coordinates, in the stash with the page shown: cell 3, 4 on
// page() 2 gives x 3, y 4, page 2. To replace, the item lying there is named by its index instead,
// and with no item under the spot only the area is left.
saves::Place SaveWindow::placeOf(const Spot& spot, bool replace) const
{
    if (!spot.isCell())
        return saves::Place{spot.area, spot.slot, {}, {}, {}};
    if (replace) {
        const int there = m_sheet.itemAt(spot, page());
        return saves::Place{spot.area, there >= 0 ? std::optional(m_sheet.item(there).index) : std::nullopt, {}, {}, {}};
    }
    return saves::Place{spot.area, {}, spot.x, spot.y, spot.area == Area::Stash ? std::optional(page()) : std::nullopt};
}

// Makes the function a drag asks about each place: no value means the place takes the record, a
// text says why it does not. `moving` is the item's number on the sheet, -1 for a record from
// outside. For a moved item over cells the answer is worked out once, here; slots and replacements
// are asked of the save each time. The function holds `this`, so it must not outlive the window.
WhyNot SaveWindow::whyNotFor(const QByteArray& record, int moving) const
{
    // A moved item still holds its own cells in the save: whether the grid
    // takes it is asked of its own place, the cells are the sheet's to tell.
    std::optional<QString> inGrid;
    if (moving >= 0)
        inGrid = m_save.whyNot(record, saves::Place{m_sheet.item(moving).area, m_sheet.item(moving).index, {}, {}, {}}, true);
    return [this, record, moving, inGrid](const Spot& spot, bool replace) -> std::optional<QString> {
        if (moving >= 0 && spot.isCell() && !replace)
            return inGrid;
        return m_save.whyNot(record, placeOf(spot, replace), replace);
    };
}

// Runs once, from the constructor. The widgets get the window or one of its children as parent and
// are deleted with it.
void SaveWindow::build()
{
    auto* column = new QVBoxLayout(this);

    auto* heading = new QHBoxLayout;
    m_heroLine = new QLabel(this);
    m_heroLine->setObjectName(QStringLiteral("HeroLine"));
    QFont bold = m_heroLine->font();
    bold.setBold(true);
    m_heroLine->setFont(bold);
    m_gold = new QLabel(this);
    m_gold->setObjectName(QStringLiteral("Gold"));
    heading->addWidget(m_heroLine);
    heading->addStretch();
    heading->addWidget(m_gold);
    column->addLayout(heading);

    auto* middle = new QHBoxLayout;
    m_view = new SaveSheetView(m_pictures, this);
    middle->addWidget(m_view, 0, Qt::AlignTop);
    // The item box is hidden while there is no item to describe. The area around it keeps its
    // minimum width, so the space beside the view stays.
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("DescriptionArea"));
    side->setMinimumWidth(320); // the game's box is 288 pixels wide
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    m_description = new ItemBoxView(false, side);
    m_description->setObjectName(QStringLiteral("SaveItemBox"));
    sideColumn->addWidget(m_description, 0, Qt::AlignLeft | Qt::AlignTop);
    sideColumn->addStretch();
    middle->addWidget(side, 0);
    middle->addStretch();
    column->addLayout(middle);

    m_pageBar = new QWidget(this);
    auto* pages = new QHBoxLayout(m_pageBar);
    pages->setContentsMargins(0, 0, 0, 0);
    m_previous = new QToolButton(m_pageBar);
    m_previous->setObjectName(QStringLiteral("PreviousPage"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(tr("Previous page (Page Up)"));
    m_next = new QToolButton(m_pageBar);
    m_next->setObjectName(QStringLiteral("NextPage"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(tr("Next page (Page Down)"));
    // A page number to go to at once: the stash has a hundred.
    m_pageNumber = new QSpinBox(m_pageBar);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setRange(1, saves::StashPages);
    m_pageNumber->setAccessibleName(tr("Page"));
    m_pageLabel = new QLabel(m_pageBar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    pages->addWidget(m_previous);
    pages->addWidget(m_pageNumber);
    pages->addWidget(m_next);
    pages->addWidget(m_pageLabel);
    pages->addStretch();
    column->addWidget(m_pageBar);
    // No limits are tested here: `showPageBar()` disables the button that would lead past the
    // first or the last page.
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(page() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(page() + 1); });
    // The user counts pages from 1 and `page()` from 0, so 7 in the box opens page 6.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });

    m_unplaced = new QLabel(this);
    m_unplaced->setObjectName(QStringLiteral("Unplaced"));
    m_unplaced->setWordWrap(true);
    column->addWidget(m_unplaced);

    auto* bottom = new QHBoxLayout;
    m_editorItem = new QLabel(this);
    m_editorItem->setObjectName(QStringLiteral("EditorItem"));
    m_editorItem->setFrameShape(QFrame::StyledPanel);
    // A picture of the item box's size, centred, has 2 pixels free on each side for the frame.
    m_editorItem->setFixedSize(app::ItemBoxWidth + 4, app::ItemBoxHeight + 4);
    m_editorItem->setAlignment(Qt::AlignCenter);
    m_editorItem->setToolTip(tr("The editor's item: drag it onto a place"));
    new EditorItemDrag(m_editorItem, m_ed);
    m_put = new QPushButton(tr("&Put Editor's Item"), this);
    m_put->setObjectName(QStringLiteral("PutEditorItem"));
    m_put->setAutoDefault(true); // Enter puts the item while the button has the focus
    connect(m_put, &QPushButton::clicked, this, &SaveWindow::putEditorItem);
    m_check = new QPushButton(tr("Chec&k Save"), this);
    m_check->setObjectName(QStringLiteral("CheckSave"));
    m_check->setToolTip(tr("What the games would keep, change or reject in this save"));
    connect(m_check, &QPushButton::clicked, this, &SaveWindow::checkSave);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    bottom->addWidget(m_editorItem);
    bottom->addWidget(m_put, 0, Qt::AlignVCenter);
    bottom->addWidget(m_check, 0, Qt::AlignVCenter);
    bottom->addWidget(m_status, 1);
    column->addLayout(bottom);

    // `showDescription()` takes no item number from either signal; it asks the view, since the
    // mouse and the selection may name different items.
    connect(m_view, &SaveSheetView::pointedAt, this, &SaveWindow::showDescription);
    connect(m_view, &SaveSheetView::selectionChanged, this, &SaveWindow::showDescription);
    connect(m_view, &SaveSheetView::pageChanged, this, &SaveWindow::showPageBar);
    connect(m_view, &SaveSheetView::activated, this, &SaveWindow::openItem);
    connect(m_view, &SaveSheetView::removeAsked, this, &SaveWindow::removeItem);
    connect(m_view, &SaveSheetView::dropped, this, &SaveWindow::dropped);
    connect(m_view, &SaveSheetView::dragNote, m_status, &QLabel::setText);
    connect(m_view, &SaveSheetView::menuAsked, this, [this](int item, QPoint at) {
        QMenu menu(this);
        menu.addAction(tr("&Open in Editor"), this, [this, item] { openItem(item); });
        menu.addAction(tr("Copy Item &Code"), this, [this, item] { copyItemCode(item); });
        menu.addAction(tr("&Delete..."), this, [this, item] { removeItem(item); });
        menu.exec(at);
    });

    auto* copyCode = new QAction(tr("Copy Item Code"), this);
    copyCode->setObjectName(QStringLiteral("CopyItemCode"));
    copyCode->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyCode, &QAction::triggered, this, [this] {
        // The shortcut goes by the selection and not by the mouse; without a selected item it does
        // nothing.
        if (const int item = m_view->selectedItem(); item >= 0)
            copyItemCode(item);
    });
    auto* pasteCode = new QAction(tr("Paste Item Code"), this);
    pasteCode->setObjectName(QStringLiteral("PasteItemCode"));
    pasteCode->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), QKeySequence::Paste});
    connect(pasteCode, &QAction::triggered, this, &SaveWindow::pasteItemCode);
    // A shortcut works only when its action belongs to a widget, and no menu or button here holds
    // these two.
    addActions({copyCode, pasteCode});

    // The first function reads what is dragged over the view, trying the editor's item, then a
    // library item, then an item of this window; for other data it returns nothing and the view
    // does not take the drag. The second writes the data for a drag that starts here.
    m_view->setDragHandlers(
        [this](const QMimeData* data) -> std::optional<SaveSheetView::DragInfo> {
            if (carriesEditorItem(data))
                return editorItemDrag();
            if (data && data->hasFormat(QString::fromLatin1(LibraryItemMimeType))) {
                // "key\ngame\nrecord in hex": the record is this save's to take or refuse.
                const QList<QByteArray> what = data->data(QString::fromLatin1(LibraryItemMimeType)).split('\n');
                if (what.size() != 3)
                    return std::nullopt;
                // From any program that drags: only a whole record is looked at.
                const QByteArray record = QByteArray::fromHex(what[2]);
                // `fromHex()` skips characters that are not hex digits, so spoiled text shows up
                // as a wrong length. A game name other than "hellfire" is measured as a Diablo
                // record.
                if (record.size() != (what[1] == "hellfire" ? 372 : 368))
                    return std::nullopt;
                // A record whose size cannot be told counts as 0 by 0 cells; the drag goes on, and
                // `whyNotFor()` still answers for each place.
                const auto size = saves::footprintOf(record, m_save.hellfire()).value_or(Footprint{0, 0});
                saveview::WhyNot why = whyNotFor(record, -1);
                // The drag is taken although no place will accept it: each spot answers with this
                // text, so the user learns the reason instead of seeing the drag ignored.
                if ((what[1] == "hellfire") != m_save.hellfire())
                    why = [text = tr("an item of the other game: open it in the editor and put it from there")](
                              const saveview::Spot&, bool) -> std::optional<QString> { return text; };
                return SaveSheetView::DragInfo{{size, -1}, why, FromLibrary + QString::fromLatin1(what[0])};
            }
            if (!data || !data->hasFormat(QString::fromLatin1(SaveItemMimeType)))
                return std::nullopt;
            const QStringList what = QString::fromUtf8(data->data(QString::fromLatin1(SaveItemMimeType))).split(QLatin1Char('\n'));
            // The path has to be this window's own, so an item dragged from another save's window
            // is not taken. The slot is looked up afresh and gives -1 if the sheet has lost it
            // since the drag began.
            const int item = what.size() == 2 && what[0] == path() ? m_sheet.itemNamed(what[1]) : -1;
            if (item < 0)
                return std::nullopt;
            const SheetItem& it = m_sheet.item(item);
            // An item lying in a grid has its cells on the sheet; one without cells there, such as
            // a worn one, gets its size from its record.
            const Footprint size = it.cells ? Footprint{it.cells->width, it.cells->height}
                                            : saves::footprintOf(it.saved.record, m_save.hellfire()).value_or(Footprint{0, 0});
            // The slot travels as the source, and `dropped()` parses it back into the place to
            // move from.
            return SaveSheetView::DragInfo{{size, item}, whyNotFor(it.saved.record, item), it.saved.slot};
        },
        [this](int item) { return itemMime(item); });
}

// Describes the editor's item as a drag from outside, hence -1 for the item moved. It serves real
// drags and the standing light alike, so both light places by the same test. Nothing when the
// editor's fields make no record for this save's game.
std::optional<SaveSheetView::DragInfo> SaveWindow::editorItemDrag()
{
    const auto record = editorRecordAsItIs(m_ed, m_save.hellfire());
    if (!record)
        return std::nullopt;
    const auto size = saves::footprintOf(*record, m_save.hellfire()).value_or(Footprint{0, 0});
    return SaveSheetView::DragInfo{{size, -1}, whyNotFor(*record, -1), FromEditor};
}

// The picture is renewed on each call; the light and the message only while the window waits to
// put the item. Thus an edit that makes the item unfit puts the light out and says why, and a
// later one can bring it back.
void SaveWindow::showEditorItem()
{
    m_editorItem->setPixmap(QPixmap::fromImage(toImage(m_ed.f.GraphicImage.picture())));
    if (!m_waitsToPut)
        return;
    // Lit cells for an item the save refuses anyway would only mislead.
    const auto record = editorRecordAsItIs(m_ed, m_save.hellfire());
    const bool somewhere = record && !m_save.freePlaces(*record).empty();
    m_view->setStandingLight(somewhere ? editorItemDrag() : std::nullopt);
    if (somewhere)
        return;
    // A place with only an area asks whether the save would take the item there at all. If that
    // gives no reason, the item itself is fine and the want of room is what is told.
    const saves::Place anywhere{m_save.isStash() ? Area::Stash : Area::Inventory, {}, {}, {}, {}};
    const QString why = record ? m_save.whyNot(*record, anywhere).value_or(tr("there is no room for it"))
                               : tr("its fields do not make an item of this save's game");
    m_status->setText(tr("The editor's item has no place in this save: %1").arg(why));
}

void SaveWindow::waitToPut()
{
    // Set before the call below, because `showEditorItem()` leaves the light alone unless the
    // window is waiting. If it finds no place, its message stays in the status line.
    m_waitsToPut = true;
    showEditorItem();
    if (m_view->hasStandingLight())
        m_status->setText(tr("The editor's item fits the places lit: drop it on one, or put it with the button."));
    m_put->setFocus();
}

// Reached by Escape and by a put that succeeded. A put that was refused or called off leaves the
// light on for another try.
void SaveWindow::stopWaitingToPut()
{
    m_waitsToPut = false;
    m_view->setStandingLight(std::nullopt);
}

void SaveWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up only while the window waits; at other times it goes on to `QWidget` like
    // any other key.
    if (event->key() == Qt::Key_Escape && m_waitsToPut) {
        stopWaitingToPut();
        m_status->clear();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The item is named by its slot, not its number, since the sheet may be rebuilt while the drag is
// under way. The caller owns the data returned.
QMimeData* SaveWindow::itemMime(int item) const
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(SaveItemMimeType), (path() + QLatin1Char('\n') + m_sheet.item(item).saved.slot).toUtf8());
    return data;
}

// The view alone holds the page; the window keeps no copy that could differ from it.
int SaveWindow::page() const { return m_view->page(); }

void SaveWindow::showPage(int page) { m_view->setPage(page); }

// Shows `m_sheet` as it stands, without building it anew: new tints or findings need only this
// call, new contents need `newSheet()`.
void SaveWindow::showSheet()
{
    setWindowTitle(titleOf(m_sheet, path()));
    if (const auto& hero = m_sheet.hero())
        m_heroLine->setText(tr("%1, level %2 %3").arg(hero->name).arg(hero->level).arg(className(hero->heroClass)));
    else if (m_stashHero)
        m_heroLine->setText(tr("Stash, in red what %1 cannot use").arg(m_stashHero->name));
    else
        m_heroLine->setText(tr("Stash"));
    m_gold->setText(tr("Gold: %1").arg(m_sheet.gold()));
    // The view keeps a pointer to `m_sheet`. The address stays the same when `newSheet()` assigns
    // to the member, so this call is what tells the view that the contents are new.
    m_view->setSheet(&m_sheet);

    QStringList unplaced;
    for (const int i : m_sheet.unplaced())
        unplaced << QStringLiteral("%1 %2").arg(m_sheet.item(i).saved.slot, saves::shownName(m_sheet.item(i).saved.record));
    m_unplaced->setVisible(!unplaced.isEmpty());
    m_unplaced->setText(tr("The grid does not show: %1").arg(unplaced.join(QStringLiteral("; "))));
    showPageBar();
    showDescription();
}

void SaveWindow::showPageBar()
{
    m_pageBar->setVisible(m_sheet.isStash());
    m_pageLabel->setText(tr("page %1 of %2").arg(page() + 1).arg(saves::StashPages));
    // Without the blocker `setValue()` would send `valueChanged`, and the page bar would ask for a
    // page while it is only showing the present one.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(page() + 1);
    m_previous->setEnabled(page() > 0);
    m_next->setEnabled(page() < saves::StashPages - 1);
}

// The item under the mouse goes before the selected one, so pointing previews an item and leaving
// it brings the selection back. The box is hidden when there is no item or its record cannot be
// turned into members.
void SaveWindow::showDescription()
{
    const int item = m_view->pointedItem() >= 0 ? m_view->pointedItem() : m_view->selectedItem();
    const auto members = item >= 0 ? describe::membersFromRecord(m_sheet.item(item).saved.record) : std::nullopt;
    m_description->setVisible(members.has_value());
    if (members)
        m_description->setDescription(describe::describeItem(*members, m_save.hellfire() ? Game::Hellfire : Game::Diablo));
}

// Runs at each activation, which is when a choice made in the main window can have changed. The
// same source is not set twice once pictures have been asked for.
void SaveWindow::usePictureSource()
{
    // The pictures follow the main window's choice: the game's, else the library's.
    const gamedata::GameData* data = m_gamePictures.data();
    if (data == m_pictureSource && m_pictures.asked() > 0)
        return;
    m_pictureSource = data;
    const Game game = m_save.hellfire() ? Game::Hellfire : Game::Diablo;
    m_pictures.setSource(
        [this, game](int graphic) -> Picture {
            // The game data is fetched at each request and not captured, as it may have changed or
            // gone since the source was set. If it is missing or has no such picture, the
            // library's is used.
            if (gamedata::GameData* d = m_gamePictures.data()) {
                auto picture = d->itemPicture(game, graphic);
                if (auto* p = std::get_if<Picture>(&picture))
                    return std::move(*p);
            }
            return app::libraryGraphicPicture(m_ed, graphic);
        },
        // The game's pictures fit their cells; the library's are larger.
        [this](int graphic) { return app::libraryGraphicCloseUp(m_ed, graphic); });
    m_view->update();
}

// Coming to the front is the moment to catch up with what was done elsewhere: the picture source,
// the editor's item and the save on disk. The event still goes on to `QWidget`.
bool SaveWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        usePictureSource();
        showEditorItem();
        // Whatever the watch saw or missed, the window shows the save as it is.
        reload();
        emit activated();
    }
    return QWidget::event(event);
}

void SaveWindow::editorItemChanged()
{
    // A read changes many fields at once: the window follows once, after.
    if (m_editorItemPending)
        return;
    m_editorItemPending = true;
    // Zero milliseconds means once control is back in the event loop: twenty fields set in one go
    // ask for one update. With `this` as context the call is dropped if the window is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
        m_editorItemPending = false;
        showEditorItem();
    });
}

// Opening replaces what the editor holds, so a "no" to the question about unsaved changes stops it
// before anything is loaded.
void SaveWindow::openItem(int item)
{
    if (!app::Ask_SaveChanges(m_ed))
        return;
    app::Load_SavedItem(m_ed, path(), m_save.contents(), m_sheet.item(item).saved);
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
}

// The one way this window writes its save. `act` does the writing under the `Safety` it is given,
// and true is returned only if it reports success. By then the sheet has been rebuilt, so callers
// must not go on using items of the old one. `what` names the change in the messages.
bool SaveWindow::change(const QString& what, const std::function<saves::ChangeResult(const saves::Safety&)>& act)
{
    saves::Safety safety;
    // The window puts the question about a running game itself, so the save is told that none
    // runs; `force` is set only after the user has said yes.
    safety.runningGame = [] { return std::optional<QString>(); }; // asked below
    if (const auto running = runningGame ? runningGame() : std::nullopt) {
        const auto answer = QMessageBox::question(
            this, windowTitle(),
            tr("%1 is running. A running game keeps the save in memory and writes it over any change when it saves; "
               "close the game first.\n\nChange the save anyway?")
                .arg(*running),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        safety.force = true;
    }
    // Copied before `act` alters the save, because `followSavedItem()` is given the contents from
    // before and after.
    const saves::SaveContents before = m_save.contents();
    const saves::ChangeResult result = act(safety);
    if (!result.done()) {
        // A failure while the file differs from the one shown is met with an offer to read it
        // again; other failures are only reported.
        if (m_save.changedOnDisk()) {
            // The window shows a save that is no more: it may show it as it is now.
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("%1: %2\n\nThe save on disk is not the one this window shows. Read it again?").arg(what, result.message),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            // Written before `reload()`, whose own message then takes its place.
            m_status->setText(tr("Nothing changed."));
            if (answer == QMessageBox::Yes)
                reload();
            return false;
        }
        refuse(what, result.message);
        return false;
    }
    // A result that names no backup leaves the name from an earlier change standing, which
    // `keptBeforeChange()` goes on telling.
    if (!result.backup.isEmpty())
        m_backup = result.backup;
    QString status = tr("%1: done.").arg(what);
    if (result.seedChanged)
        status += tr(" The save held the same item: the new one's seed %1 became %2.").arg(result.oldSeed).arg(result.newSeed);
    if (!result.backup.isEmpty())
        status += tr(" The save before this session's changes is kept as %1.").arg(QFileInfo(result.backup).fileName());
    QStringList removed;
    for (const QString& old : result.backupsRemoved)
        removed << QFileInfo(old).fileName();
    if (removed.size() == 1)
        status += tr(" The oldest backup, %1, was removed: the five most recent are kept.").arg(removed.front());
    else if (!removed.isEmpty())
        status += tr(" The oldest backups, %1, were removed: the five most recent are kept.").arg(removed.join(QStringLiteral(", ")));
    m_status->setText(status);
    // The save is a new file now: the watch follows it, not the bytes left to the backup.
    watch();
    newSheet();
    app::followSavedItem(m_ed, path(), before, m_save.contents());
    // The slot belongs to the contents just written, so it is looked up only after `newSheet()`.
    // If the sheet has no such item the selection is not touched.
    if (const int item = m_sheet.itemNamed(result.slot); item >= 0)
        if (const auto spot = m_sheet.spotOf(item))
            m_view->select(*spot);
    return true;
}

void SaveWindow::warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

void SaveWindow::refuse(const QString& what, const QString& why)
{
    warn(tr("%1: %2").arg(what, why));
    m_status->setText(tr("Nothing changed."));
}

// Tested in this order: a backup this window has already made, a stash with no file yet, and
// otherwise the name the next backup will get. `reload()` clears `m_backup`, so after a fresh read
// a new backup is announced again.
QString SaveWindow::keptBeforeChange() const
{
    if (!m_backup.isEmpty())
        return tr("The save as it was before this window's first change is kept in %1.").arg(m_backup);
    if (!m_save.exists())
        return tr("The stash file is new: it needs no backup.");
    return tr("The save is kept as it is now in %1 first.").arg(saves::nextBackupName(path()));
}

// The end of the questions asked before the editor's item is written. The advice about Load Game
// concerns a hero's items and is left out for a stash.
QString SaveWindow::beforeWriting() const
{
    return tr("%1\n\nClose the game before you go on.%2")
        .arg(keptBeforeChange(),
             m_save.isStash() ? QString() : tr(" In the game, use Load Game: New Game makes the hero's items anew."));
}

// Asks nothing about the place or a replacement; callers have done so. `change()` returns only
// success or failure, so the slot is carried out through the captured variable, which is sound
// because `act` runs before `change()` returns.
bool SaveWindow::putRecord(const QByteArray& record, const saves::Place& to, bool replace)
{
    QString slot;
    const bool done = change(tr("Put the editor's item"), [&](const saves::Safety& safety) {
        saves::ChangeResult result = m_save.put(record, to, replace, safety);
        slot = result.slot;
        return result;
    });
    if (!done)
        return false;
    stopWaitingToPut();
    // Added to the text `change()` has just set, so the word about the backup stays readable.
    if (const auto remade = app::packedCopyWarning(m_save, slot))
        m_status->setText(tr("%1 %2.").arg(m_status->text(), *remade));
    app::adoptPutItem(m_ed, path(), m_save.contents(), slot);
    return true;
}

// Nothing means that the caller should simply stop: a refusal has been shown here already, and a
// declined item needs no message.
std::optional<QByteArray> SaveWindow::editorItem(const std::optional<app::SourceRecord>& source)
{
    const app::ItemForSave item = app::itemForSave(m_ed, m_save.hellfire(), m_save.isPortSave(), source);
    if (item.declined)
        return std::nullopt;
    if (!item.refusal.isEmpty()) {
        warn(tr("The editor's item cannot go into this save: %1").arg(item.refusal));
        return std::nullopt;
    }
    return item.record;
}

// Makes the three lines the drag reader splits: key, game, record. The record goes as hex because
// its raw bytes could hold a line break; 372 bytes become 744 digits. The caller owns the result.
QMimeData* SaveWindow::libraryItemMime(qint64 key, bool hellfire, const QByteArray& record)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(LibraryItemMimeType),
                  QByteArray::number(key) + '\n' + (hellfire ? "hellfire" : "diablo") + '\n' + record.toHex());
    return data;
}

void SaveWindow::putEditorItem()
{
    put(std::nullopt);
}

void SaveWindow::copyItemCode(int item)
{
    app::copyRecordCode(m_ed, m_sheet.item(item).saved.record, m_save.hellfire());
}

void SaveWindow::pasteItemCode()
{
    const auto source = app::Paste_ItemCode(m_ed);
    if (!source)
        return;
    // Brings the picture up to date before `put()` opens its question.
    showEditorItem();
    put(source);
}

// Chooses the place itself: in a stash the page shown, or any page if that one refuses; for a hero
// the first free place. The save is asked once more and then the user, with No as the default
// button. It never replaces an item.
void SaveWindow::put(const std::optional<app::SourceRecord>& source)
{
    const auto record = editorItem(source);
    if (!record)
        return;
    std::optional<saves::Place> place;
    if (m_save.isStash()) {
        place = saves::Place{Area::Stash, {}, {}, {}, page()};
        // `whyNot()` has a value when the place refuses. The second place names no page, which
        // leaves the choice to the save.
        if (m_save.whyNot(*record, *place))
            place = saves::Place{Area::Stash, {}, {}, {}, {}};
    } else if (const auto free = m_save.freePlaces(*record); !free.empty()) {
        place = free.front();
    } else {
        // No place is free; this blank one is passed on so that `whyNot()` below can word the
        // refusal.
        place = saves::Place{};
    }
    const QString what = tr("Put the editor's item");
    if (const auto why = m_save.whyNot(*record, *place))
        return refuse(what, *why);

    QString where = saves::placeName(*place);
    // Pages are stored from 0 and shown from 1: page 0 reads "page 1 of the stash".
    if (place->area == Area::Stash)
        where = place->page ? tr("page %1 of the stash").arg(*place->page + 1) : tr("the first page of the stash with room");
    const QString question =
        tr("Put %1 into %2 at %3?\n\n%4").arg(saves::shownName(*record), QFileInfo(path()).fileName(), where, beforeWriting());
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    putRecord(*record, *place, false);
}

void SaveWindow::removeItem(int item)
{
    const SheetItem& it = m_sheet.item(item);
    const QString slot = it.saved.slot;
    const auto answer = QMessageBox::question(this, windowTitle(),
                                              tr("Take %1 (%2) out of the save?").arg(saves::shownName(it.saved.record), slot),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The slot name was taken from the sheet and not typed or dragged in, so it is expected to
    // parse; `std::get` would throw if it did not.
    const auto place = saves::parseSlot(slot);
    change(tr("Take out %1").arg(slot), [&](const saves::Safety& safety) { return m_save.remove(std::get<saves::Place>(place), safety); });
}

// Builds the target first, then acts by source: the editor's item is put, a library item is handed
// on by signal, an item of this window is moved. Only a replacement by the editor's item is
// confirmed here.
void SaveWindow::dropped(const Drop& drop, const QString& source)
{
    saves::Place to;
    to.area = drop.spot.area;
    // An item in a grid is replaced by naming its index, a slot is named by its own number whether
    // it is full or empty, and free cells are named by coordinates. These come from `drop.cells`,
    // where the item would lie, and not from the spot. Cells 2, 5 dropped on while page() is 3
    // give x 2, y 5, page 3.
    if (drop.kind == Drop::Kind::Replace && drop.spot.isCell())
        to.index = m_sheet.item(drop.replaced).index;
    else if (!drop.spot.isCell())
        to.index = drop.spot.slot;
    else {
        to.x = drop.cells.x;
        to.y = drop.cells.y;
        if (drop.spot.area == Area::Stash)
            to.page = page();
    }
    if (source == FromEditor) {
        const bool replace = drop.kind == Drop::Kind::Replace;
        if (replace) {
            const SheetItem& old = m_sheet.item(drop.replaced);
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("Replace %1 (%2) with the editor's item?\n\n%3").arg(saves::shownName(old.saved.record), old.saved.slot, beforeWriting()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        if (const auto record = editorItem())
            putRecord(*record, to, replace);
        return;
    }
    if (source.startsWith(FromLibrary)) {
        // The key behind the prefix and the target are all the signal carries; nothing is written
        // to the save here.
        emit libraryItemDropped(source.mid(FromLibrary.size()).toLongLong(), to);
        return;
    }
    const auto from = saves::parseSlot(source);
    // A source that does not parse as a slot is passed over without a message.
    if (const auto* place = std::get_if<saves::Place>(&from))
        change(tr("Move %1").arg(source), [&](const saves::Safety& safety) { return m_save.move(*place, to, safety); });
}

// Called by the timer, at activation and from `change()`, so it may run often; as long as the disk
// holds what the window knows, it stops at the first test.
void SaveWindow::reload()
{
    // The window's own change comes back as written: the session, and the
    // backup it made, stay.
    if (!m_save.changedOnDisk())
        return;
    // Not under a question the user is answering about the save as shown:
    // once it is answered.
    if (QApplication::activeModalWidget()) {
        // Tries again after another 200 ms, and so on until no modal dialog is open.
        m_changedOnDisk.start();
        return;
    }
    auto opened = saves::EditableSave::open(path());
    // If the file cannot be read, the save and the sheet stay as they were, and only the status
    // line tells of it.
    if (const auto* failed = std::get_if<saves::ChangeResult>(&opened)) {
        m_status->setText(tr("The save cannot be read now: %1").arg(failed->message));
        return;
    }
    // Taken before `m_save` is replaced, for `followSavedItem()` at the end, which gets both
    // states as it does after a change made here.
    const saves::SaveContents before = m_save.contents();
    m_save = std::get<saves::EditableSave>(std::move(opened));
    m_backup.clear(); // the next change backs up the save as it is now
    watch();
    newSheet();
    m_status->setText(tr("The save changed on disk and was read again."));
    app::followSavedItem(m_ed, path(), before, m_save.contents());
}

} // namespace vandrel::ui
