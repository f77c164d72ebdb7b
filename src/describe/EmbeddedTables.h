#pragma once

#include <span>
#include <string_view>

namespace vandrel::describe {

// The lines of one game table from tools/reference/ ("power_texts.tsv", ...),
// header first, as built into the program; empty for an unknown name.
std::span<const char* const> embeddedTable(std::string_view name);

} // namespace vandrel::describe
