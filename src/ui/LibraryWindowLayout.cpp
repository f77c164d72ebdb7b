/*
 * Builds the library window's widgets and connects them, without reading the library. Dragging has
 * a widget at each end: ItemList starts a drag of a library item with its picture, and
 * VaultDropArea takes an item dragged from a saved game and hands it to takeIntoVault(). The views
 * get their model later, from the constructor, so the handlers connected here look up m_model and
 * m_sorted only when they run. The hover box made at the end is filled and placed by
 * eventFilter().
 */
#include "ui/LibraryWindow.h"

#include "ui/ItemBoxView.h"
#include "ui/LibraryModel.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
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

// Has to match the format the save's window gives its drags, or the vault area ignores them.
constexpr char SaveItemMimeType[] = "application/x-vandrel-save-item";

// The library's vault: an item of a saved game dropped here goes into it.
class VaultDropArea : public QLabel {
public:
    using Dropped = std::function<void(const QString& save, const QString& slot, const QByteArray& record)>;
    // What a drop does is left to the function passed in; the label itself knows only the format
    // of the drag.
    VaultDropArea(Dropped dropped, QWidget* parent)
        : QLabel(parent), m_dropped(std::move(dropped))
    {
        // Without this Qt sends the label no drag events at all.
        setAcceptDrops(true);
        setFrameShape(QFrame::StyledPanel);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setMinimumHeight(48);
        setText(LibraryWindow::tr("The vault: drop an item of a saved game here to keep it in the vault"));
    }

protected:
    // Qt sends the moves and the drop only to a widget that accepted the drag on entering, so a
    // foreign drag is turned away here by not being accepted.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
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
        // "save\nslot\nrecord in hex", as the save's window shows the item.
        const QStringList what = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(SaveItemMimeType))).split(u'\n');
        // "a\nb\n0aff" splits into "a", "b" and the hex of the bytes 0A FF. Any other number of
        // parts, as from a path with a line break in it, is ignored and the drop is not accepted.
        if (what.size() != 3)
            return;
        // Accepted while the event still exists. The delayed call keeps its own copy of the parts,
        // and is dropped if this label is deleted first, as the label is the timer's context.
        event->acceptProposedAction();
        // After the drag has ended: the question asked next is modal.
        QTimer::singleShot(0, this, [this, what] { m_dropped(what[0], what[1], QByteArray::fromHex(what[2].toLatin1())); });
    }

private:
    // Called from the event loop, not from within dropEvent.
    Dropped m_dropped;
};

// The list's drag shows the item's picture, not the whole row.
class ItemList : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void startDrag(Qt::DropActions actions) override
    {
        // Gives one index for a selected row, that of its Name cell, which has the picture.
        // model() is the sorting proxy, which maps the index to its own source before LibraryModel
        // makes the data.
        const QModelIndexList rows = selectionModel()->selectedRows(LibraryModel::Name);
        QMimeData* data = rows.isEmpty() ? nullptr : model()->mimeData(rows);
        if (!data)
            return;
        // The drag takes over the data, and Qt disposes of the drag object when it is over.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const QPixmap picture = rows.front().data(Qt::DecorationRole).value<QPixmap>();
        // An item without a picture can still be dragged, with Qt's default look. Otherwise the
        // picture is held by its middle: one of 56 by 84 at (28, 42).
        if (!picture.isNull()) {
            drag->setPixmap(picture);
            drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        }
        // The result is not used. The base class would remove the dragged rows after a move, but
        // here rows come and go only with the filter.
        drag->exec(actions, Qt::MoveAction);
    }
};

} // namespace

