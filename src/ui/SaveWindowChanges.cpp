/*
 * Carries out the changes to a save and the questions that come before them. put() and
 * removeItem() work out what is to change and ask about it, then hand the work to change() as a
 * function; a drag that moves an item ends in the same change(). That method deals with a running
 * game, runs the function against m_save, asks again if the result would be another item, and
 * brings the watch, the sheet and the selection up to date. The backup name it keeps in m_backup
 * feeds keptBeforeChange(), and so the text of later questions.
 */
#include "ui/SaveWindow.h"

#include "app/PackedCopyCheck.h"
#include "app/SavedItem.h"
#include "saves/SaveBackup.h"
#include "ui/MessageTexts.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace vandrel::ui {

using namespace saveview;

// `act` may run twice: once plainly, and once more with evenAnotherItem set after the player
// agrees. It must therefore hand on the `safety` it is given and not keep results of the first
// run. Callers may rely on the save holding the change only when this returns true.
bool SaveWindow::change(const QString& what, const std::function<saves::ChangeResult(const saves::Safety&)>& act)
{
    saves::Safety safety;
    // A probe that finds no game, because the question is put here, where the player can answer
    // it; `force` then carries a yes.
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
    // A copy made before `act`, since m_save holds the new contents afterwards and
    // followSavedItem() needs both states.
    const saves::SaveContents before = m_save.contents();
    saves::ChangeResult result = act(safety);
    if (result.anotherItem) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), tr("%1: %2.\n\nPut it under such a seed anyway?").arg(what, result.message),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_status->setText(tr("Nothing changed."));
            return false;
        }
        // The same `safety` goes in again, so a yes given about the running game still counts.
        safety.evenAnotherItem = true;
        result = act(safety);
    }
    if (!result.done()) {
        if (m_save.changedOnDisk()) {
            // The window shows a save that is no more: it may show it as it is now.
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("%1: %2\n\nThe save on disk is not the one this window shows. Read it again?").arg(what, result.message),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            m_status->setText(tr("Nothing changed."));
            if (answer == QMessageBox::Yes)
                reload();
            return false;
        }
        refuse(what, result.message);
        return false;
    }
    // An empty name means that no backup came with this change; the name from an earlier one then
    // stays.
    if (!result.backup.isEmpty())
        m_backup = result.backup;
    QString status = tr("%1: done.").arg(what);
    if (result.seedChanged) {
        QString said = saves::seedChangeText(result);
        said[0] = said[0].toUpper();
        status += QStringLiteral(" %1.").arg(said);
    }
    if (!result.backup.isEmpty())
        status += tr(" The save before this session's changes is kept as %1.").arg(QFileInfo(result.backup).fileName());
    status += removedBackupsNote(result.backupsRemoved);
    m_status->setText(status);
    // The save is a new file now: the watch follows it, not the bytes left to the backup.
    watch();
    // Item numbers belong to the sheet, so those from before this line no longer count. That is
    // why the item to select is looked up by its slot name in the new sheet.
    newSheet();
    app::followSavedItem(m_ed, path(), before, m_save.contents());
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

// Tries three cases in order: a backup this window already made, a stash file not yet written, and
// otherwise the name the next backup would get.
QString SaveWindow::keptBeforeChange() const
{
    if (!m_backup.isEmpty())
        return tr("The save as it was before this window's first change is kept in %1.").arg(unbroken(m_backup));
    if (!m_save.exists())
        return tr("The stash file is new: it needs no backup.");
    return tr("The save is kept as it is now in %1 first.").arg(unbroken(saves::nextBackupName(path())));
}

QString SaveWindow::beforeWriting() const
{
    return tr("%1\n\nClose the game before you go on.%2")
        .arg(keptBeforeChange(),
             m_save.isStash() ? QString() : tr(" In the game, use Load Game: New Game makes the hero's items anew."));
}

// The slot leaves the function through a captured variable, as change() returns only a bool. If
// the put runs twice, the second slot overwrites the first.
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
    // Reached only after a put that was made: a refused one leaves the places lit for another try.
    stopWaitingToPut();
    if (const auto remade = app::packedCopyWarning(m_save, slot))
        m_status->setText(tr("%1 %2.").arg(m_status->text(), *remade));
    app::adoptPutItem(m_ed, path(), m_save.contents(), slot);
    return true;
}

void SaveWindow::putEditorItem()
{
    put(std::nullopt);
}

// `source` is set when an item code was pasted and empty for the button. The record and its place
// are settled before the question, so that the question can name both.
void SaveWindow::put(const std::optional<app::SourceRecord>& source)
{
    const auto record = editorItem(source);
    if (!record)
        return;
    std::optional<saves::Place> place;
    if (m_save.isStash()) {
        // With page() at 4 this page is tried first, and the question says "page 5 of the stash".
        // If it refuses the item, the page is left open and the choice falls to the save.
        place = saves::Place{Area::Stash, {}, {}, {}, page()};
        if (m_save.whyNot(*record, *place))
            place = saves::Place{Area::Stash, {}, {}, {}, {}};
    } else if (const auto free = m_save.freePlaces(*record); !free.empty()) {
        place = free.front();
    } else {
        // No free place: this one only gives whyNot() below something to answer for, so the player
        // is told the reason.
        place = saves::Place{};
    }
    const QString what = tr("Put the editor's item");
    // Asked before the question, so nobody confirms a put that is then refused.
    if (const auto why = m_save.whyNot(*record, *place))
        return refuse(what, *why);

    QString where = saves::placeName(*place);
    if (place->area == Area::Stash)
        where = place->page ? tr("page %1 of the stash").arg(*place->page + 1) : tr("the first page of the stash with room");
    const QString question =
        tr("Put %1 into %2 at %3?\n\n%4").arg(saves::shownName(*record), unbroken(QFileInfo(path()).fileName()), where, beforeWriting());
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
    const auto place = saves::parseSlot(slot);
    change(tr("Take out %1").arg(slot), [&](const saves::Safety& safety) { return m_save.remove(std::get<saves::Place>(place), safety); });
}

} // namespace vandrel::ui
