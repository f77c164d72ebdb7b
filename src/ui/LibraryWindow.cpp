/*
 * Opens the library and puts it behind the window's two views through a chain: the live filter
 * picks the items, the model makes rows of them, and a proxy sorts those rows for both the list
 * and the grid. reload() runs that chain again, while timers and the file watcher lead to it, to a
 * rescan or to a look at the vault. If the library cannot be opened, the filter, model and proxy
 * stay null, and the code tests for that. Rows seen in a view are the proxy's and must be mapped
 * back before the model is asked for an item.
 */
#include "ui/LibraryWindow.h"

#include "app/PicturePreview.h"
#include "app/VaultItem.h"
#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "saves/SaveContents.h"
#include "ui/ItemBoxView.h"
#include "ui/LibraryModel.h"
#include "ui/Pictures.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

#include <QHelpEvent>
#include <QSettings>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>

namespace vandrel::ui {

LibraryWindow::LibraryWindow(Editor& ed, app::GamePictures& pictures, SaveWindows* saveWindows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ed(ed), m_gamePictures(pictures), m_saveWindows(saveWindows)
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(tr("Library"));
    m_vaultPath = app::vaultPathInUse();
    // The result holds either the library or the text of why it could not be opened; that text is
    // shown once build() has made the status label.
    auto opened = library::Library::open(m_vaultPath);
    if (auto* library = std::get_if<library::Library>(&opened))
        m_library.emplace(std::move(*library));
    // Here `pictures` hides the constructor's parameter, so the functions below go through
    // m_gamePictures. Each keeps its own copy of `game`.
    for (auto [pictures, game] : {std::pair{&m_diabloPictures, Game::Diablo}, std::pair{&m_hellfirePictures, Game::Hellfire}})
        pictures->setSource(
            [this, game](int graphic) { return app::cellItemPicture(m_ed, m_gamePictures, game, graphic); },
            [this](int graphic) { return app::libraryGraphicCloseUp(m_ed, graphic); });
    build();
    // The window still opens, to show the reason. Returning here leaves the timers, the watcher
    // and the save windows unconnected, and no scan starts.
    if (!m_library) {
        m_status->setText(tr("The library cannot be read: %1").arg(std::get<QString>(opened)));
        m_search->setEnabled(false);
        return;
    }
    m_live = std::make_unique<library::LiveFilter>(*m_library);
    m_model = new LibraryModel(*m_live, [this](const library::LibraryItem& item) {
        return pictureOf(item.item.origin.hellfire, saves::cursorOf(item.item.record), GridBox);
    }, this);
    // The proxy compares SortRole values, not the displayed text, so 9 comes before 10.
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(LibraryModel::SortRole);
    m_list->setModel(m_sorted);
    m_grid->setModel(m_sorted);
    // The rows come in the library's own order, save by save and slot by
    // slot: no column's arrow until one is clicked.
    m_list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The name takes the room the other columns leave (they are as wide as
    // what they hold).
    QHeaderView* columns = m_list->horizontalHeader();
    // The first call sets every column and the second then changes Name alone; the other way
    // round, the stretch would be lost. The model has to be set before, as a mode can only be
    // given to a column that exists.
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(LibraryModel::Name, QHeaderView::Stretch);
    // The grid shows a single column, and Name is the one that also carries the picture.
    m_grid->setModelColumn(LibraryModel::Name);
    // Starting a single-shot timer again while it runs begins its wait anew, so several starts
    // less than 150 ms apart end in one reload.
    m_reloadSoon.setSingleShot(true);
    m_reloadSoon.setInterval(150);
    connect(&m_reloadSoon, &QTimer::timeout, this, &LibraryWindow::reload);
    m_rescanSoon.setSingleShot(true);
    m_rescanSoon.setInterval(200);
    connect(&m_rescanSoon, &QTimer::timeout, this, &LibraryWindow::rescan);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LibraryWindow::savesChangedOnDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LibraryWindow::savesChangedOnDisk);
    m_vaultVersion = m_library->vaultVersion();
    m_vaultLook.setInterval(400);
    connect(&m_vaultLook, &QTimer::timeout, this, &LibraryWindow::lookAtTheVault);
    m_vaultLook.start();
    // A drop names the item by its key. It is looked up among all items, not only those the search
    // shows, and a key no longer found does nothing.
    connect(m_saveWindows, &SaveWindows::libraryItemDropped, this, [this](SaveWindow* window, qint64 key, const saves::Place& to) {
        for (const library::LibraryItem& item : m_live->items())
            if (item.key() == key)
                return putIntoSave(item, window->path(), to);
    });
    // The last search the player typed, as they left it.
    m_search->setText(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vandrel"), QStringLiteral("Vandrel"))
                          .value(QString::fromLatin1(LastSearchKey))
                          .toString());
    // An empty search text raises no textChanged above, so the first filling is asked for
    // outright.
    reload();
    rescan();
}

LibraryWindow::~LibraryWindow()
{
    // Destroying a thread that is still joinable would end the program, so the scan is waited for.
    if (m_scanner.joinable())
        m_scanner.join();
    // Qt closes and deletes the views after this body, once the members the
    // model reads (the live filter, the pictures) are gone; closing, a view
    // still asks its model for rows.  The views let go of the model first.
    m_list->setModel(nullptr);
    m_grid->setModel(nullptr);
    // The proxy goes before the model it reads. Both are null when the library did not open, and
    // deleting null does nothing.
    delete m_sorted;
    delete m_model;
}

QPixmap LibraryWindow::pictureOf(bool hellfire, int graphic, QSize box)
{
    return (hellfire ? m_hellfirePictures : m_diabloPictures).picture(graphic, false, box);
}

void LibraryWindow::reload()
{
    if (!m_live)
        return;
    // The filter comes first, since the model's rows, the count and the grail follow it. A problem
    // is shown but does not stop them from being brought up to date.
    if (const auto why = m_live->reload()) {
        m_problem->setText(*why);
        m_problem->show();
    }
    m_model->refresh();
    showMatchCount();
    showGrail();
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // build() installs this filter before the model exists, and without a library there never is
    // one; until then the views' events pass through untouched.
    const bool ours = m_model && (watched == m_list->viewport() || watched == m_grid->viewport());
    if (ours && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto item = itemAtView(help->globalPos());
        const auto members = item ? describe::membersFromRecord(item->item.record) : std::nullopt;
        // No item under the mouse, or a record that yields no members. Returning true keeps the
        // view from showing a tool tip of its own.
        if (!members) {
            m_hover->hide();
            return true;
        }
        describe::Description d = describe::describeItem(*members, item->item.origin.hellfire ? Game::Hellfire : Game::Diablo);
        // The pictures alone do not tell two alike apart: where each is does.
        if (watched == m_grid->viewport())
            d.lines.push_back({tr("In %1").arg(item->where), false, {}});
        m_hoverBoxes->setDescription(d);
        // The size has to follow the new description before the box is shown. The 16 pixels keep
        // the box from under the pointer, where it would take the mouse from the view and the
        // Leave below would hide it.
        m_hover->adjustSize();
        m_hover->move(help->globalPos() + QPoint(16, 16));
        m_hover->show();
        return true;
    }
    // The event is not swallowed: a press still selects or starts a drag, and the wheel still
    // scrolls.
    if (ours && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        m_hover->hide();
    return QWidget::eventFilter(watched, event);
}

std::optional<library::LibraryItem> LibraryWindow::itemAtView(const QPoint& at) const
{
    // Page 1 of the stack is the grid and page 0 the list, in the order build() adds them.
    QAbstractItemView* view = m_views->currentIndex() == 1 ? static_cast<QAbstractItemView*>(m_grid) : m_list;
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(at));
    if (!index.isValid())
        return std::nullopt;
    // After sorting, the top row may be row 5 of the model, so the index is mapped back first. The
    // caller gets a copy, which a later reload cannot change.
    return m_model->itemAt(m_sorted->mapToSource(index).row());
}

} // namespace vandrel::ui
