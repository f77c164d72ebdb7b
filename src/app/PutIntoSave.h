#pragma once

#include "form/Editor.h"

namespace vandrel::app {

// File > Put Item into Saved Game: a saved game (or the port's stash) chosen
// in a file dialog, then shown in its window waiting to put the editor's
// item, the places it fits lit.  The window asks before it writes and tells
// each refusal and failure with its reason.
void PutItemIntoSave_Click(Editor& ed);

} // namespace vandrel::app
