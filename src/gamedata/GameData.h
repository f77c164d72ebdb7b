#pragma once

#include "form/Game.h"
#include "form/Picture.h"
#include "gamedata/GameFolders.h"
#include "gamedata/MpqArchive.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace vandrel::gamedata {

struct FramePlace;

// A picture, no picture (a null one: the game has none for that code), or
// why the game data could not give one.
using GamePicture = std::variant<Picture, std::string>;

// The pictures of the player's game data in one folder.  The archives are
// opened on first need and kept open; when one changes on disk it is opened
// afresh.  Files read from them are kept, decoded frames are not (a frame
// decodes in microseconds).  Safe to use from several threads.
class GameData {
public:
    explicit GameData(std::filesystem::path folder);
    ~GameData();

    const std::filesystem::path& folder() const { return m_folder; }

    GamePicture itemPicture(Game game, int graphic);
    GamePicture spellIcon(Game game, int spell);

    // Reads every file the pictures of both games need, so that the pictures
    // asked for later come without waiting on the disk.  The first message,
    // if the data lacks something Diablo's pictures need.
    std::optional<std::string> prepare();

    // A file by its name in the game's search order: Hellfire looks in its
    // own archive first, then in Diablo's.
    std::variant<MpqBytes, std::string> read(Game game, std::string_view name);

private:
    struct Archive;
    struct Loaded;

    GamePicture picture(Game game, const std::optional<FramePlace>& place);
    std::shared_ptr<const Loaded> load(Game game, std::string_view name);
    std::variant<MpqBytes, std::string> readLocked(Game game, std::string_view name);
    void dropChangedArchives();

    std::mutex m_lock;
    std::filesystem::path m_folder;
    std::unique_ptr<Archive> m_diablo;
    std::unique_ptr<Archive> m_hellfire;
    std::map<std::pair<Game, std::string>, std::shared_ptr<const Loaded>> m_files;
};

} // namespace vandrel::gamedata
