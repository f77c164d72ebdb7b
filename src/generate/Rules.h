#pragma once

#include "form/Game.h"

#include <optional>

namespace vandrel::generate {

// Which program rebuilds the item: the original games (Diablo 1.09 and
// Hellfire 1.01) or the modern engine port, whose rules differ in places.
enum class Engine { Original, Port };

// The hero values a few unique powers read while the item is made
// (Hellfire's mana-to-life and life-to-mana; life and mana in the game's
// 1/64 units).
struct Hero {
    int maxBaseLife = 0;
    int maxBaseMana = 0;
    int level = 0;
};

// Everything besides the packed bytes that decides what the game makes.
struct Rules {
    Rules() = default;
    Rules(Game game, Engine engine, bool multiplayer = false, bool shareware = false)
        : game(game), engine(engine), shareware(shareware), multiplayer(multiplayer)
    {
    }

    Game game = Game::Diablo;
    Engine engine = Engine::Port;
    bool shareware = false;   // the shareware version: the items it has, its books and staffs
    bool multiplayer = false;
    std::optional<Hero> hero; // without one, hero values count as 0

    bool port() const { return engine == Engine::Port; }
    bool hellfire() const { return game == Game::Hellfire; }
};

} // namespace vandrel::generate
