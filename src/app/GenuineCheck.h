#pragma once

#include "form/Editor.h"

#include <QStringList>

namespace vandrel::app {

// The item in the editor against what the game makes of its own seed,
// creation info and base index, in the item's game under the port's rules
// or the original game's: first "Genuine: the game makes exactly this item"
// or "Edited" (or why there is nothing to compare), then one line for each
// field that differs, with the game's value.  Changes nothing in the editor.
QStringList genuineLines(Editor& ed, bool portRules);

} // namespace vandrel::app
