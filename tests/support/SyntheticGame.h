#pragma once

// A folder of game data made up here: DIABDAT.MPQ and hellfire.mpq holding
// the palette, the inventory pictures and the spell icons, every frame at
// the game's size and drawn from a pattern the tests can predict.  Stored
// as the game stores its files (imploded, encrypted, fix-key).

#include "../gamedata/CelBuilder.h"
#include "form/Picture.h"
#include "gamedata/PicturePlaces.h"
#include "gamedata/MpqArchiveWriter.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace fixtures {

// The palette index of pixel (x, y) of a frame, or -1 where nothing is drawn.
inline int patternIndex(int frame, int seed, int x, int y)
{
    if ((x + 2 * y + frame) % 7 == 0)
        return -1;
    return (x * 3 + y * 5 + frame * 11 + seed) % 256;
}

inline CelBytes patternFrame(int frame, int seed, const vandrel::gamedata::CelFrameShape& shape)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(shape.height));
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            rows[static_cast<std::size_t>(y)].push_back(patternIndex(frame, seed, x, y));
    return celPixels(rows, shape.frameHeader);
}

// The picture a pattern frame must decode to, worked out from the pattern
// and the test palette alone.
inline vandrel::Picture patternPicture(int frame, int seed, const vandrel::gamedata::CelFrameShape& shape)
{
    vandrel::Picture p{shape.width, shape.height, {}};
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            const int i = patternIndex(frame, seed, x, y);
            p.argb.push_back(i < 0 ? 0u : testColour(shape.index255IsBlack && i == 255 ? 0 : i));
        }
    return p;
}

// Seeds that tell the two games' files apart.
inline constexpr int DiabloSeed = 0;
inline constexpr int HellfireSeed = 100;

// A CEL file of `frames` frames in which every frame a picture of `game` in
// `file` uses is a pattern frame; the others are empty.
inline CelBytes gameCel(vandrel::Game game, std::string_view file, int frames, int seed)
{
    std::vector<CelBytes> content(static_cast<std::size_t>(frames));
    for (int code = -1; code < 300; ++code)
        for (const auto& place : {vandrel::gamedata::itemPictureFrame(game, code), vandrel::gamedata::spellIconFrame(game, code)})
            if (place && place->file == file && place->frame <= frames)
                content[static_cast<std::size_t>(place->frame - 1)] = patternFrame(place->frame, seed, place->shape);
    return celFile(content);
}

inline void writeArchive(const std::filesystem::path& path, const std::vector<vandrel::gamedata::MpqEntry>& entries)
{
    if (const auto error = vandrel::gamedata::writeMpqArchive(path, entries))
        throw std::runtime_error(*error);
}

inline std::vector<vandrel::gamedata::MpqEntry> diabdatEntries()
{
    using vandrel::Game;
    return {{"Levels\\TownData\\Town.pal", testPaletteBytes()},
            {"Data\\Inv\\Objcurs.CEL", gameCel(Game::Diablo, "Data\\Inv\\Objcurs.CEL", 179, DiabloSeed)},
            {"CtrlPan\\SpelIcon.CEL", gameCel(Game::Diablo, "CtrlPan\\SpelIcon.CEL", 51, DiabloSeed)}};
}

inline std::vector<vandrel::gamedata::MpqEntry> hellfireEntries()
{
    using vandrel::Game;
    return {{"Data\\Inv\\Objcurs2.CEL", gameCel(Game::Hellfire, "Data\\Inv\\Objcurs2.CEL", 61, HellfireSeed)},
            {"Data\\SpelIcon.CEL", gameCel(Game::Hellfire, "Data\\SpelIcon.CEL", 60, HellfireSeed)}};
}

// Writes DIABDAT.MPQ (and hellfire.mpq) into a folder.
inline void writeSyntheticGame(const std::filesystem::path& folder, bool withHellfire = true)
{
    std::filesystem::create_directories(folder);
    writeArchive(folder / "DIABDAT.MPQ", diabdatEntries());
    if (withHellfire)
        writeArchive(folder / "hellfire.mpq", hellfireEntries());
}

// The picture of an item graphic or a spell in the synthetic game.
inline vandrel::Picture expectedItemPicture(vandrel::Game game, int graphic)
{
    const auto place = vandrel::gamedata::itemPictureFrame(game, graphic);
    if (!place)
        return {};
    return patternPicture(place->frame, place->file == "Data\\Inv\\Objcurs2.CEL" ? HellfireSeed : DiabloSeed, place->shape);
}

inline vandrel::Picture expectedSpellIcon(vandrel::Game game, int spell)
{
    const auto place = vandrel::gamedata::spellIconFrame(game, spell);
    if (!place)
        return {};
    return patternPicture(place->frame, game == vandrel::Game::Hellfire ? HellfireSeed : DiabloSeed, place->shape);
}

} // namespace fixtures
