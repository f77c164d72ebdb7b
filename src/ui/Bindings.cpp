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

} // namespace

void bindText(TextField& field, TextBox* box, QObject* links)
{
    field.viewUpdate = [&field, box] {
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
    };
    field.viewUpdate();
    // textEdited: one change per edit by the user, none for the program's own.
    QObject::connect(box, &QLineEdit::textEdited, links, [&field](const QString& text) { field.setText(text); });
    QObject::connect(box, &TextBox::clicked, links, [&field] { field.click(); });
}

void bindList(ListField& field, PickList* list, QObject* links)
{
    field.viewUpdate = [&field, list] {
        const QSignalBlocker quiet(list);
        syncEntries(field, list);
        if (list->currentIndex() != field.index())
            list->setCurrentIndex(field.index());
    };
    field.viewUpdate();
    // activated, unlike currentIndexChanged, also reports a pick of the entry
    // already chosen, as the field's Click does.
    QObject::connect(list, &QComboBox::activated, links, [&field](int index) { field.setIndex(index); });
    QObject::connect(list, &PickList::droppingDown, links, [&field] { field.dropDown(); });
}

void bindCheck(CheckField& field, QCheckBox* box, QObject* links)
{
    field.viewUpdate = [&field, box] {
        const QSignalBlocker quiet(box);
        box->setChecked(field.value() != 0);
    };
    field.viewUpdate();
    QObject::connect(box, &QCheckBox::clicked, links, [&field, box] {
        field.toggle();
        // The box shows the field's value, whatever the handlers made of it.
        const QSignalBlocker quiet(box);
        box->setChecked(field.value() != 0);
    });
}

void bindTab(TabControl& tab, TabbedPanel* panel, QObject* links)
{
    tab.viewUpdate = [&tab, panel] { panel->setPage(tab.page()); };
    tab.viewUpdate();
    QObject::connect(panel, &TabbedPanel::pageChosen, links, [&tab](int page) { tab.selectPage(page); });
}

void bindVisibility(Label& label, QWidget* widget)
{
    label.viewUpdate = [&label, widget] { widget->setVisible(label.visible()); };
    label.viewUpdate();
}

void bindPicture(PictureBox& box, PictureView* view)
{
    box.viewUpdate = [&box, view] {
        view->setVisible(box.visible());
        view->setImage(toImage(box.picture()));
    };
    box.viewUpdate();
}

void bindMenu(MenuEntry& entry, QAction* action, bool hasCommand)
{
    entry.viewUpdate = [&entry, action, hasCommand] {
        action->setText(entry.caption());
        action->setVisible(entry.visible());
        action->setEnabled(entry.enabled() && hasCommand);
    };
    entry.viewUpdate();
}

void bindCaption(WindowCaption& caption, QWidget* window)
{
    caption.viewUpdate = [&caption, window] { window->setWindowTitle(caption.caption()); };
    caption.viewUpdate();
}

} // namespace vandrel::ui
