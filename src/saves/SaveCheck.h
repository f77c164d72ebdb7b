#pragma once

#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/ItemRecord.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vandrel::saves {

// One thing the games would keep, change or reject differently from how the
// save shows it: the slot it concerns ("inventory/3", "inventory@2,1" for a
// grid cell, "save" for the save as a whole), a kind, and one line.
struct Finding {
    QString slot;
    QString kind;
    QString text;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// The kinds of finding, each a word the command line prints as it is.
namespace finding {
inline const QString Archive = QStringLiteral("archive");         // the layout the games demand, an inner file that does not decode
inline const QString Copies = QStringLiteral("copies");           // `game`, `hero` and `heroitems` disagree about a slot
inline const QString Count = QStringLiteral("count");             // the inventory's count
inline const QString Grid = QStringLiteral("grid");               // the inventory's (or the stash's) cells
inline const QString Gold = QStringLiteral("gold");               // the hero's gold against the piles
inline const QString Cleared = QStringLiteral("cleared");         // the port clears the item on load
inline const QString Multiplayer = QStringLiteral("multiplayer"); // the multiplayer check makes it unusable
inline const QString Edited = QStringLiteral("edited");           // not the item the game makes of its seed
inline const QString Duplicate = QStringLiteral("duplicate");     // the same item as another one
inline const QString Name = QStringLiteral("name");               // the file's name promises another game than it holds
} // namespace finding

struct CheckOptions {
    // Checks the items as a multiplayer game would, even in a single-player save.
    bool multiplayer = false;
};

struct SaveCheck {
    std::vector<Finding> findings;
    int items = 0;  // items the save holds
    int edited = 0; // of them, not the item the game makes
};

// Why the port's multiplayer check finds the item's creation info one no
// game makes (the item is then unusable there, and the other players turn
// the hero away); nothing when it passes.
std::optional<QString> multiplayerRejects(const ItemRecord& r);

// Checks a hero's save of any game and mode, or a stash of the port, as the
// games would read it.  Fails, saying why in one line, only when the save
// cannot be listed at all; everything else is a finding.
std::variant<SaveCheck, QString> checkSave(const QString& path, const CheckOptions& options = {});

// The checks of a hero's save past its archive, on its decoded files: the
// listing, the `game` file when the save has one, the packed hero and the
// port's `heroitems` records when it has them (`port`: the port wrote it).
void checkHeroFiles(SaveCheck& report, const SaveContents& contents, const GameFile* game, const HeroFile& hero,
                    const std::optional<HeroItems>& heroItems, bool port, const CheckOptions& options = {});

} // namespace vandrel::saves
