/*
 * Shows a library of game items as a filtered list or picture grid, with a grail page, and moves
 * items between saves and the vault. The constructor opens the library, builds the widgets, then
 * stacks live filter, model and sorting proxy, so a view row must be mapped back through the proxy
 * before the model is asked for its item. Saves are scanned on a worker thread that posts progress
 * to the window's thread, where rows are reloaded in batches. Moves to or from a save run one
 * path: ask permission once, do the move, refresh the affected save windows, rescan and reload.
 */
#include "ui/LibraryWindow.h"

#include "app/FileCommands.h"
#include "app/ItemCodeCommands.h"
#include "app/PicturePreview.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "gamedata/GameData.h"
#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "saves/SaveContents.h"
#include "ui/ItemBoxView.h"
#include "ui/LibraryModel.h"
#include "ui/Pictures.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vandrel::ui {

namespace {

// The format a drag must carry to be taken by the vault area. Its payload is UTF-8 text of two
// lines, the save's path and then the slot, as dropEvent reads it.
constexpr char SaveItemMimeType[] = "application/x-vandrel-save-item";
// The box item pictures are fitted into, in pixels. The list's icons of 14 by 21 are a quarter of
// it each way, so both views keep the same 2:3 shape.
const QSize GridBox(56, 84);

// The library's vault: an item of a saved game dropped here goes into it.
class VaultDropArea : public QLabel {
public:
    // The area only recognises the drop and hands on the two strings; the move itself belongs to
    // the callback, which build() points at LibraryWindow::takeIntoVault.
    VaultDropArea(std::function<void(const QString& save, const QString& slot)> dropped, QWidget* parent)
        : QLabel(parent), m_dropped(std::move(dropped))
    {
        setAcceptDrops(true);
        setFrameShape(QFrame::StyledPanel);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setMinimumHeight(48);
        setText(LibraryWindow::tr("The vault: drop an item of a saved game here to keep it in the vault"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Accepting here is what lets Qt go on to offer moves and the drop; a drag in another
        // format is left unaccepted, so it cannot be dropped here.
        if (event->mimeData()->hasFormat(QString::fromLatin1(SaveItemMimeType)))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasFormat(QString::fromLatin1(SaveItemMimeType)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        // Exactly two parts are wanted: "a.sv", a newline and "slot" split into what[0] = "a.sv"
        // and what[1] = "slot". A payload with no newline gives one part, one with two newlines
        // gives three, and both are ignored without accepting the drop.
        const QStringList what = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(SaveItemMimeType))).split(u'\n');
        if (what.size() != 2)
            return;
        // The event is accepted now because it does not outlive this handler. The strings are
        // captured by value for the same reason, and with this area as the timer's context the
        // call is dropped if the area is destroyed first.
        event->acceptProposedAction();
        // After the drag has ended: the question asked next is modal.
        QTimer::singleShot(0, this, [this, what] { m_dropped(what[0], what[1]); });
    }

private:
    // Called with the save's path first and the slot second, from the event loop and not from
    // inside the drop.
    std::function<void(const QString&, const QString&)> m_dropped;
};

} // namespace

// The order matters: the library is opened first, build() makes the widgets whether or not that
// worked, and only with an open library are the filter, model and proxy made. Otherwise m_live,
// m_model and m_sorted stay null, which the other methods test for or avoid by finding no valid
// row.
LibraryWindow::LibraryWindow(Editor& ed, app::GamePictures& pictures, SaveWindows* saveWindows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ed(ed), m_gamePictures(pictures), m_saveWindows(saveWindows)
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(tr("Library"));
    m_vaultPath = app::vaultPathInUse();
    auto opened = library::Library::open(m_vaultPath);
    if (auto* library = std::get_if<library::Library>(&opened))
        m_library.emplace(std::move(*library));
    // The same graphic number can mean a different picture in each game, so there is one picture
    // store per game. A picture is looked for in the game's own data first; if there is no data,
    // or it has no such picture, the graphic library of the editor supplies it. The game data is
    // asked for at each call, so nothing here holds on to it.
    for (auto [pictures, game] : {std::pair{&m_diabloPictures, Game::Diablo}, std::pair{&m_hellfirePictures, Game::Hellfire}})
        pictures->setSource(
            [this, game](int graphic) -> Picture {
                if (gamedata::GameData* d = m_gamePictures.data()) {
                    auto picture = d->itemPicture(game, graphic);
                    if (auto* p = std::get_if<Picture>(&picture))
                        return std::move(*p);
                }
                return app::libraryGraphicPicture(m_ed, graphic);
            },
            [this](int graphic) { return app::libraryGraphicCloseUp(m_ed, graphic); });
    // The widgets must exist before the failure is reported, since the message goes into m_status.
    build();
    if (!m_library) {
        m_status->setText(tr("The library cannot be read: %1").arg(std::get<QString>(opened)));
        m_search->setEnabled(false);
        return;
    }
    // The model keeps a reference to this filter, not a copy, so the filter must outlive the
    // model; the destructor is arranged around that.
    m_live = std::make_unique<library::LiveFilter>(*m_library);
    m_model = new LibraryModel(*m_live, [this](const library::LibraryItem& item) {
        return pictureOf(item.item.origin.hellfire, saves::cursorOf(item.item.record), GridBox);
    }, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting compares the values given under SortRole and not the shown text, so numbers sort as
    // numbers: 9 comes before 10, where as text "10" would come first.
    m_sorted->setSortRole(LibraryModel::SortRole);
    m_list->setModel(m_sorted);
    m_grid->setModel(m_sorted);
    // A QListView shows a single column of its model, and Name is the one that carries the
    // picture.
    m_grid->setModelColumn(LibraryModel::Name);
    // Gathers the reloads asked for during a scan; scanProgress starts it, and it fires once, 150
    // ms later.
    m_reloadSoon.setSingleShot(true);
    m_reloadSoon.setInterval(150);
    connect(&m_reloadSoon, &QTimer::timeout, this, &LibraryWindow::reload);
    // A drop on a save window brings only the item's key, so the item is looked up again among the
    // present ones. If a reload has removed it meanwhile, nothing matches and the drop does
    // nothing.
    connect(m_saveWindows, &SaveWindows::libraryItemDropped, this, [this](SaveWindow* window, qint64 key, const saves::Place& to) {
        for (const library::LibraryItem& item : m_live->items())
            if (item.key() == key)
                return putIntoSave(item, window->path(), to);
    });
    // What the library already holds is listed at once; the scan then brings it up to date in the
    // background.
    reload();
    rescan();
}

LibraryWindow::~LibraryWindow()
{
    // The worker captures this window, so it must have finished before the members go, and a
    // std::thread destroyed while joinable ends the program. Closing during a scan therefore waits
    // for the scan. Calls it has posted but that have not yet run are dropped by Qt along with the
    // window.
    if (m_scanner.joinable())
        m_scanner.join();
    // Qt closes and deletes the views after this body, once the members the
    // model reads (the live filter, the pictures) are gone; closing, a view
    // still asks its model for rows.  The views let go of the model first.
    m_list->setModel(nullptr);
    m_grid->setModel(nullptr);
    // The proxy goes before the model it reads. Both are null if the library could not be opened,
    // and deleting null does nothing.
    delete m_sorted;
    delete m_model;
}

// Makes the widgets and their connections but gives the views no model; the constructor does that
// afterwards, if the library opened. Handlers that can run before then have to cope with its
// absence.
void LibraryWindow::build()
{
    auto* column = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("LibrarySearch"));
    m_search->setPlaceholderText(tr("Search: words, base:ring, life>=10, unique, -potion ..."));
    m_search->setClearButtonEnabled(true);
    m_asPictures = new QToolButton(this);
    m_asPictures->setObjectName(QStringLiteral("LibraryAsPictures"));
    m_asPictures->setText(tr("Pictures"));
    m_asPictures->setCheckable(true);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_asPictures);
    column->addLayout(searchRow);
    // A malformed condition is said here, where the player types.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("LibrarySearchProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    column->addWidget(m_problem);

