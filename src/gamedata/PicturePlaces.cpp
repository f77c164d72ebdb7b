#include "gamedata/PicturePlaces.h"

#include "reference/item_cursor_sizes.h"
#include "reference/spell_icons.h"

#include <algorithm>

namespace vandrel::gamedata {

namespace {

using reference::ItemCursorSizes;
using reference::SpellIcons;

bool inGame(std::string_view rowGame, Game game)
{
    return rowGame == "both" || rowGame == (game == Game::Hellfire ? "hellfire" : "diablo");
}

// The large icons: Hellfire redrew them and keeps its own file.
constexpr int SpellIconSide = 56;
constexpr std::string_view DiabloSpellIcons = "CtrlPan\\SpelIcon.CEL";
constexpr std::string_view HellfireSpellIcons = "Data\\SpelIcon.CEL";

} // namespace

std::optional<FramePlace> itemPictureFrame(Game game, int graphic)
{
    const auto row = std::find_if(std::begin(ItemCursorSizes), std::end(ItemCursorSizes),
                                  [&](const auto& r) { return r.cursor == graphic && inGame(r.game, game); });
    if (row == std::end(ItemCursorSizes))
        return std::nullopt;
    // Every inventory picture starts with the 10-byte frame header.
    return FramePlace{row->file, row->frame, {row->width, row->height, true, false}};
}

std::optional<FramePlace> spellIconFrame(Game game, int spell)
{
    // Diablo's table sends "no spell" to the Firebolt icon, which the game
    // never draws; Hellfire's sends it to the empty icon.  Show Diablo's
    // "no spell" as no picture rather than as Firebolt.
    if (spell == 0 && game == Game::Diablo)
        return std::nullopt;
    const auto row = std::find_if(std::begin(SpellIcons), std::end(SpellIcons),
                                  [&](const auto& r) { return r.spell == spell && inGame(r.game, game); });
    if (row == std::end(SpellIcons))
        return std::nullopt;
    return FramePlace{game == Game::Hellfire ? HellfireSpellIcons : DiabloSpellIcons, row->iconFrame,
                      {SpellIconSide, SpellIconSide, false, true}};
}

} // namespace vandrel::gamedata
