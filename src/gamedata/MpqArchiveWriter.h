#pragma once

#include "MpqArchive.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vandrel::gamedata {

// Writes small archives the way the game's own are stored, so tests (and
// only tests) can read game data without the player's files.

enum MpqStorage : unsigned {
    MpqStored = 0,
    MpqImploded = 1u << 0,   // PKWARE implode, as in the game's archives
    MpqCompressed = 1u << 1, // per-sector compression, PKWARE method
    MpqEncrypted = 1u << 2,  // key from the file name
    MpqFixKey = 1u << 3,     // key also moved by the file's place and size
    MpqLikeTheGame = MpqImploded | MpqEncrypted | MpqFixKey,
};

struct MpqEntry {
    std::string name; // '\' or '/' as separator
    MpqBytes bytes;
    unsigned storage = MpqLikeTheGame;
};

// Creates a new archive at path (which must not exist yet) holding the
// entries; returns a message on failure.
std::optional<std::string> writeMpqArchive(const std::filesystem::path& path, const std::vector<MpqEntry>& entries);

// One sector PKWARE-imploded as the games pack a save's sectors, for tests
// that lay out an archive byte by byte; nothing when it cannot be packed.
std::optional<MpqBytes> implodeSector(const MpqBytes& sector);

} // namespace vandrel::gamedata