    m_pages = new QTabWidget(this);
    auto* itemsPage = new QWidget(m_pages);
    auto* itemsColumn = new QVBoxLayout(itemsPage);
    m_views = new QStackedWidget(itemsPage);
    m_list = new QTableView(m_views);
    m_list->setObjectName(QStringLiteral("LibraryList"));
    m_list->setSortingEnabled(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items can be dragged out of the views but not dropped into them; what comes from a save is
    // dropped on the vault area below.
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setIconSize(QSize(14, 21));
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid = new QListView(m_views);
    m_grid->setObjectName(QStringLiteral("LibraryGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(GridBox);
    // The added 40 by 40 leaves room for the name under the picture: a cell is 96 by 124 pixels.
    // The grail's cells are 20 wider, 116 by 124.
    m_grid->setGridSize(GridBox + QSize(40, 40));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setWordWrap(true);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The order fixes the page numbers: the list is 0 and the grid 1. The Pictures button and
    // itemAtView both rely on them.
    m_views->addWidget(m_list);
    m_views->addWidget(m_grid);
    itemsColumn->addWidget(m_views, 1);
    m_vaultArea = new VaultDropArea([this](const QString& save, const QString& slot) { takeIntoVault(save, slot); }, itemsPage);
    m_vaultArea->setObjectName(QStringLiteral("LibraryVaultArea"));
    itemsColumn->addWidget(m_vaultArea);
    m_pages->addTab(itemsPage, tr("&Items"));

    auto* grailPage = new QWidget(m_pages);
    auto* grailColumn = new QVBoxLayout(grailPage);
    auto* grailRow = new QHBoxLayout;
    m_grailGame = new QComboBox(grailPage);
    m_grailGame->setObjectName(QStringLiteral("GrailGame"));
    // The order counts here too: showGrail takes index 1 as Hellfire and any other as Diablo.
    m_grailGame->addItems({tr("Diablo"), tr("Hellfire")});
    m_grailCount = new QLabel(grailPage);
    m_grailCount->setObjectName(QStringLiteral("GrailCount"));
    grailRow->addWidget(m_grailGame);
    grailRow->addWidget(m_grailCount, 1);
    grailColumn->addLayout(grailRow);
    m_grail = new QListWidget(grailPage);
    m_grail->setObjectName(QStringLiteral("Grail"));
    m_grail->setViewMode(QListView::IconMode);
    m_grail->setIconSize(GridBox);
    m_grail->setGridSize(GridBox + QSize(60, 40));
    m_grail->setResizeMode(QListView::Adjust);
    m_grail->setMovement(QListView::Static);
    m_grail->setWordWrap(true);
    grailColumn->addWidget(m_grail, 1);
    m_grailWhere = new QLabel(grailPage);
    m_grailWhere->setObjectName(QStringLiteral("GrailWhere"));
    m_grailWhere->setWordWrap(true);
    grailColumn->addWidget(m_grailWhere);
    m_pages->addTab(grailPage, tr("&Grail"));
    column->addWidget(m_pages, 1);

    auto* statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LibraryStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("LibraryProgress"));
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    column->addLayout(statusRow);
    resize(760, 560);

    // Connected after the widgets are filled, so that adding the games to the combo box, which
    // changes its current index, does not call showGrail during the build.
    connect(m_search, &QLineEdit::textChanged, this, &LibraryWindow::searchChanged);
    connect(m_asPictures, &QToolButton::toggled, this, [this](bool on) { m_views->setCurrentIndex(on ? 1 : 0); });
    connect(m_grailGame, &QComboBox::currentIndexChanged, this, &LibraryWindow::showGrail);
    connect(m_grail, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The places were stored in the entry by showGrail, so a click needs no new search of the
        // library.
        const QStringList where = item->data(Qt::UserRole).toStringList();
        m_grailWhere->setText(where.isEmpty() ? tr("%1: not found yet").arg(item->text())
                                              : tr("%1: %2").arg(item->text(), where.join(QStringLiteral(", "))));
    });
    // Both views share one proxy and so one set of handlers. The double-clicked index belongs to
    // the proxy: with the list sorted, its row 0 may be the model's row 7, and itemAt wants the
    // latter.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_grid)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                openInEditor(m_model->itemAt(m_sorted->mapToSource(index).row()));
        });
        // The position arrives in viewport coordinates; it is passed on as a global one because
        // the menu opens there and itemAtView maps it back itself.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) { showMenu(view->viewport()->mapToGlobal(at)); });
        // Mouse and tooltip events go to a view's viewport and not to the view, so the filter has
        // to sit there.
        view->viewport()->installEventFilter(this);
    }
    // A tooltip-type window of its own, so the box can reach beyond the library's edges. The
    // fixed-size constraint makes it follow the size of the description it holds.
    m_hover = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_hover->setObjectName(QStringLiteral("LibraryItemBox"));
    m_hoverBoxes = new ItemBoxView(false, m_hover);
    auto* fit = new QVBoxLayout(m_hover);
    fit->setContentsMargins(0, 0, 0, 0);
    fit->addWidget(m_hoverBoxes);
    fit->setSizeConstraint(QLayout::SetFixedSize);
}

