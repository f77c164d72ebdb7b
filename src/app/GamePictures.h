#pragma once

#include "form/Editor.h"
#include "form/Game.h"
#include "form/Picture.h"
#include "gamedata/GameData.h"
#include "gamedata/GameFolders.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vandrel::app {

// Where the item and spell pictures come from: the player's own game data
// when there is some and the user wants it, else the picture library.
// The folder and the choice are kept in the settings' own section.
class GamePictures {
public:
    // settings: the "GameData" section of the user's settings.
    GamePictures(SettingsStore* settings, gamedata::Environment env);

    // The folder chosen by the user, if any.
    std::optional<QString> chosenFolder() const { return m_chosen; }
    void chooseFolder(const QString& folder);
    // For one run only, e.g. from the command line; not kept.
    void useFolderForThisRun(const QString& folder);

    bool wanted() const { return m_wanted; }
    void setWanted(bool wanted);

    // The folder whose data the pictures come from: the chosen one, else the
    // first usual one that holds the game.  Looked for once.
    std::optional<std::filesystem::path> folder();

    // Game data to draw from, or nothing when it is not wanted or not found.
    // Opening the archives waits on the disk: run prepare() first, on a
    // worker, where that matters.
    gamedata::GameData* data() { return shared().get(); }
    // The same, for a worker that must keep it alive while it reads.
    std::shared_ptr<gamedata::GameData> shared();

    // Why the game's pictures are not shown, for the status line, naming
    // only what is missing (the item pictures, the spell icons or both);
    // empty when they are shown or not wanted.
    enum class Kind { Item, Spell };
    QString problem() const;
    void setProblem(Kind kind, const QString& problem) { (kind == Kind::Item ? m_itemProblem : m_spellProblem) = problem; }

    // Set when the pictures must wait for the archives to be read by a
    // worker; cleared when they are ready.
    bool pending = false;
    // Whether the item box shows the game's picture now.
    bool showing = false;

private:
    void forget();

    SettingsStore* m_settings;
    gamedata::Environment m_env;
    std::optional<QString> m_chosen;
    bool m_wanted = true;
    bool m_searched = false;
    std::optional<std::filesystem::path> m_folder;
    std::shared_ptr<gamedata::GameData> m_data;
    QString m_itemProblem;
    QString m_spellProblem;
};

// The two boxes' sizes; a picture of another size is centred in its box, or
// scaled down to fit when it is larger.
inline constexpr int ItemBoxWidth = 62, ItemBoxHeight = 90;
inline constexpr int SpellBoxSide = 47;
Picture fitIntoBox(const Picture& picture, int width, int height);
// The picture without the rows and columns along its edges that hold only
// `background` (any undrawn pixel when the background is undrawn).
Picture trimmed(const Picture& picture, std::uint32_t background = 0);

// The picture the window would show for the item's graphic or spell from
// the game data, at the picture's own size; a null picture when the game has
// none for that code; nothing (and the problem set) when the game data
// cannot give one.
std::optional<Picture> gameGraphicPicture(Editor& ed, GamePictures& pictures, Game game);
std::optional<Picture> gameSpellPicture(Editor& ed, GamePictures& pictures, Game game);

// The item graphic with this code as a cell of a save or of the library
// draws it: the game's own picture while its data is at hand, else the
// picture library's, each at its own size.
Picture cellItemPicture(Editor& ed, GamePictures& pictures, Game game, int graphic);

// Makes the previews show the game's pictures while they are wanted and
// found, and the library's otherwise; onProblem hears why the game's are not
// shown, and an empty text once they are again.  Call after wire().
void wireGamePictures(Editor& ed, GamePictures& pictures, std::function<void(const QString&)> onProblem);

// Shows both pictures again, e.g. after the source changed.
void refreshPictures(Editor& ed);

} // namespace vandrel::app
