#pragma once

#include <QString>

#include <optional>

namespace vandrel::saves {

// The one name the port reads a stash under, letter for letter: stash.sv,
// stash.hsv in Hellfire mode, stash_spawn.sv/.hsv in shareware mode.
QString stashFileName(bool hellfire, bool shareware);

// Why a stash file of this name, not made yet, would be one the port never
// reads, naming the one it reads; nothing for a name it reads.
std::optional<QString> unreadStashName(const QString& path);

// Why a hero's save of this name holds a game its name does not promise:
// the game reads a shareware hero only from spawn_N.sv (share_N.sv), a full
// game's only from single_N.sv (multi_N.sv), and Hellfire's only from .hsv
// files, so it would not show this hero.  Nothing when the name fits, or is
// none of the games' names.
std::optional<QString> heroSaveNameMismatch(const QString& path, bool hellfire, bool shareware);

} // namespace vandrel::saves
