#pragma once

#include "saves/SaveEditor.h"
#include "vault/Vault.h"

#include <QString>

#include <functional>
#include <optional>

namespace vandrel::vault {

// Called between the two writes of a move, once the first is on the disk: a
// seam for tests, which stop the move there as a crash or a failed second
// write would, with the reason they give.
using AfterFirstWrite = std::function<std::optional<QString>()>;

// How a move between a save and the vault ended.  An item is never in
// neither: the destination is written, durably, before the source lets go.
struct Moved {
    saves::ChangeResult save; // the save's change (Done when it needed none)
    qint64 id = 0;            // the item in the vault
    bool inBoth = false;      // the second write did not happen: the item is in the save and in the vault
    QString why;              // why not, when in both
    bool resumed = false;     // a move of the item that was cut off before was finished instead
    QString alsoIn;           // another save that still holds the item from a move cut off before
    bool vaultFailed = false; // the vault, not the save, failed: save.message is the vault's
};

// Moves a vault item into the save, as `record` (of the save's game): the
// vault first notes the move, then the save is written (backup, read-back,
// rename), and only then does the vault let the item go.  An item a cut-off
// put left in this very save already is not put a second time.
Moved putIntoSave(Vault& vault, const StoredItem& item, const QByteArray& record, saves::EditableSave& save,
                  const saves::Place& place, const saves::Safety& safety, const AfterFirstWrite& afterFirstWrite = {});

// Moves an item of the save into the vault: the vault keeps it first, noted
// as still in the save, then the save lets it go, then the note goes.  The
// item is found by its record, in `item.slot` or wherever the save moved it.
// When the save refuses, the vault lets the new item go again: it is in the
// save, as it was.
Moved takeFromSave(Vault& vault, const NewItem& item, saves::EditableSave& save, const saves::Safety& safety,
                   const AfterFirstWrite& afterFirstWrite = {});

// Where a move cut off before left the item besides the vault: the slot of
// the save that holds it now, or why the save cannot be read; nothing when
// the save does not hold it (the move never wrote it, or finished).
struct StillIn {
    QString save;
    QString slot;       // empty when the save could not be read
    QString unreadable; // why not
};
std::optional<StillIn> stillInSave(const PendingMove& move);

} // namespace vandrel::vault
