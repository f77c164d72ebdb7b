#pragma once

#include "form/Editor.h"

namespace vandrel::editing {

// Puts every field into the state of an empty, new item.  The fields' own
// handlers run on every write, so codes bound to lists follow their lists.
// The indestructible switch, the Hellfire effect bits (Doppelgangers among
// them) and the durability fields' locked state and colour are the user's and
// stay as they are.
void Reset_Fields(Editor& ed);

} // namespace vandrel::editing
