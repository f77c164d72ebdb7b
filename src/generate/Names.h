#pragma once

#include "generate/Rules.h"
#include "generate/Tables.h"

#include <string_view>

namespace vandrel::generate {

// Whether the game keeps a magic item's full name or falls back to the base
// item's short name: the originals stop at 125 pixels of their font, the
// port at 254 of its own (two pixels between characters).
bool nameFits(std::string_view name, const Tables& tables, Engine engine);

} // namespace vandrel::generate
