#pragma once

#include "form/Game.h"

#include <QString>

#include <optional>
#include <vector>

namespace vandrel::describe {

// The one colour the game draws a whole information box in.
enum class BoxColour { White, Blue, Gold };

// One line of a box.  `uncertain` marks a line whose text the game does not
// write itself (it repeats whatever it formatted last); `why` says so in words.
struct Line {
    QString text;
    bool uncertain = false;
    QString why;

    friend bool operator==(const Line&, const Line&) = default;
};

// The side box the game opens beside the information box of an identified
// unique item: the unique's name from the game's table and one line per power.
struct UniqueBox {
    QString title;
    std::vector<Line> lines;
};

// What the game shows when the mouse points at the item in the inventory.
struct Description {
    Game game = Game::Diablo;
    BoxColour colour = BoxColour::White;
    QString name;
    std::vector<Line> lines;   // at most four: what the game shows under the name
    std::vector<Line> dropped; // the lines past the fourth, which the game never draws
    std::optional<UniqueBox> unique;
};

// The words the command line and the window use for a game and a colour.
QString gameWord(Game game);          // "diablo", "hellfire"
QString colourWord(BoxColour colour); // "white", "blue", "gold"

} // namespace vandrel::describe
