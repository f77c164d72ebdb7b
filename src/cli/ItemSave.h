#pragma once

#include "cli/HeadlessSession.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vandrel::cli {

struct ItemSaveOptions {
    bool yes = false;    // save a Diablo item the game would crash on
    bool strict = false; // refuse a save that would not keep every value as it stands
};

// Saves the item as the window's Save Item As does, and says on the way out,
// one line each, what the save did not keep as it stood: the values the
// checks repaired and those the record cannot hold as typed.  The outcome as
// an exit status: 0 saved, 1 failed, 2 refused, 3 declined at the Diablo
// range warning.  With the item's own record (the target a file of its own
// game), the record is written byte for byte in place of the fields' item.
int saveItem(HeadlessSession& session, const QString& target, const ItemSaveOptions& options,
             const std::optional<QByteArray>& ownRecord = std::nullopt);

} // namespace vandrel::cli