// Replaces Qt's text tooltip over the two views with the game's item box. Tooltip events are
// consumed even with no item to show, so that the ordinary tooltip does not appear; the events
// that only hide the box are passed on, so clicking and scrolling still work.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // m_model is tested first: it is set only after build(), so once it is non-null both views
    // exist.
    const bool ours = m_model && (watched == m_list->viewport() || watched == m_grid->viewport());
    if (ours && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto item = itemAtView(help->globalPos());
        // Empty space and a record that cannot be read into members end alike, with no box. Hiding
        // matters when the mouse has moved there from an item whose box is still up.
        const auto members = item ? describe::membersFromRecord(item->item.record) : std::nullopt;
        if (!members) {
            m_hover->hide();
            return true;
        }
        m_hoverBoxes->setDescription(describe::describeItem(*members, item->item.origin.hellfire ? Game::Hellfire : Game::Diablo));
        m_hover->adjustSize();
        m_hover->move(help->globalPos() + QPoint(16, 16));
        m_hover->show();
        return true;
    }
    if (ours && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        m_hover->hide();
    return QWidget::eventFilter(watched, event);
}

QPixmap LibraryWindow::pictureOf(bool hellfire, int graphic, QSize box)
{
    return (hellfire ? m_hellfirePictures : m_diabloPictures).picture(graphic, false, box);
}

