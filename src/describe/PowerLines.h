#pragma once

#include "describe/Description.h"
#include "describe/DescriptionTables.h"
#include "describe/ItemMembers.h"

#include <optional>

namespace vandrel::describe {

struct PowerLine {
    Line line;
    bool stale = false; // the game writes no text: the box repeats its last one
};

// The line one power id prints in the given game, reading the record's
// members; nothing for -1 (no power).  Ids the game has no text for print
// its fallback text.
std::optional<PowerLine> powerLine(int id, const ItemMembers& m, Game game, const DescriptionTables& tables);

} // namespace vandrel::describe
