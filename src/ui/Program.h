#pragma once

namespace vandrel::ui {

// The entry routine: creates the main window, runs its load event, shows it
// and runs until the last window closes.  The program's arguments, joined by
// single blanks, are its command line.
int Main(int argc, char** argv);

} // namespace vandrel::ui