void LibraryWindow::searchChanged()
{
    if (!m_live)
        return;
    // setSearch answers with the reason a search is malformed, or nothing. On a problem the model
    // is not refreshed, so the list is not redrawn on each half-typed condition.
    const auto why = m_live->setSearch(m_search->text());
    m_problem->setText(why.value_or(QString()));
    m_problem->setVisible(why.has_value());
    if (!why)
        m_model->refresh();
}

// Has the filter read the library again and then brings both the rows and the grail in line with
// it. A failure is shown, yet the views are still refreshed. Success leaves the problem label
// alone, as it may be showing a malformed search.
void LibraryWindow::reload()
{
    if (!m_live)
        return;
    if (const auto why = m_live->reload()) {
        m_problem->setText(*why);
        m_problem->show();
    }
    m_model->refresh();
    showGrail();
}

void LibraryWindow::showGrail()
{
    if (!m_live)
        return;
    const Game game = m_grailGame->currentIndex() == 1 ? Game::Hellfire : Game::Diablo;
    const auto entries = library::grail(game, m_live->items());
    m_grail->clear();
    for (const library::GrailEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.name, m_grail);
        // A negative cursor stands for an entry without a picture, which gets an empty icon.
        QPixmap picture = entry.cursor >= 0 ? pictureOf(game == Game::Hellfire, entry.cursor, GridBox) : QPixmap();
        item->setIcon(QIcon(picture));
        item->setData(Qt::UserRole, entry.where);
        item->setToolTip(entry.base);
        if (!entry.found()) // greyed, as the game greys what the hero lacks
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    m_grailCount->setText(tr("%1 of %2 found").arg(library::foundCount(entries)).arg(entries.size()));
}

// Starts a scan unless one is under way. The thread stays joinable until scanOver joins it, so a
// scan that has ended but has not been reported yet still counts as running, and a second call
// does nothing.
void LibraryWindow::rescan()
{
    if (!m_library || m_scanner.joinable())
        return;
    const auto folders = library::libraryFolders(library::currentFolderPlaces());
    m_progress->setValue(0);
    m_progress->show();
    m_status->setText(tr("Reading the saves..."));
    // The worker is given copies of the path and the folders, so it reads no member that the
    // window's thread might change.
    const QString vaultPath = m_vaultPath;
    m_scanner = std::thread([this, folders, vaultPath] {
        // The worker opens the library for itself instead of sharing m_library, which the window's
        // thread goes on using during the scan.
        auto opened = library::Library::open(vaultPath);
        library::ScanReport report;
        if (auto* library = std::get_if<library::Library>(&opened)) {
            report = library->scan(folders, [this](int done, int total, const QString& path, bool) {
                // This callback runs on the worker, where widgets must not be touched, so the call
                // is queued to the window's thread with its arguments copied.
                QMetaObject::invokeMethod(this, [this, done, total, path] { scanProgress(done, total, path); }, Qt::QueuedConnection);
            });
        } else {
            report.failure = std::get<QString>(opened);
        }
        // Posted last, and Qt delivers queued calls to one receiver in the order they were posted,
        // so scanOver runs after the scanProgress calls of the same scan.
        QMetaObject::invokeMethod(this, [this, report] { scanOver(report); }, Qt::QueuedConnection);
    });
}

