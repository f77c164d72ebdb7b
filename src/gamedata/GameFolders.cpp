#include "gamedata/GameFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vandrel::gamedata {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A folder may be huge or odd; looking at this many names is plenty to find
// a game's few files.
constexpr int MaxEntries = 10000;

// The entry named like `name` in any letter case: the game's own spelling
// first, then the first in name order, so the choice never depends on the
// order the file system lists them in.
std::optional<fs::path> entryLike(const fs::path& folder, const std::string& name, bool wantFolder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    std::vector<fs::path> found;
    const std::string wanted = lower(name);
    for (int seen = 0; !ec && it != fs::directory_iterator() && seen < MaxEntries; it.increment(ec), ++seen) {
        const fs::path& p = it->path();
        if (lower(p.filename().string()) != wanted)
            continue;
        std::error_code kindError;
        if (wantFolder ? fs::is_directory(p, kindError) : fs::is_regular_file(p, kindError))
            found.push_back(p);
    }
    if (found.empty())
        return std::nullopt;
    std::sort(found.begin(), found.end());
    const auto exact = std::find_if(found.begin(), found.end(), [&](const fs::path& p) { return p.filename() == name; });
    return exact != found.end() ? *exact : found.front();
}

void addIf(std::vector<fs::path>& out, const std::string& base, const char* rest)
{
    if (!base.empty())
        out.push_back(fs::path(base) / rest);
}

} // namespace

GameArchives findArchives(const fs::path& folder)
{
    GameArchives archives;
    archives.diablo = entryLike(folder, "DIABDAT.MPQ", false);
    if (!archives.diablo)
        archives.diablo = entryLike(folder, "spawn.mpq", false);
    archives.hellfire = entryLike(folder, "hellfire.mpq", false);
    if (!archives.hellfire)
        if (const auto sub = entryLike(folder, "hellfire", true))
            archives.hellfire = entryLike(*sub, "hellfire.mpq", false);
    return archives;
}

Environment processEnvironment()
{
    const auto get = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    return {get("HOME"), get("XDG_DATA_HOME"), get("XDG_DATA_DIRS"), get("WINEPREFIX")};
}

std::vector<fs::path> usualGameDataFolders(const Environment& env)
{
    std::vector<fs::path> out;
    // The engine port's own data folder, then its Flatpak's, then the
    // system-wide ones.
    if (!env.xdgDataHome.empty())
        addIf(out, env.xdgDataHome, "diasurgical/devilution");
    else
        addIf(out, env.home, ".local/share/diasurgical/devilution");
    addIf(out, env.home, ".var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution");
    std::string dataDirs = env.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : env.xdgDataDirs;
    for (std::size_t start = 0; start <= dataDirs.size();) {
        const std::size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        const std::string dir = dataDirs.substr(start, end - start);
        // Relative entries are not meant for us.
        if (!dir.empty() && dir.front() == '/')
            addIf(out, dir, "diasurgical/devilutionx");
        start = end + 1;
    }
    // The GOG release installed under Wine.
    const std::string prefix = !env.winePrefix.empty() ? env.winePrefix : env.home.empty() ? "" : env.home + "/.wine";
    addIf(out, prefix, "drive_c/GOG Games/Diablo");
    addIf(out, prefix, "drive_c/Program Files (x86)/GOG Galaxy/Games/Diablo");
    return out;
}

std::optional<fs::path> findUsualGameDataFolder(const Environment& env)
{
    for (const fs::path& folder : usualGameDataFolders(env))
        if (findArchives(folder).diablo)
            return folder;
    return std::nullopt;
}

} // namespace vandrel::gamedata
