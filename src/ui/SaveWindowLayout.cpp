/*
 * Builds the window's widgets and joins them to its methods. From top to bottom come the hero's
 * line, the sheet with the description beside it, the page bar, the line for unplaced items, and
 * the row with the editor's item, the buttons and the status. The sheet view reports what the
 * player does through signals, and the connections here send each to the method that acts on it.
 * Widgets are made before the connections that use them, and wireDrags() comes last because it
 * needs the view.
 */
#include "ui/SaveWindow.h"

#include "ui/EditorItem.h"
#include "ui/ItemBoxView.h"
#include "ui/SaveSheetView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vandrel::ui {

using namespace saveview;

// Meant to run once for a window: it sets the layout and fills the widget pointers, which are null
// until then, so nothing that shows the save can come before it. The widgets are children of the
// window or of its parts, and Qt deletes them with it.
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
    // The stretch takes the spare width, so the sheet and the description stay together on the
    // left when the window grows.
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
    // The box counts from 1 for the player while pages count from 0 in the code: 1 typed here
    // shows page 0, and the highest number shows page StashPages - 1.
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
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(page() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(page() + 1); });
    // Fires on each change of the value, by the arrows, by typing or from code, and not only when
    // the player is done.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });

    m_unplaced = new QLabel(this);
    m_unplaced->setObjectName(QStringLiteral("Unplaced"));
    m_unplaced->setWordWrap(true);
    column->addWidget(m_unplaced);

    auto* bottom = new QHBoxLayout;
    m_editorItem = new QLabel(this);
    m_editorItem->setObjectName(QStringLiteral("EditorItem"));
    m_editorItem->setFrameShape(QFrame::StyledPanel);
    // The fixed size includes the frame, so the row does not jump when an item with a smaller
    // picture is shown. The 4 extra pixels leave 2 on each side of the largest picture.
    m_editorItem->setFixedSize(app::ItemBoxWidth + 4, app::ItemBoxHeight + 4);
    m_editorItem->setAlignment(Qt::AlignCenter);
    m_editorItem->setToolTip(tr("The editor's item: drag it onto a place"));
    // Makes the label the start of a drag; the handler in wireDrags() knows its data by
    // carriesEditorItem().
    new EditorItemDrag(m_editorItem, m_ed);
    m_put = new QPushButton(tr("&Put Editor's Item"), this);
    m_put->setObjectName(QStringLiteral("PutEditorItem"));
    // Outside a QDialog this is off by default, and Enter would then not press the button.
    // waitToPut() counts on it when it gives the button the focus.
    m_put->setAutoDefault(true); // Enter puts the item while the button has the focus
    connect(m_put, &QPushButton::clicked, this, &SaveWindow::putEditorItem);
    m_check = new QPushButton(tr("Chec&k Save"), this);
    m_check->setObjectName(QStringLiteral("CheckSave"));
    m_check->setToolTip(tr("What the games would keep, change or reject in this save"));
    connect(m_check, &QPushButton::clicked, this, &SaveWindow::checkSave);
    m_takeHeroButton = new QPushButton(tr("&Take This Hero To..."), this);
    m_takeHeroButton->setObjectName(QStringLiteral("TakeThisHero"));
    m_takeHeroButton->setToolTip(tr("A new save of this hero for the other mode, game or version, after a preview of every item"));
    // Settled once, here: whether the save is a stash is not asked again for this button in
    // build().
    m_takeHeroButton->setVisible(!m_save.isStash()); // a stash has no hero
    connect(m_takeHeroButton, &QPushButton::clicked, this, &SaveWindow::takeHero);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    bottom->addWidget(m_editorItem);
    bottom->addWidget(m_put, 0, Qt::AlignVCenter);
    bottom->addWidget(m_check, 0, Qt::AlignVCenter);
    bottom->addWidget(m_takeHeroButton, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the status all the width left over, which its word wrap needs for the
    // longer messages.
    bottom->addWidget(m_status, 1);
    column->addLayout(bottom);

    // Pointing and selecting lead to the same method, which takes no arguments and so has to ask
    // the view itself what to describe.
    connect(m_view, &SaveSheetView::pointedAt, this, &SaveWindow::showDescription);
    connect(m_view, &SaveSheetView::selectionChanged, this, &SaveWindow::showDescription);
    connect(m_view, &SaveSheetView::pageChanged, this, &SaveWindow::showPageBar);
    connect(m_view, &SaveSheetView::activated, this, &SaveWindow::openItem);
    connect(m_view, &SaveSheetView::removeAsked, this, &SaveWindow::removeItem);
    connect(m_view, &SaveSheetView::dropped, this, &SaveWindow::dropped);
    // Notes during a drag go into the same label as the results of changes, so a note replaces the
    // last result.
    connect(m_view, &SaveSheetView::dragNote, m_status, &QLabel::setText);
    // The item's number is copied into each action. exec() returns only when the menu has closed,
    // so the menu can live on the stack and the number is used while it is still up.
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
        // With nothing selected the number is negative, and the shortcut leaves the clipboard as
        // it is.
        if (const int item = m_view->selectedItem(); item >= 0)
            copyItemCode(item);
    });
    auto* pasteCode = new QAction(tr("Paste Item Code"), this);
    pasteCode->setObjectName(QStringLiteral("PasteItemCode"));
    // Two ways to the same paste: the partner of the copy shortcut above, and the platform's usual
    // key for Paste.
    pasteCode->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), QKeySequence::Paste});
    connect(pasteCode, &QAction::triggered, this, &SaveWindow::pasteItemCode);
    // A shortcut works only when its action belongs to a widget. Being a child of the window is
    // not enough; adding the actions here makes the keys work while the window is active.
    addActions({copyCode, pasteCode});

    wireDrags();
}

} // namespace vandrel::ui
