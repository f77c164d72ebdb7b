#pragma once

#include "saves/SaveContents.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace vandrel::saves {

// How a save numbers its base items.  Item files know two numberings,
// Diablo's (*.itm) and Hellfire's (*.hif); a save of the shareware version,
// and the port's saves and stash in shareware mode, keep a shorter one of
// their own, which never leaves the save: every item taken out is turned
// into the numbering of its game's item files, and every item put in is
// turned back (or refused, when the shareware version has no such item).
struct SaveNumbering {
    bool hellfire = false;
    bool shareware = false;

    static SaveNumbering of(const SaveContents& contents) { return {contents.hellfire, contents.shareware}; }
};

// A base index as the save stores it, in the numbering of the item files.
int itemFileIndex(int savedIndex, SaveNumbering numbering);

// An item file's base index as the save stores it; why not, in one line
// naming the item, when the save's game has no such item or the port would
// clear it ("the shareware game has no Full Plate Mail").
std::variant<int, QString> savedIndex(int itemFileIndex, SaveNumbering numbering);

// A record as the save stores it, renumbered for an item file.  Records that
// hold no item stay as they are.
QByteArray recordForItemFile(QByteArray savedRecord, SaveNumbering numbering);

// An item file's record renumbered for the save, or why the save cannot
// hold the item.
std::variant<QByteArray, QString> recordForSave(QByteArray itemFileRecord, SaveNumbering numbering);

// Why a Diablo save cannot take a Hellfire item of this base index: Diablo
// has no such item ("Diablo has no Rune of Fire").  Nothing when it has.
std::optional<QString> missingInDiablo(int hellfireIndex);

} // namespace vandrel::saves
