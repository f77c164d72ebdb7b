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

} // namespace vandrel::saves
