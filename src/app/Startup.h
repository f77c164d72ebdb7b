#pragma once

#include "form/Editor.h"

#include <QString>

namespace vandrel::app {

// Connects the parts of the editor: every field's handlers and the hooks
// through which the reader and writer reach the rest.
void wire(Editor& ed);

enum class StartResult { Shown, Ended };

// The main window's load event: settings, the picture library test, the
// reference data file, the lists, a fresh empty item, and the item file the
// command line names.  Ended: the data file is missing or not ours, the window
// has been unloaded and the program ends.
StartResult Form_Load(Editor& ed, const QString& commandLine = QString());

// A command line a later start of the program handed to this one, opened as
// the program's own is; an item takes the place of the one in the fields
// only after the question about unsaved changes.
void openHandedCommandLine(Editor& ed, const QString& commandLine);

// The command line as the running program is to be handed it: a file's
// name made absolute here, where it was given.
QString commandLineToHand(const QString& commandLine);

// The main window closes (close box or File, Exit).
void Form_Unload(Editor& ed);

} // namespace vandrel::app
