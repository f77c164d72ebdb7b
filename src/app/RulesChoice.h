#pragma once

#include "form/Game.h"
#include "form/Platform.h"
#include "generate/Rules.h"
#include "saves/SaveContents.h"

#include <optional>

namespace vandrel::app {

// The rules the user makes and checks items under: the port's or the
// original game's, and Diablo's shareware and multiplayer rules.  The game
// itself is the item's.
struct RulesChoice {
    generate::Engine engine = generate::Engine::Port;
    bool shareware = false;
    bool multiplayer = false;

    bool operator==(const RulesChoice&) const = default;
};

// The rules a saved game's items were made under, as far as the save tells.
struct SaveRules {
    bool shareware = false;
    bool multiplayer = false;
};
SaveRules saveRulesOf(const saves::SaveContents& contents);

// The rules an item of `game` is checked under: the engine chosen, and the
// shareware and multiplayer rules of the save the item came from, besides
// those the user switched on.
generate::Rules rulesFor(Game game, const RulesChoice& chosen, const std::optional<SaveRules>& save = std::nullopt);

// The choice kept in the settings; the port's single-player, full-version
// rules when none is kept (or no store is given).
RulesChoice rememberedRulesChoice(const SettingsStore* settings);
void rememberRulesChoice(SettingsStore* settings, const RulesChoice& choice);

} // namespace vandrel::app
