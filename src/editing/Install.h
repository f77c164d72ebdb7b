#pragma once

#include "editing/Checks.h"
#include "editing/Multipliers.h"
#include "editing/Reset.h"

#include "form/Editor.h"

namespace vandrel::editing {

// Registers every edit handler on the editor's fields and wires the reset and
// the field checks into its hooks.  Call once, before the fields are filled.
void install(Editor& ed);

} // namespace vandrel::editing
