#pragma once

#include "app/RulesChoice.h"
#include "form/Editor.h"

#include <QStringList>

namespace vandrel::app {

// The rules the item in the editor is compared under.  An item loaded from a
// saved game takes the save's shareware and multiplayer rules, whatever the
// choice says of them (as `vandrel-item verify SAVE:SLOT` does); the engine
// and the game are always the ones chosen.  A vault item adds the rules of
// the save it was taken from to the ones chosen (the vault does not say
// whether an item came from a file, whose rules nobody knows).
struct RulesInUse {
    generate::Rules rules;
    bool fromSave = false; // the save decided shareware and multiplayer
};
RulesInUse rulesInUse(const Editor& ed, const RulesChoice& chosen);

// The item in the editor against what the game makes of its own seed,
// creation info and base index, in the item's game under the rules in use:
// first "Genuine: the game makes exactly this item" or "Edited" (or why there
// is nothing to compare), then one line for each field that differs, with the
// game's value.  Changes nothing in the editor.
QStringList genuineLines(Editor& ed, const RulesChoice& chosen);
// The same under rules already found.
QStringList genuineLinesUnder(Editor& ed, const generate::Rules& rules);

} // namespace vandrel::app
