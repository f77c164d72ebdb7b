#pragma once

#include "generate/SeedSearch.h"

#include <string>
#include <string_view>
#include <vector>

namespace vandrel::generate {

// The names a wish can take at each of its choices, given the choices made
// so far: what the game can make there, each name once, in table order.  A
// window offers these, so nothing it offers is refused.  Suffixes are named
// as the game prints them ("of the Fox").
struct WishChoices {
    Rules rules;
    Source source = Source::Dungeon;
    int level = 1;

    std::vector<std::string> bases() const;
    std::vector<std::string> prefixes(std::string_view base, std::string_view suffix) const;
    std::vector<std::string> suffixes(std::string_view base, std::string_view prefix) const;
    std::vector<std::string> uniques(std::string_view base) const;
};

} // namespace vandrel::generate
