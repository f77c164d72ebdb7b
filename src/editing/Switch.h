#pragma once

#include "form/Editor.h"

namespace vandrel::editing {

// Registers the seed and stat fields' click handlers and the indestructible
// switch.  The flag boxes have no handlers: nothing reacts to them until the
// item is saved.
void installSwitch(Editor& ed);

// After Indest took its new value: an indestructible item keeps its
// durability at 255, so both durability fields are set and locked.
// Unchecking unlocks them and leaves their texts alone.
void Indest_Click(Editor& ed);

} // namespace vandrel::editing
