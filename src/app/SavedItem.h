#pragma once

#include "form/Editor.h"
#include "itemfile/Formats.h"
#include "saves/SaveContents.h"

#include <QString>

#include <optional>

namespace vandrel::app {

// An item in a saved game, named "SAVE:SLOT" ("single_0.sv:inventory/3").
struct SaveReference {
    QString save;
    QString slot;

    QString name() const { return save + QLatin1Char(':') + slot; }
};

bool isSlotName(const QString& slot);

// What a path given by the user names: an existing file is always a file,
// whatever its name; otherwise a name ending in ":SLOT" names a save's item,
// and so does one ending in ":AREA/..." after an existing file, slot or not:
// the save can tell which slots it has.
std::optional<SaveReference> saveReferenceOf(const QString& path);

// The editor names the current item this way while it comes from a save:
// there is no item file to save it back to.
inline bool isSavedItemName(const QString& currentFileName) { return saveReferenceOf(currentFileName).has_value(); }

// Loads one item of an already opened save into the fields through the item
// file reader's own record decoding: a Diablo record as a Diablo item, a
// Hellfire record as a Hellfire item.  The caption names the save and the
// slot; the recent files and folders stay as they are.
bool Load_SavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const saves::SavedItem& item);

// Opens the save and loads the slot; every failure is shown (without the
// reference, which the caller names) and leaves the fields as they were.
bool Load_SavedItem(Editor& ed, const SaveReference& reference);

// What to say of a slot that holds no item of the save, or that no save
// has: the slots that hold one.
QString noItemInSlot(const saves::SaveContents& contents, const QString& slot);

// After a change to a save, by this program or another: when the editor's
// item came from the save, its name follows the item to the slot that holds
// it now (a move, an item before it taken out); when no slot holds it any
// more, the item is named no more and counts as changed.
void followSavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& before, const saves::SaveContents& after);

// After the editor's item was put into a save at `slot`: an item that came
// from a save, or a new one, is the save's item now, read back as the save
// holds it; an item file's item stays the file's.
void adoptPutItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const QString& slot);

// Reads what a path given by the user names: an item file, SAVE:SLOT, or an
// item code.
// False when nothing was read.
bool Load_ItemFileOrSavedItem(Editor& ed, const QString& path);

// The name Save Item As proposes for an item from a save: the save's name and
// the slot, as a file name ("single_0 inventory-3").
QString proposedSavedItemName(const SaveReference& reference);

} // namespace vandrel::app
