#pragma once

#include "cli/HeadlessSession.h"

#include <QString>

namespace vandrel::cli {

struct ItemSaveOptions {
    bool yes = false;    // save a Diablo item the game would crash on
    bool strict = false; // refuse a save that would not keep every value as it stands
};

// Saves the item as the window's Save Item As does, and says on the way out,
// one line each, what the save did not keep as it stood: the values the
// checks repaired and those the record cannot hold as typed.  The outcome as
// an exit status: 0 saved, 1 failed, 2 refused, 3 declined at the Diablo
// range warning.
int saveItem(HeadlessSession& session, const QString& target, const ItemSaveOptions& options);

} // namespace vandrel::cli
