/*
 * Carries out what a user can do with one item listed in the library: open it in the editor, copy
 * its code, save it to an item file, or move it between saved games and the vault. The moves share
 * a path: the action is worded, the user agrees, a library function is called with the vault, and
 * its result goes to afterMove, which refreshes the views and reports success or refusal. Taking
 * and putting share one standing consent, m_writeAllowed, while deleting asks each time.
 */
#include "ui/LibraryWindow.h"

#include "app/FileCommands.h"
#include "app/ItemCodeCommands.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "itemfile/RecordFile.h"
#include "saves/SaveContents.h"
#include "ui/MessageTexts.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

#include "vault/ItemFacts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace vandrel::ui {

void LibraryWindow::showMenu(const QPoint& at)
{
    const auto found = itemAtView(at);
    if (!found)
        return;
    // The menu's actions capture this item by value, so what they act on does not hang on the
    // listing, which afterMove reloads.
    const library::LibraryItem item = *found;
    const bool inVault = item.source == library::LibraryItem::Source::Vault;
    QMenu menu(this);
    menu.addAction(tr("&Open in Editor"), this, [this, item] { openInEditor(item); });
    menu.addAction(tr("&Put into Saved Game..."), this, [this, item] {
        // The dialog opens in the folder of the item's own file. An empty name means the user
        // cancelled; otherwise std::nullopt leaves the choice of place to library::putIntoSave.
        const QString save = QFileDialog::getOpenFileName(this, tr("Put into Saved Game"), QFileInfo(item.item.file).absolutePath(),
                                                          tr("Saved Games (*.sv *.hsv)"));
        if (!save.isEmpty())
            putIntoSave(item, save, std::nullopt);
    });
    menu.addAction(tr("&Save to Item File..."), this, [this, item] { saveToItemFile(item); });
    if (inVault)
        menu.addAction(tr("&Delete from Vault..."), this, [this, item] { deleteFromVault(item); });
    else
        menu.addAction(tr("&Take into Vault"), this, [this, item] { takeIntoVault(item.item.file, item.item.slot, item.item.record); });
    menu.addAction(tr("Copy Item &Code"), this, [this, item] { app::copyRecordCode(m_ed, item.item.record, item.item.origin.hellfire); });
    menu.exec(at);
}

void LibraryWindow::openInEditor(const library::LibraryItem& item)
{
    // Asked before the vault is switched or anything is loaded, so a refusal leaves the editor
    // with the item it has.
    if (!app::Ask_SaveChanges(m_ed))
        return;
    if (item.source == library::LibraryItem::Source::Vault) {
        app::useVault(m_vaultPath);
        // From the library's own connection to the vault.
        app::Load_VaultItem(m_ed, m_library->vault(), item.item.id);
    } else {
        app::Load_SavedItem(m_ed, app::SaveReference{item.item.file, item.item.slot});
    }
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
}

// Built afresh for each move, so it carries the window's present runningGame; the other settings
// keep their defaults.
saves::Safety LibraryWindow::safety() const
{
    saves::Safety s;
    s.runningGame = runningGame;
    return s;
}

// Once the user has said yes, m_writeAllowed spares later moves the question. A no is not
// remembered: this move stops and the next one asks again. No is also the default button, so a
// stray Enter allows nothing.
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

// Called for refused moves as well as finished ones. saves names the files the move may have
// touched, and only windows showing one of them read again. The message comes last, so a warning
// box appears over lists that are already up to date.
void LibraryWindow::afterMove(const library::LibraryMoved& moved, const QString& what, const QStringList& saves)
{
    // The windows of the saves show them as they are now, and so does the library.
    for (SaveWindow* window : m_saveWindows->windows())
        for (const QString& save : saves)
            if (QFileInfo(window->path()) == QFileInfo(save))
                window->readAgainAfter(what);
    // Read again after every move, above all after one refused because the
    // library showed what is no longer so.
    if (m_library)
        m_library->scan(library::libraryFolders(library::currentFolderPlaces()));
    reload();
    // A note about the seed goes between the action and the count of removed backups. A move that
    // was not done gives its reason in a box instead of the status line.
    if (moved.done && !moved.seedNote.isEmpty())
        m_status->setText(tr("%1: done; %2%3").arg(what, moved.seedNote, removedBackupsNote(moved.backupsRemoved)));
    else if (moved.done)
        m_status->setText(tr("%1: done%2").arg(what, removedBackupsNote(moved.backupsRemoved)));
    else
        QMessageBox::warning(this, windowTitle(), tr("%1: %2").arg(what, moved.why));
}

// shown is the whole item record as the library lists it. Its length sets the first origin flag: a
// record of 368 bytes gives false, one of 369 gives true. When no facts can be had from it, the
// name comes from saves::shownName instead.
void LibraryWindow::takeIntoVault(const QString& savePath, const QString& slot, const QByteArray& shown)
{
    // The item by the name the library lists it under.
    const auto facts = vault::itemFacts(shown, vault::ItemOrigin{shown.size() > 368, false, false});
    const QString what = tr("Take the %1 from %2 into the vault").arg(facts ? facts->name : saves::shownName(shown),
                                                                       unbroken(QFileInfo(savePath).fileName()));
    if (!m_library || !mayWrite(what))
        return;
    const library::LibraryMoved moved = library::takeIntoVault(m_library->vault(), savePath, slot, shown, safety());
    afterMove(moved, what, {savePath});
}

void LibraryWindow::putIntoSave(const library::LibraryItem& item, const QString& savePath, std::optional<saves::Place> place)
{
    const QString what = tr("Put %1 (%2) into %3").arg(item.item.facts.name, unbroken(item.where), unbroken(QFileInfo(savePath).fileName()));
    if (!m_library || !mayWrite(what))
        return;
    const library::LibraryMoved moved = library::putIntoSave(m_library->vault(), item, savePath, place, safety());
    // An item that comes from a save touches two files, the one it leaves and the one it enters,
    // so the windows of both must read again. An item from the vault touches only the target save.
    QStringList saves{savePath};
    if (item.source == library::LibraryItem::Source::Save)
        saves << item.item.file;
    afterMove(moved, what, saves);
}

// Asks on every call, whatever mayWrite was told before. No save takes part, so afterMove gets an
// empty list and no save window is read again.
void LibraryWindow::deleteFromVault(const library::LibraryItem& item)
{
    const auto answer = QMessageBox::question(this, windowTitle(), tr("Delete %1 (%2) from the vault?").arg(item.item.facts.name, item.where),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes || !m_library)
        return;
    afterMove(library::deleteFromVault(m_library->vault(), item), tr("Delete %1 (%2) from the vault").arg(item.item.facts.name, item.where),
              {});
}

void LibraryWindow::saveToItemFile(const library::LibraryItem& item)
{
    // The origin's hellfire flag picks the extension here and is passed to writeRecordFile below;
    // both must use the same flag so that the file's name and its format agree.
    const QString extension = QString::fromLatin1(itemfile::recordFileFormat(item.item.origin.hellfire).extension).toLower();
    const QString path = QFileDialog::getSaveFileName(this, tr("Save to Item File"), item.item.facts.name + u'.' + extension,
                                                      tr("Item files (*.%1)").arg(extension));
    if (path.isEmpty())
        return;
    // writeRecordFile returns a reason only when it fails; success is silent.
    if (const auto why = itemfile::writeRecordFile(path, item.item.record, item.item.origin.hellfire))
        QMessageBox::warning(this, windowTitle(), tr("%1: %2").arg(QFileInfo(path).fileName(), *why));
}

} // namespace vandrel::ui