// Runs once, before the constructor knows whether the library opened, because a failure is told
// through the labels made here. Nothing in it may touch m_live, m_model or m_sorted directly.
void LibraryWindow::build()
{
    auto* column = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("LibrarySearch"));
    m_search->setPlaceholderText(tr("Search: words, base:ring, life>=10, unique, -potion, sword | axe, dupe, @kept ..."));
    m_search->setClearButtonEnabled(true);
    m_asPictures = new QToolButton(this);
    m_asPictures->setObjectName(QStringLiteral("LibraryAsPictures"));
    m_asPictures->setText(tr("Pictures"));
    m_asPictures->setCheckable(true);
    m_kept = new QToolButton(this);
    m_kept->setObjectName(QStringLiteral("LibraryKeptSearches"));
    m_kept->setText(tr("Kept"));
    m_kept->setToolTip(tr("Kept searches: each stands for itself as @name in any search"));
    m_kept->setPopupMode(QToolButton::InstantPopup);
    // The menu starts empty; fillKeptMenu() runs each time it is about to open.
    m_kept->setMenu(new QMenu(m_kept));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_kept);
    searchRow->addWidget(m_asPictures);
    column->addLayout(searchRow);
    // A malformed condition is said here, where the player types.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("LibrarySearchProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    m_problem->setWordWrap(true);
    // Hidden until reload() has a problem to show; a hidden label takes no room in the column.
    m_problem->hide();
    column->addWidget(m_problem);

    m_pages = new QTabWidget(this);
    auto* itemsPage = new QWidget(m_pages);
    auto* itemsColumn = new QVBoxLayout(itemsPage);
    m_matchCount = new QLabel(itemsPage);
    m_matchCount->setObjectName(QStringLiteral("LibraryMatchCount"));
    itemsColumn->addWidget(m_matchCount);
    m_nothing = new QLabel(tr("Nothing matches"), itemsPage);
    m_nothing->setObjectName(QStringLiteral("LibraryNothingMatches"));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->hide();
    itemsColumn->addWidget(m_nothing);
    m_views = new QStackedWidget(itemsPage);
    // Must be an ItemList, though the member is a plain QTableView: its startDrag() replaces the
    // drag of the whole row.
    m_list = new ItemList(m_views);
    m_list->setObjectName(QStringLiteral("LibraryList"));
    m_list->setSortingEnabled(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With whole rows and a single selection, a drag from the list is never about more than one
    // item.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    // A quarter of GridBox each way (56 / 4 = 14, 84 / 4 = 21), so the shape stays the same.
    m_list->setIconSize(QSize(14, 21));
    m_list->verticalHeader()->hide();
    // A place stays on its line.
    m_list->setWordWrap(false);
    // The constructor makes Name the column that stretches; the last one keeps the width of its
    // contents.
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid = new QListView(m_views);
    m_grid->setObjectName(QStringLiteral("LibraryGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(GridBox);
    // Cells of 96 by 124: the 40 added below the 84 of the picture leave room for the wrapped
    // name.
    m_grid->setGridSize(GridBox + QSize(40, 40));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setWordWrap(true);
    // setViewMode() and setMovement() also switch dragging on or off, and Static switches it off.
    // Turned on any earlier, it would be lost and the grid could not be dragged from.
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The order matters: the list becomes page 0 and the grid page 1, which the Pictures button
    // and itemAtView() count on.
    m_views->addWidget(m_list);
    m_views->addWidget(m_grid);
    itemsColumn->addWidget(m_views, 1);
    m_vaultArea = new VaultDropArea(
        [this](const QString& save, const QString& slot, const QByteArray& record) { takeIntoVault(save, slot, record); }, itemsPage);
    m_vaultArea->setObjectName(QStringLiteral("LibraryVaultArea"));
    itemsColumn->addWidget(m_vaultArea);
    m_pages->addTab(itemsPage, tr("&Items"));

    auto* grailPage = new QWidget(m_pages);
    auto* grailColumn = new QVBoxLayout(grailPage);
    auto* grailRow = new QHBoxLayout;
    m_grailGame = new QComboBox(grailPage);
    m_grailGame->setObjectName(QStringLiteral("GrailGame"));
    m_grailGame->addItems({tr("Diablo"), tr("Hellfire")});
    m_grailCount = new QLabel(grailPage);
    m_grailCount->setObjectName(QStringLiteral("GrailCount"));
    m_grailShown = new QComboBox(grailPage);
    m_grailShown->setObjectName(QStringLiteral("GrailShown"));
    m_grailShown->addItems({tr("All"), tr("Found"), tr("Missing")});
    grailRow->addWidget(m_grailGame);
    grailRow->addWidget(m_grailShown);
    grailRow->addWidget(m_grailCount, 1);
    grailColumn->addLayout(grailRow);
    m_grail = new QListWidget(grailPage);
    m_grail->setObjectName(QStringLiteral("Grail"));
    m_grail->setViewMode(QListView::IconMode);
    m_grail->setIconSize(GridBox);
    // Cells of 116 by 124, 20 wider than those of the Items grid.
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

    // Connected only after the widgets are filled: adding the entries moved each grail box from no
    // choice to its first one, and showGrail() would have run for that, before the library is in
    // place.
    connect(m_search, &QLineEdit::textChanged, this, &LibraryWindow::searchChanged);
    connect(m_asPictures, &QToolButton::toggled, this, [this](bool on) { m_views->setCurrentIndex(on ? 1 : 0); });
    connect(m_grailGame, &QComboBox::currentIndexChanged, this, &LibraryWindow::showGrail);
    connect(m_grailShown, &QComboBox::currentIndexChanged, this, &LibraryWindow::showGrail);
    connect(m_grail, &QListWidget::itemClicked, this, &LibraryWindow::grailClicked);
    connect(m_kept->menu(), &QMenu::aboutToShow, this, &LibraryWindow::fillKeptMenu);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_list), static_cast<QAbstractItemView*>(m_grid)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            // Without a library the views have no model and so no valid index, and the null
            // m_model is not reached. A valid index is the proxy's, and is mapped back to the
            // model's row.
            if (index.isValid())
                openInEditor(m_model->itemAt(m_sorted->mapToSource(index).row()));
        });
        // An item view gives this position relative to its viewport. Mapped from the view itself,
        // the menu in the list would be off by the height of the column headings.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) { showMenu(view->viewport()->mapToGlobal(at)); });
        // Tool tip, mouse and wheel events reach the viewport and not the view, so eventFilter()
        // watches and compares viewports.
        view->viewport()->installEventFilter(this);
    }
    // A window of its own, so it can reach past the library window's edge, yet a child of it and
    // deleted with it.
    m_hover = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_hover->setObjectName(QStringLiteral("LibraryItemBox"));
    // False leaves out the struck-through lines the game would cut.
    m_hoverBoxes = new ItemBoxView(false, m_hover);
    auto* fit = new QVBoxLayout(m_hover);
    fit->setContentsMargins(0, 0, 0, 0);
    fit->addWidget(m_hoverBoxes);
    // The layout keeps the window at the size its contents ask for, so a short description after a
    // long one does not leave an empty margin.
    fit->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace vandrel::ui
