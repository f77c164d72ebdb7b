#pragma once

#include "form/Editor.h"
#include "saves/SaveEditor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vandrel::app {

// An item's record as its file or save holds it, and the game it is of.
struct SourceRecord {
    QByteArray record;
    bool hellfire = false;
    bool shareware = false; // taken from a save of the shareware game
};

// The record an item file (*.Itm, *.Hif, *.Mif, *.Die), SAVE:SLOT or an item
// code holds, byte for byte; why not in one line.
std::variant<SourceRecord, QString> sourceRecordOf(const QString& itemPath);

// The item in the editor as a record of a save's game.
struct ItemForSave {
    QByteArray record;  // empty when refused or declined
    QString refusal;    // the item cannot go into a save of this game
    bool declined = false; // the user said No at the Diablo range warning
    QStringList notes;  // what happened on the way: a conversion, an answer
};

// Runs what Save Item runs for a file of the save's game (the Diablo range
// question, the field repairs) and gives the record to put: the source's
// own bytes when it is of the save's game already, else the editor's record
// converted by Save Item's rules (numbering, 368 or 372 bytes, the tail)
// with the source's own seed.
// Hellfire effects a Diablo record cannot hold are refused, not dropped.  In
// the port's saves the record's own flag for items made by Hellfire's rules
// says whether the item is Hellfire's.
ItemForSave itemForSave(Editor& ed, bool saveHellfire, bool portSave, const std::optional<SourceRecord>& source);

// What to tell of a stash the item's own game never reads: a shareware
// hero's item put into the full game's stash ("the shareware game reads
// stash_spawn.sv").  Nothing for a stash of the item's own version.
std::optional<QString> stashOfAnotherVersion(const SourceRecord& source, const saves::EditableSave& target);

} // namespace vandrel::app
