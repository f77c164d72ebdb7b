#pragma once

#include "form/Editor.h"

namespace vandrel::itemfile {

// Before a Diablo item file is written: warns when the item's graphic, spell,
// unique or class lies where the Diablo game would crash, and sets CancelSave
// when the user declines.  Never clears CancelSave.
void Check_SaveRange(Editor& ed);

// The warning's first-line text for a mask of out-of-range fields
// (1 graphic, 2 spell, 4 unique, 8 class); empty for 0.
QString saveRangeText(int mask);

// The mask of the fields the Diablo game would crash on; 0 when none.
int saveRangeMask(const Editor& ed);
// Those fields with their codes, for a line of text: "Item Graphic 200",
// "Item Graphic 200 and Spell Name 40".
QString saveRangeValues(const Editor& ed, int mask);

} // namespace vandrel::itemfile
