/*
 * Links the window to the item in the editor, in both directions. One way, the editor's item is
 * shown, lights the places it fits while m_waitsToPut is set, and is made into a record to put;
 * the other way, an item of the save or a pasted code is loaded into the editor. Changes in the
 * editor come in through editorItemChanged(), which gathers them into one call of
 * showEditorItem().
 */
#include "ui/SaveWindow.h"

#include "app/FileCommands.h"
#include "app/ItemCodeCommands.h"
#include "app/SavedItem.h"
#include "ui/EditorItem.h"
#include "ui/Pictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace vandrel::ui {

using namespace saveview;

// A declined question returns in silence, as the player knows why; a refusal is explained first.
// Callers stop on nullopt without a message of their own.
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
    // A place without a position, so whyNot() speaks of the item itself. If it finds nothing
    // against the item, only room can be lacking.
    const saves::Place anywhere{m_save.isStash() ? Area::Stash : Area::Inventory, {}, {}, {}, {}};
    const QString why = record ? m_save.whyNot(*record, anywhere).value_or(tr("there is no room for it"))
                               : tr("its fields do not make an item of this save's game");
    m_status->setText(tr("The editor's item has no place in this save: %1").arg(why));
}

void SaveWindow::waitToPut()
{
    // Set before the call, because showEditorItem() stops after the picture when the window is not
    // waiting.
    m_waitsToPut = true;
    showEditorItem();
    // With nothing lit, the status already holds the reason from showEditorItem() and must stay.
    if (m_view->hasStandingLight())
        m_status->setText(tr("The editor's item fits the places lit: drop it on one, or put it with the button."));
    m_put->setFocus();
}

void SaveWindow::stopWaitingToPut()
{
    m_waitsToPut = false;
    m_view->setStandingLight(std::nullopt);
}

void SaveWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up only while the window waits; otherwise it goes on to QWidget.
    if (event->key() == Qt::Key_Escape && m_waitsToPut) {
        stopWaitingToPut();
        m_status->clear();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SaveWindow::editorItemChanged()
{
    // A read changes many fields at once: the window follows once, after.
    if (m_editorItemPending)
        return;
    m_editorItemPending = true;
    // A timer of zero runs once the event loop has control again, after the whole read. With
    // `this` as its context it is dropped if the window goes first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change that arrives during it is followed as well.
        m_editorItemPending = false;
        showEditorItem();
    });
}

void SaveWindow::openItem(int item)
{
    // A No to leaving the editor's present item ends it here, before anything is loaded over it.
    if (!app::Ask_SaveChanges(m_ed))
        return;
    app::Load_SavedItem(m_ed, path(), m_save.contents(), m_sheet.item(item).saved);
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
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
    // Called directly, without waiting for the timer, so the picture is the pasted item's before
    // put() asks about it.
    showEditorItem();
    put(source);
}

} // namespace vandrel::ui
