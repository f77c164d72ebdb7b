#include "ui/Bindings.h"

#include "ui/PickList.h"
#include "ui/PictureView.h"
#include "ui/Pictures.h"
#include "ui/TabbedPanel.h"
#include "ui/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>

#include <functional>

namespace vandrel::ui {

namespace {

// The two system colours the editor uses: 15 for a box the user cannot type
// into, 5 for a normal one.
QColor systemColour(int code)
{
    const QPalette& pal = QApplication::palette();
    return code == ColourButtonFace ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
}

// Brings the widget's entries in line with the list's.  The field model only
// appends entries or clears them all, so appending what is missing keeps the
// long lists cheap to fill one entry at a time.
void syncEntries(const ListField& field, PickList* list)
{
    const QStringList& entries = field.entries();
    int have = list->count();
    const bool sameStart = have <= entries.size() && (have == 0 || list->itemText(have - 1) == entries[have - 1]);
    if (!sameStart) {
        list->clear();
        have = 0;
    }
    if (have < entries.size())
        list->addItems(entries.mid(have));
}

// Makes a control's widget follow it, and shows its state now.  A listener
// already there (the description follows every control) is kept and runs
// after the widget has been brought up to date: a page's widgets are made
// when it is first shown, long after such listeners were attached.
void attachView(Control& control, std::function<void()> update)
{
    update();
    control.viewUpdate = [update = std::move(update), previous = std::move(control.viewUpdate)] {
        update();
        if (previous)
            previous();
    };
}

} // namespace

void bindText(TextField& field, TextBox* box, QObject* links)
{
    attachView(field, [&field, box] {
        if (box->text() != field.text()) {
            const QSignalBlocker quiet(box);
            box->setTextFromProgram(field.text());
        }
        if (box->isReadOnly() != field.locked())
            box->setReadOnly(field.locked());
        // A new palette re-polishes the widget: only when the colour changes.
        const QColor colour = systemColour(field.colour());
        if (box->palette().color(QPalette::Base) != colour) {
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base, colour);
            box->setPalette(pal);
        }
    });
    // textEdited: one change per edit by the user, none for the program's own.
    QObject::connect(box, &QLineEdit::textEdited, links, [&field](const QString& text) { field.setText(text); });
    QObject::connect(box, &TextBox::clicked, links, [&field] { field.click(); });
}

void bindList(ListField& field, PickList* list, QObject* links)
{
    attachView(field, [&field, list] {
        const QSignalBlocker quiet(list);
        syncEntries(field, list);
        if (list->currentIndex() != field.index())
            list->setCurrentIndex(field.index());
    });
    // activated, unlike currentIndexChanged, also reports a pick of the entry
    // already chosen, as the field's Click does.
    QObject::connect(list, &QComboBox::activated, links, [&field](int index) { field.setIndex(index); });
    QObject::connect(list, &PickList::droppingDown, links, [&field] { field.dropDown(); });
}

void bindCheck(CheckField& field, QCheckBox* box, QObject* links)
{
    attachView(field, [&field, box] {
        const QSignalBlocker quiet(box);
        box->setChecked(field.value() != 0);
    });
    QObject::connect(box, &QCheckBox::clicked, links, [&field, box] {
        field.toggle();
        // The box shows the field's value, whatever the handlers made of it.
        const QSignalBlocker quiet(box);
        box->setChecked(field.value() != 0);
    });
}

void bindTab(TabControl& tab, TabbedPanel* panel, QObject* links)
{
    attachView(tab, [&tab, panel] { panel->setPage(tab.page()); });
    QObject::connect(panel, &TabbedPanel::pageChosen, links, [&tab](int page) { tab.selectPage(page); });
}

void bindVisibility(Label& label, QWidget* widget)
{
    attachView(label, [&label, widget] { widget->setVisible(label.visible()); });
}

void bindPicture(PictureBox& box, PictureView* view)
{
    attachView(box, [&box, view] {
        view->setVisible(box.visible());
        view->setImage(toImage(box.picture()));
    });
}

void bindMenu(MenuEntry& entry, QAction* action, bool hasCommand)
{
    attachView(entry, [&entry, action, hasCommand] {
        action->setText(entry.caption());
        action->setVisible(entry.visible());
        action->setEnabled(entry.enabled() && hasCommand);
    });
}

void bindCaption(WindowCaption& caption, QWidget* window)
{
    attachView(caption, [&caption, window] { window->setWindowTitle(caption.shown()); });
}

} // namespace vandrel::ui
