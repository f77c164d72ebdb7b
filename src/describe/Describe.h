#pragma once

#include "describe/Description.h"
#include "describe/DescriptionTables.h"
#include "describe/ItemMembers.h"

namespace vandrel::describe {

// The information box the game shows for the item when the mouse points at it
// in the inventory, in the given game.
Description describeItem(const ItemMembers& m, Game game);
Description describeItem(const ItemMembers& m, Game game, const DescriptionTables& tables);

// The game keeps at most this many lines under the name.
inline constexpr int MaxBoxLines = 4;

} // namespace vandrel::describe
