/*
 * Turns item and spell codes into pictures by finding the game's archives, reading files from them
 * and decoding one frame. Each public request takes m_lock, calls dropChangedArchives() and then
 * works through the private methods, which expect the lock to be held already. load() keeps parsed
 * files in m_files, failures included, until a changed archive empties the map. read() goes
 * straight to the archives and keeps nothing.
 */
#include "gamedata/GameData.h"

#include "gamedata/Cel.h"
#include "gamedata/PicturePlaces.h"
#include "gamedata/Palette.h"

#include <optional>
#include <vector>

namespace vandrel::gamedata {

namespace fs = std::filesystem;

namespace {

// What tells us an archive was replaced or changed since we opened it.
struct FileStamp {
    bool exists = false;
    fs::file_time_type time;
    std::uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A failure at either step gives the default stamp, not a half-filled one, so two looks at a
// missing file compare equal.
FileStamp stampOf(const fs::path& path)
{
    std::error_code ec;
    FileStamp stamp;
    stamp.size = fs::file_size(path, ec);
    if (ec)
        return {};
    stamp.time = fs::last_write_time(path, ec);
    if (ec)
        return {};
    stamp.exists = true;
    return stamp;
}

} // namespace

// One archive of the folder: opened on first need, with what it looked like
// on disk then.
struct GameData::Archive {
    fs::path path;
    FileStamp stamp;
    bool tried = false;
    std::unique_ptr<MpqArchive> mpq;
    std::string error;

    explicit Archive(fs::path p) : path(std::move(p)) {}

