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

} // namespace vandrel::itemfile
