/*
 * Moves items between a save and the vault in two durable writes, with a note in the vault that
 * tells where a cut-off move left its item. A put notes the move, writes the save, then removes
 * the vault's row; a take adds the row with its note, writes the save, then clears the note. Both
 * look for an earlier unfinished move first and finish it instead of making a second copy. The
 * order of the writes must stay, for it is what keeps the item in at least one place.
 */
#include "vault/Moves.h"

#include "saves/SavedGame.h"
#include "vault/RecordSum.h"
#include "vault/SaveItems.h"

#include <QFileInfo>

namespace vandrel::vault {

namespace {

constexpr int SeedBytes = 4;

// A put may give the item a fresh seed when the save held its twin.
bool sameBut(const QByteArray& a, const QByteArray& b, int skipped)
{
    // The size is checked first because slicing past the end is not allowed. With 4 skipped,
    // records that differ only in bytes 0 to 3 are the same.
    return a.size() == b.size() && a.size() >= skipped && a.sliced(skipped) == b.sliced(skipped);
}

QString slotOf(const saves::SaveContents& contents, const PendingMove& move)
{
    // An exact match goes first, so that a twin with another seed is not picked while the very
    // record is there.
    if (const QString exact = slotHolding(contents, move.record, move.slot); !exact.isEmpty())
        return exact;
    if (move.kind == PendingMove::Kind::Put)
        for (const saves::SavedItem& item : contents.items)
            if (sameBut(item.record, move.record, SeedBytes))
                return item.slot;
    return {};
}

bool samePath(const QString& a, const QString& b)
{
    // Relative and absolute spellings of a path match; links are not followed.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

saves::ChangeResult vaultFailed(const QString& why)
{
    return {saves::ChangeResult::Status::Failed, why, {}, {}, false};
}

} // namespace

std::optional<StillIn> stillInSave(const PendingMove& move)
{
    const auto opened = saves::openSave(move.save);
    if (const QString* why = std::get_if<QString>(&opened))
        return StillIn{move.save, {}, *why};
    const QString slot = slotOf(std::get<saves::SaveContents>(opened), move);
    if (slot.isEmpty())
        return std::nullopt;
    return StillIn{move.save, slot, {}};
}

Moved putIntoSave(Vault& vault, const StoredItem& item, const QByteArray& record, saves::EditableSave& save,
                  const saves::Place& place, const saves::Safety& safety, const AfterFirstWrite& afterFirstWrite)
{
    Moved moved;
    moved.id = item.id;
    if (item.damaged) {
        moved.save = {saves::ChangeResult::Status::Refused, QStringLiteral("vault:%1 is %2").arg(item.id).arg(QLatin1String(DamagedItemText)), {}, {}, false};
        return moved;
    }
    if (item.move) {
        if (const auto still = stillInSave(*item.move); still && !still->slot.isEmpty()) {
            if (samePath(still->save, save.path())) {
                // Finishing what was cut off: the save has the item already.
                moved.resumed = true;
                moved.save.slot = still->slot;
                // The save is not written again: only the removal from the vault was left to do.
                if (const auto removed = vault.remove(item.id); const QString* why = std::get_if<QString>(&removed)) {
                    moved.inBoth = true;
                    moved.why = *why;
                }
                return moved;
            }
            // The item is in a different save, so this put goes on and the caller is told of the
            // other copy.
            moved.alsoIn = still->save;
        }
    }
    // Noted before the save is touched: if the program stops after the save is written, the note
    // is what lets the next put find the item there.
    if (const auto why = vault.markPut(item.id, QFileInfo(save.path()).absoluteFilePath(), record)) {
        moved.save = vaultFailed(*why);
        moved.vaultFailed = true;
        return moved;
    }
    moved.save = save.put(record, place, false, safety);
    if (!moved.save.done()) {
        // The save is as it was: the item is only here, as before.
        vault.clearMove(item.id);
        return moved;
    }
    std::optional<QString> cut = afterFirstWrite ? afterFirstWrite() : std::nullopt;
    if (!cut) {
        const auto removed = vault.remove(item.id);
        if (const QString* why = std::get_if<QString>(&removed))
            cut = *why;
    }
    // The save has the item and the vault still does too. The note stays, so that a later put into
    // this save only has to remove the row.
    if (cut) {
        moved.inBoth = true;
        moved.why = *cut;
    }
    return moved;
}

Moved takeFromSave(Vault& vault, const NewItem& item, saves::EditableSave& save, const saves::Safety& safety,
                   const AfterFirstWrite& afterFirstWrite)
{
    Moved moved;
    // Looked up afresh, since the item may have changed its slot after `item` was read.
    const QString slot = slotHolding(save.contents(), item.record, item.slot);
    if (slot.isEmpty()) {
        moved.save = {saves::ChangeResult::Status::Refused, QStringLiteral("%1 no longer holds the item").arg(item.slot), {}, {}, false};
        return moved;
    }
    const auto earlier = vault.takenFrom(item.file, item.record);
    if (const QString* why = std::get_if<QString>(&earlier)) {
        moved.save = vaultFailed(*why);
        moved.vaultFailed = true;
        return moved;
    }
    // An earlier take from this file already kept the record, so its row is used and no second one
    // is added.
    if (const auto id = std::get<std::optional<qint64>>(earlier)) {
        moved.id = *id;
        moved.resumed = true;
    } else {
        const auto added = vault.addTaken(item);
        if (const QString* why = std::get_if<QString>(&added)) {
            moved.save = vaultFailed(*why);
            moved.vaultFailed = true;
            return moved;
        }
        moved.id = std::get<qint64>(added);
    }
    if (afterFirstWrite)
        if (const auto cut = afterFirstWrite()) {
            // Row and note both stay, and the next take finds them through takenFrom.
            moved.inBoth = true;
            moved.why = *cut;
            return moved;
        }
    const auto parsed = saves::parseSlot(slot);
    moved.save = save.remove(std::get<saves::Place>(parsed), safety);
    if (!moved.save.done()) {
        // The save still holds it, as it was: the vault lets its copy go.
        if (!moved.resumed)
            vault.remove(moved.id);
        else
            moved.inBoth = true;
        return moved;
    }
    // The take itself is done: `why` is set while `inBoth` stays false.
    if (const auto why = vault.clearMove(moved.id)) {
        // The save no longer holds it; the note that it does is only stale.
        moved.why = *why;
    }
    return moved;
}

} // namespace vandrel::vault