    MpqArchive* get()
    {
        if (!tried) {
            // Set before the attempt, so a failed open is remembered with its message and not
            // repeated on each request.
            tried = true;
            // Taken before opening: if the file is replaced in between, the next comparison still
            // sees a difference.
            stamp = stampOf(path);
            auto opened = MpqArchive::open(path);
            if (auto* e = std::get_if<MpqError>(&opened))
                error = e->message;
            else
                mpq = std::move(std::get<std::unique_ptr<MpqArchive>>(opened));
        }
        return mpq.get();
    }
    // An archive not yet opened has no stamp to compare with, so it does not count as changed.
    bool changed() const { return tried && stampOf(path) != stamp; }
};

// A file read from the archives, with its frame table when it is a CEL file
// and its colours when it is a palette; or why it could not be read.
struct GameData::Loaded {
    MpqBytes bytes;
    // A view into bytes above, so those must not be altered or replaced once this is set. A copied
    // Loaded would still point at the first one's bytes.
    std::optional<CelFile> cel;
    std::optional<Palette> palette;
    std::string error;
};

GameData::GameData(fs::path folder) : m_folder(std::move(folder)) {}

// Defined here because the unique_ptr members need Archive to be a complete type when they are
// destroyed.
GameData::~GameData() = default;

// With no archive known, each call scans the folder again, so data copied in later is found.
void GameData::dropChangedArchives()
{
    const bool changed = (m_diablo && m_diablo->changed()) || (m_hellfire && m_hellfire->changed());
    if (!changed && (m_diablo || m_hellfire))
        return;
    // Look at the folder afresh too: an archive may have been renamed or
    // added.
    const GameArchives found = findArchives(m_folder);
    m_diablo = found.diablo ? std::make_unique<Archive>(*found.diablo) : nullptr;
    m_hellfire = found.hellfire ? std::make_unique<Archive>(*found.hellfire) : nullptr;
    // Both contents and remembered errors may be out of date now. Callers that still hold a
    // shared_ptr keep their entry alive.
    m_files.clear();
}

std::variant<MpqBytes, std::string> GameData::read(Game game, std::string_view name)
{
    std::lock_guard guard(m_lock);
    dropChangedArchives();
    return readLocked(game, name);
}

// Moves on to the next archive just when the file is absent from this one. An archive that will
// not open or a damaged file ends the search with its message, so a fault in Hellfire's archive is
// not hidden by Diablo's copy.
std::variant<MpqBytes, std::string> GameData::readLocked(Game game, std::string_view name)
{
    if (!m_diablo)
        return "no DIABDAT.MPQ in \"" + m_folder.string() + "\"";
    std::vector<std::string> searched;
    for (Archive* archive : {game == Game::Hellfire ? m_hellfire.get() : nullptr, m_diablo.get()}) {
        if (!archive)
            continue;
        MpqArchive* mpq = archive->get();
        if (!mpq)
            return archive->error;
        auto bytes = mpq->read(name);
        if (auto* error = std::get_if<MpqError>(&bytes)) {
            if (error->failure != MpqFailure::NoSuchFile)
                return error->message;
            searched.push_back(archive->path.filename().string());
            continue;
        }
        return std::move(std::get<MpqBytes>(bytes));
    }
    // At least one name is present, since m_diablo is set and a pass that does not return adds
    // one. It is a single name for Diablo, or for Hellfire without an archive of its own.
    if (searched.size() == 1)
        return std::string(name) + " is not in " + searched[0];
    return std::string(name) + " is in neither " + searched[0] + " nor " + searched[1];
}

std::shared_ptr<const GameData::Loaded> GameData::load(Game game, std::string_view name)
{
    // The game is part of the key because the same name can come from a different archive for
    // each.
    const auto key = std::make_pair(game, std::string(name));
    if (const auto it = m_files.find(key); it != m_files.end())
        return it->second;

    auto loaded = std::make_shared<Loaded>();
    auto bytes = readLocked(game, name);
    if (auto* error = std::get_if<std::string>(&bytes)) {
        loaded->error = *error;
    } else {
        loaded->bytes = std::move(std::get<MpqBytes>(bytes));
        if (name == PaletteFile) {
            auto palette = readPalette(loaded->bytes);
            if (auto* p = std::get_if<Palette>(&palette))
                loaded->palette = *p;
            else
                loaded->error = std::string(name) + ": " + std::get<std::string>(palette);
        } else {
            // Parsed from loaded->bytes, after the move, because the CelFile goes on pointing at
            // the bytes it was given.
            auto cel = CelFile::parse(loaded->bytes);
            if (auto* c = std::get_if<CelFile>(&cel))
                loaded->cel = *c;
            else
                loaded->error = std::string(name) + ": " + std::get<std::string>(cel);
        }
    }
    m_files.emplace(key, loaded);
    return loaded;
}

GamePicture GameData::picture(Game game, const std::optional<FramePlace>& place)
{
    std::lock_guard guard(m_lock);
    dropChangedArchives();
    // Even a code without a picture finds out whether the data is usable,
    // so both boxes agree on where their pictures come from.
    const auto palette = load(game, PaletteFile);
    if (!palette->palette)
        return palette->error;
    // The null picture means that the game has none for this code, which is not an error.
    if (!place)
        return Picture{};
    const auto file = load(game, place->file);
    if (!file->cel)
        return file->error;
    auto decoded = decodeCelFrame(*file->cel, place->frame, place->shape, *palette->palette);
    if (auto* error = std::get_if<std::string>(&decoded))
        return std::string(place->file) + ", " + *error;
    return std::move(std::get<Picture>(decoded));
}

GamePicture GameData::itemPicture(Game game, int graphic) { return picture(game, itemPictureFrame(game, graphic)); }

GamePicture GameData::spellIcon(Game game, int spell) { return picture(game, spellIconFrame(game, spell)); }

// Holds the lock throughout, so other requests wait until it is done. Errors in Hellfire's files
// are not returned here, but they stay in m_files and come back when such a picture is asked for.
std::optional<std::string> GameData::prepare()
{
    std::lock_guard guard(m_lock);
    dropChangedArchives();
    std::optional<std::string> diabloError;
    for (Game game : {Game::Diablo, Game::Hellfire}) {
        // The palette goes first, so its error is the one reported if other files fail as well.
        std::vector<std::string_view> files{PaletteFile};
        for (int code = 0; code < 256; ++code) {
            for (const auto& place : {itemPictureFrame(game, code), spellIconFrame(game, code)})
                if (place)
                    files.push_back(place->file);
        }
        // Many codes may name the same file; a repeat costs a lookup in m_files, not another read.
        // The loop goes on after an error so that the remaining files are still loaded.
        for (std::string_view name : files) {
            const auto loaded = load(game, name);
            if (game == Game::Diablo && !loaded->error.empty() && !diabloError)
                diabloError = loaded->error;
        }
    }
    return diabloError;
}

} // namespace vandrel::gamedata
