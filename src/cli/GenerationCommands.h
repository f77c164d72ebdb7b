#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item regenerate [--game G] [--rules R] [--shareware] [--multiplayer] PACKED -o OUT
// Writes the record the game rebuilds from a packed item (38 hexadecimal
// digits, as the hero file keeps it) to an item file.
int regenerateCommand(const QStringList& args);

// vandrel-item verify [--game G] [--rules R] [--json] ITEM...
// Tells for each item whether the game makes exactly it from its own seed,
// creation info and base index; exit 4 when one is not.
int verifyCommand(const QStringList& args);

// vandrel-item generate --game G [--rules R] --source S --level L --base NAME
//                       [--prefix NAME] [--suffix NAME] [--unique NAME] [--best]
//                       [--seconds N] [--seed N] -o OUT
// Searches the seeds for an item the game makes as wished and writes it.
int generateCommand(const QStringList& args);

} // namespace vandrel::cli