void LibraryWindow::scanProgress(int done, int total, const QString& path)
{
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    // The save was read through the worker's library; m_library is told of it here so that the
    // next reload can list it.
    m_library->adopt(path);
    // A running timer is not restarted: reports at 0, 50 and 100 ms lead to one reload at 150 ms.
    // Restarting it each time would put the reload off for as long as saves kept coming quickly.
    if (!m_reloadSoon.isActive())
        m_reloadSoon.start();
}

void LibraryWindow::scanOver(const library::ScanReport& report)
{
    // Posting this call was the worker's last act, so the join hardly waits. It also makes the
    // thread unjoinable, which is what allows another rescan.
    if (m_scanner.joinable())
        m_scanner.join();
    m_progress->hide();
    // This connection lists what the scan saw, the saves gone forgotten.
    m_library->scan(library::libraryFolders(library::currentFolderPlaces()));
    // The reload below covers whatever the timer was waiting to show.
    m_reloadSoon.stop();
    reload();
    // The status is built from the parts that apply, joined by semicolons: the number of saves,
    // then the unreadable ones with their reasons, then a failure to keep the result. That failure
    // is also how a worker that could not open the library reports it.
    QStringList said;
    said << tr("%n save(s)", nullptr, report.saves);
    if (!report.unreadable.empty()) {
        QStringList unreadable;
        for (const library::Unreadable& save : report.unreadable)
            unreadable << QStringLiteral("%1 (%2)").arg(QFileInfo(save.path).fileName(), save.why);
        said << tr("cannot read %1").arg(unreadable.join(QStringLiteral(", ")));
    }
    if (report.failure)
        said << tr("what was read could not be kept: %1").arg(*report.failure);
    m_status->setText(said.join(QStringLiteral("; ")));
    emit scanned();
}

// Finds the item under a global position in whichever view is in front. Empty space, or a view
// without a model, gives an invalid index and so no item, before the model or proxy is used. The
// item is returned as a copy.
std::optional<library::LibraryItem> LibraryWindow::itemAtView(const QPoint& at) const
{
    QAbstractItemView* view = m_views->currentIndex() == 1 ? static_cast<QAbstractItemView*>(m_grid) : m_list;
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(at));
    if (!index.isValid())
        return std::nullopt;
    return m_model->itemAt(m_sorted->mapToSource(index).row());
}

void LibraryWindow::showMenu(const QPoint& at)
{
    const auto found = itemAtView(at);
    if (!found)
        return;
    // The actions capture copies, because the menu runs an event loop of its own in which a scan
    // may reload the list underneath it.
    const library::LibraryItem item = *found;
    const bool inVault = item.source == library::LibraryItem::Source::Vault;
    QMenu menu(this);
    menu.addAction(tr("&Open in Editor"), this, [this, item] { openInEditor(item); });
    menu.addAction(tr("&Put into Saved Game..."), this, [this, item] {
        // The dialog starts in the folder of the item's own file. Cancelling gives an empty path
        // and nothing is written; no place is passed on, since none was pointed at.
        const QString save = QFileDialog::getOpenFileName(this, tr("Put into Saved Game"), QFileInfo(item.item.file).absolutePath(),
                                                          tr("Saved Games (*.sv *.hsv)"));
        if (!save.isEmpty())
            putIntoSave(item, save, std::nullopt);
    });
    menu.addAction(tr("&Save to Item File..."), this, [this, item] { saveToItemFile(item); });
    if (inVault)
        menu.addAction(tr("&Delete from Vault..."), this, [this, item] { deleteFromVault(item); });
    else
        menu.addAction(tr("&Take into Vault"), this, [this, item] { takeIntoVault(item.item.file, item.item.slot); });
    menu.addAction(tr("Copy Item &Code"), this, [this, item] { app::copyRecordCode(m_ed, item.item.record, item.item.origin.hellfire); });
    menu.exec(at);
}

void LibraryWindow::openInEditor(const library::LibraryItem& item)
{
    // Loading replaces the item in the editor, so unsaved changes are asked about first, and a
    // refusal leaves everything as it is.
    if (!app::Ask_SaveChanges(m_ed))
        return;
    if (item.source == library::LibraryItem::Source::Vault) {
        // Load_VaultItem is given only an id, so the vault to look it up in has to be named before
        // it.
        app::useVault(m_vaultPath);
        app::Load_VaultItem(m_ed, item.item.id);
    } else {
        app::Load_SavedItem(m_ed, app::SaveReference{item.item.file, item.item.slot});
    }
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
}

