#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vandrel::gamedata {

// The archives a folder of game data holds, by whatever letter case their
// names were copied in.  Diablo: DIABDAT.MPQ, else the shareware spawn.mpq.
// Hellfire: hellfire.mpq beside it, or in a "hellfire" folder inside it as
// the GOG release lays it out.
struct GameArchives {
    std::optional<std::filesystem::path> diablo;
    std::optional<std::filesystem::path> hellfire;
};
GameArchives findArchives(const std::filesystem::path& folder);

// What the usual folders depend on; empty strings for unset variables.
struct Environment {
    std::string home;
    std::string xdgDataHome;
    std::string xdgDataDirs;
    std::string winePrefix;
};
Environment processEnvironment();

// Where the engine port and Wine installs usually keep the game's data, in
// the order they are tried.
std::vector<std::filesystem::path> usualGameDataFolders(const Environment& env);

// The first usual folder that holds Diablo's archive.
std::optional<std::filesystem::path> findUsualGameDataFolder(const Environment& env);

} // namespace vandrel::gamedata
