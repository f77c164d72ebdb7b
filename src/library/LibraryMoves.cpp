/*
 * Moves items between saves and the vault, or deletes them there, after checking afresh that the
 * source still holds the bytes the library showed. A move starts by opening the save and looking
 * the item up again, and the refusals found on the way return before any write. Where the vault
 * takes part, its own functions do the writing and fromVaultMove translates their result. A move
 * between two saves is done here: put into the target first, then remove from the source, so a
 * failure in between leaves two copies.
 */
#include "library/LibraryMoves.h"

#include "files/DurableFile.h"
#include "itemfile/Formats.h"
#include "vault/RecordSum.h"
#include "vault/SaveItems.h"

#include <QFileInfo>

namespace vandrel::library {

namespace {

LibraryMoved refusal(const QString& why)
{
    LibraryMoved moved;
    moved.why = why;
    moved.refused = true;
    return moved;
}

// Builds on refusal, so a stale result has both refused and stale set, and a caller that looks
// only at refused still sees that the move was turned down.
LibraryMoved stale(const QString& file)
{
    LibraryMoved moved = refusal(QStringLiteral("%1 changed since the library read it").arg(file));
    moved.stale = true;
    return moved;
}
LibraryMoved staleSave(const QString& path) { return stale(QFileInfo(path).fileName()); }
LibraryMoved staleVault() { return stale(QStringLiteral("the vault")); }

// False for an empty slot as well as for another item in it. The whole record is compared, so a
// single changed byte counts as a different item.
bool holds(const saves::SaveContents& contents, const QString& slot, const QByteArray& shown)
{
    const saves::SavedItem* item = saves::findSlot(contents, slot);
    return item && item->record == shown;
}

// The vault's item as the library showed it, or why not.
std::variant<vault::StoredItem, LibraryMoved> shownVaultItem(const vault::Vault& vault, const LibraryItem& item)
{
    // The lookup has three outcomes: an error text, which is a plain refusal; no row under this
    // id, which is stale; and a row, which must still match the record shown.
    const auto stored = vault.item(item.item.id);
    if (const QString* why = std::get_if<QString>(&stored))
        return refusal(*why);
    const auto& found = std::get<std::optional<vault::StoredItem>>(stored);
    if (!found)
        return staleVault();
    // A damaged row's bytes tell nothing; its id, never given again, does.
    if (!found->damaged && found->record != item.item.record)
        return staleVault();
    return *found;
}

// Sorts the vault's result into three exclusive outcomes: in both places, refused, or done. Only
// one of inBoth, refused and done is set.
LibraryMoved fromVaultMove(const vault::Moved& m)
{
    LibraryMoved moved;
    moved.vaultId = m.id;
    moved.slot = m.save.slot;
    moved.seedNote = saves::seedChangeText(m.save);
    moved.backupsRemoved = m.save.backupsRemoved;
    moved.inBoth = m.inBoth;
    // Tested first, so that a move which left the item in both places is reported neither as done
    // nor as refused, whatever the save's own status says.
    if (m.inBoth) {
        moved.why = m.why;
    } else if (!m.save.done() && !m.resumed) {
        moved.why = m.save.message;
        moved.refused = true;
    } else {
        // Also reached when the save change is not done but m.resumed is set: such a move counts
        // as done.
        moved.done = true;
    }
    return moved;
}

// The first place of the save that takes the record.
std::optional<saves::Place> firstPlace(const saves::EditableSave& save, const QByteArray& record)
{
    // A stash needs only the area, and no search for room is made here, so the result is never
    // empty for a stash. Whether the record is accepted is left to the calls that follow.
    if (save.isStash())
        return saves::Place{saves::Area::Stash, {}, {}, {}, {}};
    const auto free = save.freePlaces(record);
    return free.empty() ? std::nullopt : std::optional(free.front());
}

} // namespace

LibraryMoved takeIntoVault(vault::Vault& vault, const QString& savePath, const QString& slot, const QByteArray& shown,
                           const saves::Safety& safety)
{
    // The save as opened here is the one the change writes over, and only
    // while it is still that file.
    auto opened = saves::EditableSave::open(savePath);
    if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
        return refusal(r->message);
    saves::EditableSave& save = std::get<saves::EditableSave>(opened);
    if (!holds(save.contents(), slot, shown))
        return staleSave(savePath);
    // The file is read a second time, because the vault item is built from this reading while the
    // change is made through `save`. The slot is therefore checked in both: a file rewritten
    // between the two reads would otherwise pair one version's item with the other's save.
    auto read = vault::readSaveItems(savePath);
    if (const QString* why = std::get_if<QString>(&read))
        return refusal(*why);
    const vault::SaveItems& items = std::get<vault::SaveItems>(read);
    if (!holds(items.contents, slot, shown))
        return staleSave(savePath);
    // findSlot cannot return null here, since holds has just found the slot in these same
    // contents.
    return fromVaultMove(vault::takeFromSave(vault, items.newItem(*saves::findSlot(items.contents, slot)), save, safety));
}

LibraryMoved deleteFromVault(vault::Vault& vault, const LibraryItem& item)
{
    auto shown = shownVaultItem(vault, item);
    if (auto* refused = std::get_if<LibraryMoved>(&shown))
        return *refused;
    const auto removed = vault.remove(item.item.id);
    if (const QString* why = std::get_if<QString>(&removed))
        return refusal(*why);
    // No error, but nothing removed either: the row went away after the check above, so the answer
    // is stale rather than done.
    if (!std::get<bool>(removed))
        return staleVault();
    LibraryMoved moved;
    moved.done = true;
    moved.vaultId = item.item.id;
    return moved;
}

// Gives nothing for a save item with an empty record, and for a vault item that cannot be read, is
// gone or is damaged. The reason is not passed on.
std::optional<QByteArray> recordOf(const vault::Vault& vault, const LibraryItem& item)
{
    if (item.source == LibraryItem::Source::Save)
        return item.item.record.isEmpty() ? std::nullopt : std::optional(item.item.record);
    const auto stored = vault.item(item.item.id);
    const auto* found = std::get_if<std::optional<vault::StoredItem>>(&stored);
    return found && *found && !(*found)->damaged ? std::optional((*found)->record) : std::nullopt;
}

LibraryMoved putIntoSave(vault::Vault& vault, const LibraryItem& item, const QString& savePath, std::optional<saves::Place> place,
                         const saves::Safety& safety)
{
    auto opened = saves::EditableSave::open(savePath);
    if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
        return refusal(r->message);
    saves::EditableSave& target = std::get<saves::EditableSave>(opened);
    if (item.item.origin.hellfire != target.hellfire())
        return refusal(QStringLiteral("an item of the other game: open it in the editor and put it from there, converted"));

    if (item.source == LibraryItem::Source::Vault) {
        auto shown = shownVaultItem(vault, item);
        if (auto* refused = std::get_if<LibraryMoved>(&shown))
            return *refused;
        const vault::StoredItem& found = std::get<vault::StoredItem>(shown);
        // shownVaultItem lets a damaged row through on its id alone, which is enough for deleting
        // it. Its record must not reach a save, so it is stopped here.
        if (found.damaged)
            return refusal(QStringLiteral("vault:%1 is %2").arg(item.item.id).arg(QLatin1String(vault::DamagedItemText)));
        if (!place)
            place = firstPlace(target, found.record);
        if (!place)
            return refusal(QStringLiteral("there is no room for it"));
        return fromVaultMove(vault::putIntoSave(vault, found, found.record, target, *place, safety));
    }

    // From one save into another: the item must still be where the library
    // saw it, and leaves its own save only once the other holds it.
    if (QFileInfo(item.item.file).absoluteFilePath() == QFileInfo(savePath).absoluteFilePath())
        return refusal(QStringLiteral("the item is in this save already"));
    auto source = saves::EditableSave::open(item.item.file);
    if (const auto* r = std::get_if<saves::ChangeResult>(&source))
        return refusal(r->message);
    saves::EditableSave& from = std::get<saves::EditableSave>(source);
    if (!holds(from.contents(), item.item.slot, item.item.record))
        return staleSave(item.item.file);
    // Points into the contents of `from`, so it must not be used once `from` is changed. The
    // remove below comes after its last use.
    const saves::SavedItem* held = saves::findSlot(from.contents(), item.item.slot);
    // Parsed before anything is written: a slot text that names no place would otherwise come to
    // light only after the target held the item, with no way to take it out of its source.
    const auto slot = saves::parseSlot(item.item.slot);
    const auto* fromPlace = std::get_if<saves::Place>(&slot);
    if (!fromPlace)
        return refusal(QStringLiteral("no slot %1").arg(item.item.slot));
    if (!place)
        place = firstPlace(target, held->record);
    if (!place)
        return refusal(QStringLiteral("there is no room for it"));
    // A place chosen by the caller has not been tested against the record yet. Asking first turns
    // a bad choice into a refusal with its reason.
    if (const auto why = target.whyNot(held->record, *place))
        return refusal(*why);

    const saves::ChangeResult put = target.put(held->record, *place, false, safety);
    // The source is still untouched here. Only a Refused status keeps the refused flag; after any
    // other failure both done and refused are false, and why carries the message.
    if (!put.done()) {
        LibraryMoved moved = refusal(put.message);
        moved.refused = put.status == saves::ChangeResult::Status::Refused;
        return moved;
    }
    LibraryMoved moved;
    moved.slot = put.slot;
    moved.seedNote = saves::seedChangeText(put);
    moved.backupsRemoved = put.backupsRemoved;
    const saves::ChangeResult taken = from.remove(*fromPlace, safety);
    // Added to the target's list rather than assigned, since either save's change may have removed
    // backups.
    moved.backupsRemoved += taken.backupsRemoved;
    // The target is already written, so this is no refusal: the item now exists twice, and the
    // text names both files and the slot it went to.
    if (!taken.done()) {
        moved.inBoth = true;
        moved.why = QStringLiteral("it is in %1 at %2 and still in %3: %4")
                        .arg(QFileInfo(savePath).fileName(), put.slot, QFileInfo(item.item.file).fileName(), taken.message);
        return moved;
    }
    moved.done = true;
    return moved;
}

} // namespace vandrel::library
