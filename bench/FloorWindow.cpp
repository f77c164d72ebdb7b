/*
 * Builds the window in one pass over the layout tables, and the order of the passes matters. The
 * tabs and their pages come first, and the frame of each tab's starting page is recorded by name
 * in a map. Each control row then looks up its container in that map, and a row whose container
 * isn't there is skipped. Menus add only their titles, and the caller owns the finished window.
 */
#include "FloorWindow.h"

#include "ui/PickList.h"
#include "ui/PictureView.h"
#include "ui/Pictures.h"
#include "ui/TabbedPanel.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/WindowLayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>

namespace vandrel::bench {

namespace {

using namespace ui::layout;
using ui::px;
using ui::pxRect;

// The page each tab control shows when the editor has started.
int startPage(const char* tab)
{
    if (qstrcmp(tab, "Tab1") == 0)
        return 1;
    if (qstrcmp(tab, "Tab4") == 0)
        return 4;
    return 0;
}

QWidget* makeControl(const ControlRow& c, QWidget* container)
{
    switch (c.kind) {
    case Kind::Text:
        return new ui::TextBox(32, container);
    case Kind::List: {
        auto* list = new ui::PickList(container);
        list->addItem(QString::fromLatin1(c.name));
        return list;
    }
    case Kind::Check:
        return new QCheckBox(QString::fromLatin1(c.name), container);
    case Kind::Notice:
        return nullptr; // hidden while the picture library is there
    case Kind::Image: {
        auto* view = new ui::PictureView(container);
        // The shape picks the picture: equal width and height gives the spell picture, anything
        // else the item picture.
        view->setImage(c.width == c.height ? ui::designSpellPicture() : ui::designItemPicture());
        return view;
    }
    case Kind::Group:
        return new QGroupBox(QString::fromLatin1(c.label), container);
    }
    return nullptr;
}

} // namespace

std::unique_ptr<QMainWindow> makeFloorWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget(window.get());
    client->setFixedSize(px(ClientWidth), px(ClientHeight));
    window->setCentralWidget(client);

    QHash<QString, QWidget*> shown; // the containers in view
    for (const TabRow& t : tabs()) {
        auto* panel = new ui::TabbedPanel(client);
        panel->setGeometry(pxRect(t.left, t.top, t.width, t.height));
        int index = 0;
        for (const PageRow& p : pages()) {
            if (qstrcmp(p.tab, t.name) != 0)
                continue;
            QFrame* frame = panel->addPage(QString::fromLatin1(p.caption), pxRect(FrameLeft, FrameTop, t.frameWidth, t.frameHeight));
            // The index counts only this tab's own rows, since other tabs' rows were skipped
            // above. For Tab4 the fifth matching row is recorded, for Tab1 the second.
            if (index++ == startPage(t.name))
                shown.insert(QString::fromLatin1(p.frame), frame);
        }
        panel->setPage(startPage(t.name));
    }

    for (const ControlRow& c : controls()) {
        QWidget* container = shown.value(QString::fromLatin1(c.container));
        QWidget* w = container ? makeControl(c, container) : nullptr;
        if (!w)
            continue;
        w->setGeometry(pxRect(c.left, c.top, c.width, c.height));
        // Later rows can now name this group as their container. A row listed before its group
        // would be dropped, as is everything inside a group on a hidden page.
        if (c.kind == Kind::Group)
            shown.insert(QString::fromLatin1(c.name), w);
        // A group already draws its label as its title, so only text boxes and lists get a
        // separate one.
        if (c.label && (c.kind == Kind::Text || c.kind == Kind::List))
            (new QLabel(QString::fromLatin1(c.label), container))
                ->setGeometry(pxRect(c.labelLeft, c.top + LabelDrop, c.labelWidth, LabelHeight));
    }

    for (const MenuRow& m : menus())
        if (m.kind == MenuKind::Title)
            window->menuBar()->addMenu(QString::fromLatin1(m.caption));
    // The window takes its layout's size hint, so it fits the fixed client area and can't be
    // resized.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return window;
}

} // namespace vandrel::bench