saves::Safety LibraryWindow::safety() const
{
    // Made afresh for each move, so a runningGame set after the window was built still takes
    // effect.
    saves::Safety s;
    s.runningGame = runningGame;
    return s;
}

// A Yes holds for as long as this window object lives, even if it is closed and shown again. A No
// is not remembered: that move is dropped and the next one asks again. No is the default button.
bool LibraryWindow::mayWrite(const QString& what)
{
    if (m_writeAllowed)
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        tr("%1?\n\nThe library writes saves and the vault from now on, each save kept as it was before its first change. "
           "Close the game first: it would write over the change.")
            .arg(what),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    m_writeAllowed = answer == QMessageBox::Yes;
    return m_writeAllowed;
}

// Runs after failed moves as well as successful ones, so the windows and the list show what the
// files now hold whichever way it went.
void LibraryWindow::afterMove(const library::LibraryMoved& moved, const QString& what, const QStringList& saves)
{
    // The windows of the saves show them as they are now, and so does the library.
    for (SaveWindow* window : m_saveWindows->windows())
        for (const QString& save : saves)
            if (QFileInfo(window->path()) == QFileInfo(save))
                window->reload();
    if (moved.done)
        m_status->setText(tr("%1: done").arg(what));
    else
        QMessageBox::warning(this, windowTitle(), tr("%1: %2").arg(what, moved.why));
    // The scan takes the changed saves into the library first; a reload without it would list the
    // items as they were before the move.
    if (m_library)
        m_library->scan(library::libraryFolders(library::currentFolderPlaces()));
    reload();
}

// Reached from a drop on the vault area and from the menu. The question, the status line and any
// warning share the one text in what.
void LibraryWindow::takeIntoVault(const QString& savePath, const QString& slot)
{
    const QString what = tr("Take %1 of %2 into the vault").arg(slot, QFileInfo(savePath).fileName());
    if (!m_library || !mayWrite(what))
        return;
    const library::LibraryMoved moved = library::takeIntoVault(m_library->vault(), savePath, slot, safety());
    afterMove(moved, what, {savePath});
}

void LibraryWindow::putIntoSave(const library::LibraryItem& item, const QString& savePath, std::optional<saves::Place> place)
{
    const QString what = tr("Put %1 (%2) into %3").arg(item.item.facts.name, item.where, QFileInfo(savePath).fileName());
    if (!m_library || !mayWrite(what))
        return;
    const library::LibraryMoved moved = library::putIntoSave(m_library->vault(), item, savePath, place, safety());
    // A move out of another save changes two files, so the windows of both need reloading; an item
    // from the vault changes only the target save.
    QStringList saves{savePath};
    if (item.source == library::LibraryItem::Source::Save)
        saves << item.item.file;
    afterMove(moved, what, saves);
}

// Meant for vault items, whose id it uses; the menu offers it only for those. It asks its own
// question on each call and does not go through mayWrite.
void LibraryWindow::deleteFromVault(const library::LibraryItem& item)
{
    const auto answer = QMessageBox::question(this, windowTitle(), tr("Delete %1 (%2) from the vault?").arg(item.item.facts.name, item.where),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes || !m_library)
        return;
    const auto removed = m_library->vault().remove(item.item.id);
    if (const QString* why = std::get_if<QString>(&removed))
        QMessageBox::warning(this, windowTitle(), *why);
    // No save was touched, so reading the library again is enough and no scan is needed.
    reload();
}

void LibraryWindow::saveToItemFile(const library::LibraryItem& item)
{
    // The extension depends on the item's game and serves both the suggested file name and the
    // dialog's filter, which keeps the two in step.
    const QString extension = library::recordFileExtension(item.item.origin.hellfire).toLower();
    const QString path = QFileDialog::getSaveFileName(this, tr("Save to Item File"), item.item.facts.name + u'.' + extension,
                                                      tr("Item files (*.%1)").arg(extension));
    if (path.isEmpty())
        return;
    // writeRecordFile gives back a reason only on failure, so success passes silently.
    if (const auto why = library::writeRecordFile(path, item.item.record, item.item.origin.hellfire))
        QMessageBox::warning(this, windowTitle(), tr("%1: %2").arg(QFileInfo(path).fileName(), *why));
}

} // namespace vandrel::ui
