#pragma once

#include "saves/SaveEditor.h"

#include <QString>

#include <optional>

namespace vandrel::app {

// New Game, and the hero list, remake every item of a save without the
// port's `heroitems` from the packed copy in the hero file.  Why the item
// now at `slot` would come back as another item (the first fields that
// differ, and the game's values); nothing when the game makes exactly this
// item, or when the save keeps whole records for New Game.
std::optional<QString> packedCopyWarning(const saves::EditableSave& save, const QString& slot);

} // namespace vandrel::app
