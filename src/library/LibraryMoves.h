#pragma once

#include "library/Library.h"
#include "saves/SaveEditor.h"
#include "vault/Moves.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vandrel::library {

// How a move of one of the player's items ended.  As with the vault, the
// destination is written, durably, before the source lets go: cut off, the
// item is in both, never in neither.
struct LibraryMoved {
    bool done = false;
    QString why;          // why not, in one line, when not done
    bool refused = false; // the save or the vault said no: nothing was written
    bool inBoth = false;  // written where it goes and still where it was
    bool stale = false;   // refused: the save or the vault no longer holds what the library showed
    QString slot;         // where the item went in a save
    qint64 vaultId = 0;   // the item in the vault, when it went there
    QString seedNote;     // the fresh seed a copy got, when it got one (saves::seedChangeText)
    QStringList backupsRemoved; // older backups the saves' changes removed, to keep the five most recent
};

// Every move acts only on what the library showed: the save (or the vault)
// must still hold that very item, the same bytes, at the same place.  Else
// nothing is written and the move is refused as stale, saying "SAVE changed
// since the library read it", so the library reads it again.

// Takes the item `shown` at `slot` of the save into the vault, as vault add
// --take does.
LibraryMoved takeIntoVault(vault::Vault& vault, const QString& savePath, const QString& slot, const QByteArray& shown,
                           const saves::Safety& safety);

// Puts a library item into the save at `place` (an unset place: the first
// that takes it): a vault item as vault put does, a save's item into the
// save and then out of its own.  An item of the other game is refused: the
// editor converts it, asking what it asks.
LibraryMoved putIntoSave(vault::Vault& vault, const LibraryItem& item, const QString& savePath, std::optional<saves::Place> place,
                         const saves::Safety& safety);

// Removes a vault item from the vault.
LibraryMoved deleteFromVault(vault::Vault& vault, const LibraryItem& item);

// The record of an item, as the library lists it: a save's as the cache
// keeps it, a vault's as the vault does.
std::optional<QByteArray> recordOf(const vault::Vault& vault, const LibraryItem& item);


} // namespace vandrel::library
