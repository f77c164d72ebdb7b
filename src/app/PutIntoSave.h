#pragma once

#include "form/Editor.h"

namespace vandrel::app {

// File > Put Item into Saved Game: a saved game (or the port's stash) chosen
// in a file dialog, a place chosen from a list of the free places and the
// items the editor's item can replace, a confirmation that names the backup,
// and the item put there through the saves module's safe write.  Each
// refusal and failure is a message box with its reason; a running game is a
// question whether to write anyway.
void PutItemIntoSave_Click(Editor& ed);

} // namespace vandrel::app
