/*
 * Turns the rows of the reference tables into the lookup tables the generator reads, one set for
 * each mix of game, engine and shareware. Each row is placed at the index its own game gives it,
 * so a position in a list is the game's number for that entry. The port's changed cells are then
 * written over the finished lists, and the shareware flags are set last. A caller gets a shared,
 * constant set through tablesFor, while unknownPortChanges builds sets of its own to find changed
 * cells that no field here takes.
 */
#include "generate/Tables.h"

#include "generate/Numbering.h"
#include "reference/base_items.h"
#include "reference/item_generation_dx_data.h"
#include "reference/item_generation_name_widths.h"
#include "reference/item_generation_oils.h"
#include "reference/item_generation_spells.h"
#include "reference/prefixes.h"
#include "reference/suffixes.h"
#include "reference/unique_items.h"

#include <algorithm>
#include <optional>

namespace vandrel::generate {

namespace {

using namespace vandrel::reference;

bool inGame(std::string_view rowGame, Game game)
{
    return rowGame == "both" || rowGame == (game == Game::Hellfire ? "hellfire" : "diablo");
}

// A row carries one index per game, and an empty one means the game does not have the row.
std::optional<std::int32_t> indexIn(const std::optional<std::int32_t>& diablo,
                                    const std::optional<std::int32_t>& hellfire, Game game)
{
    return game == Game::Hellfire ? hellfire : diablo;
}

// Stores the value at its index, growing the list as far as needed, so rows may come in any order.
// Slots that are skipped hold default values, which is why a base can have an empty name. A later
// row with the same index replaces the earlier one. The index must not be negative, since the cast
// would make it a huge size.
template <typename T>
void putAt(std::vector<T>& list, int index, const T& value)
{
    if (list.size() <= static_cast<size_t>(index))
        list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] = value;
}

Side sideOf(std::string_view text)
{
    if (text == "GOE_GOOD")
        return Side::Good;
    if (text == "GOE_EVIL")
        return Side::Evil;
    return Side::Any;
}

// Text other than the two known rates counts as Never, so such a base is kept from dropping.
DropRate dropOf(std::string_view text)
{
    if (text == "IDROP_REGULAR")
        return DropRate::Regular;
    if (text == "IDROP_DOUBLE")
        return DropRate::Double;
    return DropRate::Never;
}

MagicType magicTypeOf(std::string_view text)
{
    if (text == "fire")
        return MagicType::Fire;
    if (text == "lightning")
        return MagicType::Lightning;
    return MagicType::Magic;
}

std::vector<BaseItem> basesOf(Game game)
{
    std::vector<BaseItem> bases;
    for (const BaseItemsRow& r : BaseItems) {
        const auto index = indexIn(r.idxDiablo, r.idxHellfire, game);
        // The test is for a missing index, not for zero: index 0 is a real slot and is kept.
        if (!index || r.equipLoc == -1) // the end-of-table row
            continue;
        putAt(bases, *index,
              BaseItem{r.name, r.shortName, r.itemClass, r.equipLoc, r.itemType, r.cursor, r.uniqueBase,
                       r.minMonsterLevel, r.durability, r.minDamage, r.maxDamage, r.minAc, r.maxAc, r.reqStr, r.reqMag,
                       r.reqDex, r.flags, r.miscId, r.spell, r.value, dropOf(r.dropRateEnum)});
    }
    return bases;
}

// Serves prefixes and suffixes alike, as both row types have the same columns. Pools are drawn by
// position, so placing by index rather than by row order keeps the draws in step with the game.
template <typename Row, size_t N>
std::vector<Affix> affixesOf(const Row (&rows)[N], Game game)
{
    std::vector<Affix> affixes;
    for (const Row& r : rows) {
        if (const auto index = indexIn(r.idxDiablo, r.idxHellfire, game))
            putAt(affixes, *index,
                  Affix{r.name, r.power, r.param1Min, r.param2Max, r.minLevel, r.itemTypeMask, sideOf(r.goodOrEvil),
                        r.doubleChance != 0, r.okWhenOnlyGood != 0, r.minGoldValue, r.maxGoldValue, r.multVal});
    }
    return affixes;
}

std::vector<Unique> uniquesOf(Game game)
{
    std::vector<Unique> uniques;
    for (const UniqueItemsRow& r : UniqueItems) {
        const auto index = indexIn(r.idxDiablo, r.idxHellfire, game);
        if (!index)
            continue;
        Unique u{r.name, r.uniqueBase, r.minLevel, r.value};
        // The powers array has six slots, so the count is held to 0 to 6.
        u.powerCount = std::clamp(r.numPowers, 0, 6);
        auto power = [](std::optional<std::int32_t> p, std::optional<std::int32_t> a, std::optional<std::int32_t> b) {
            return Power{p.value_or(0), a.value_or(0), b.value_or(0)};
        };
        // All six slots are filled whatever the count says, with blank cells read as 0.
        u.powers = {power(r.power1, r.power1Param1, r.power1Param2), power(r.power2, r.power2Param1, r.power2Param2),
                    power(r.power3, r.power3Param1, r.power3Param2), power(r.power4, r.power4Param1, r.power4Param2),
                    power(r.power5, r.power5Param1, r.power5Param2), power(r.power6, r.power6Param1, r.power6Param2)};
        putAt(uniques, *index, u);
    }
    return uniques;
}

std::vector<Spell> spellsOf(Game game, bool shareware)
{
    std::vector<Spell> spells;
    for (const ItemGenerationSpellsRow& r : ItemGenerationSpells) {
        if (!inGame(r.game, game))
            continue;
        Spell s{r.name, magicTypeOf(r.magicType), r.bookLevel, r.staffLevel, r.minInt, r.staffMinCharges,
                r.staffMaxCharges, r.bookCost, r.staffCost};
        // A spell without a shareware level gets -1, the mark for no book or no staff, rather than
        // falling back to its full-game level.
        if (shareware) {
            s.bookLevel = r.sharewareBookLevel.value_or(-1);
            s.staffLevel = r.sharewareStaffLevel.value_or(-1);
        }
        putAt(spells, r.value, s);
    }
    return spells;
}

// Applies one changed cell of the port's tables; false for a field this
// code does not know.
bool applyPortRow(Tables& t, const ItemGenerationDxDataRow& r)
{
    const std::string_view table = r.table;
    const std::string_view field = r.field;
    if (table == "base") {
        // A changed cell can alter an existing entry but not add one, so the lists must be
        // complete before this runs.
        if (r.index < 0 || static_cast<size_t>(r.index) >= t.bases.size())
            return false;
        BaseItem& b = t.bases[static_cast<size_t>(r.index)];
        if (field == "durability")
            b.durability = r.value;
        else if (field == "value")
            b.value = r.value;
        else if (field == "req_mag")
            b.reqMag = r.value;
        else if (field == "cursor")
            b.cursor = r.value;
        else
            return false;
        return true;
    }
    if (table != "unique" || r.index < 0 || static_cast<size_t>(r.index) >= t.uniques.size())
        return false;
    Unique& u = t.uniques[static_cast<size_t>(r.index)];
    if (field == "num_powers") {
        u.powerCount = std::clamp(r.value, 0, 6);
        return true;
    }
    if (field == "cursor") {
        u.cursor = r.value;
        return true;
    }
    // powerN, powerN_param1, powerN_param2
    if (field.size() < 6 || field.substr(0, 5) != "power" || field[5] < '1' || field[5] > '6')
        return false;
    // The digit picks the slot, counted from 1 in the field name: "power3_param1" gives '3' - '1'
    // = 2, the third power, and leaves "_param1" to choose the member. The check above keeps the
    // slot within 0 to 5.
    Power& p = u.powers[static_cast<size_t>(field[5] - '1')];
    const std::string_view rest = field.substr(6);
    if (rest.empty())
        p.power = r.value;
    else if (rest == "_param1")
        p.param1 = r.value;
    else if (rest == "_param2")
        p.param2 = r.value;
    else
        return false;
    return true;
}

// Builds one complete set. The order matters: the port's cells need the bases and uniques in
// place, and the shareware marks need the final size of the base list.
Tables build(Game game, Engine engine, bool shareware)
{
    Tables t;
    t.bases = basesOf(game);
    t.prefixes = affixesOf(Prefixes, game);
    t.suffixes = affixesOf(Suffixes, game);
    t.uniques = uniquesOf(game);
    // The shareware spell levels are for Diablo alone; Hellfire in the port's shareware mode keeps
    // its normal ones.
    t.spells = spellsOf(game, shareware && game == Game::Diablo);
    t.spellCount = game == Game::Hellfire ? 52 : 37;
    for (const ItemGenerationOilsRow& r : ItemGenerationOils)
        t.oils.push_back(Oil{r.name, r.miscId, r.level, r.value});
    // The width array covers codes 0 to 127, and rows outside that range are skipped.
    for (const ItemGenerationNameWidthsRow& r : ItemGenerationNameWidths)
        if (r.code >= 0 && r.code < 128)
            t.nameWidths[static_cast<size_t>(r.code)] =
                static_cast<std::uint8_t>(engine == Engine::Port ? r.dxWidth : r.vanillaWidth);
    if (engine == Engine::Port) {
        // The result is dropped here, so a cell that is not understood leaves the set as it was;
        // unknownPortChanges reports those.
        for (const ItemGenerationDxDataRow& r : ItemGenerationDxData)
            if (inGame(r.game, game))
                applyPortRow(t, r);
    }
    // Only Diablo had a shareware version of its own; the port plays either
    // game in shareware mode.
    if (shareware && game == Game::Diablo) {
        // Everything is switched off first, then each shareware number is mapped to its full-game
        // index and switched on. What no shareware number reaches stays unavailable.
        for (BaseItem& b : t.bases)
            b.available = false;
        for (int s = 0; s < SharewareBaseCount; ++s)
            if (const int full = sharewareToFull(s); full < static_cast<int>(t.bases.size()))
                t.bases[static_cast<size_t>(full)].available = true;
    }
    // The port judges by its own numbering, Hellfire's.
    if (shareware && engine == Engine::Port)
        for (const BaseItemsRow& r : BaseItems)
            if (const auto own = indexIn(r.idxDiablo, r.idxHellfire, game); own && r.idxHellfire
                && *own < static_cast<int>(t.bases.size()) && portClearsInShareware(*r.idxHellfire))
                t.bases[static_cast<size_t>(*own)].portClears = true;
    return t;
}

} // namespace

// The sets are built together on the first call, and the language makes that safe when several
// threads arrive at once. The reference stays valid until the program ends.
const Tables& tablesFor(const Rules& rules)
{
    // Diablo and Hellfire, the originals and the port, shareware or not.
    static const Tables all[] = {
        build(Game::Diablo, Engine::Original, false),  build(Game::Diablo, Engine::Original, true),
        build(Game::Diablo, Engine::Port, false),      build(Game::Diablo, Engine::Port, true),
        build(Game::Hellfire, Engine::Original, false), build(Game::Hellfire, Engine::Original, false),
        build(Game::Hellfire, Engine::Port, false),    build(Game::Hellfire, Engine::Port, true),
    };
    // Hellfire had no shareware version; only the port has a shareware mode for it.
    const int shareware = rules.shareware && (rules.game == Game::Diablo || rules.port()) ? 1 : 0;
    // The sum must match the order of the array: Hellfire adds 4, the port 2, shareware 1, so
    // Hellfire in the port's shareware mode is 4 + 2 + 1 = 7. Slot 5 just keeps the steps even, as
    // original Hellfire has its shareware part forced to 0.
    return all[(rules.game == Game::Hellfire ? 4 : 0) + (rules.port() ? 2 : 0) + shareware];
}

std::vector<std::string_view> unknownPortChanges()
{
    std::vector<std::string_view> unknown;
    for (Game game : {Game::Diablo, Game::Hellfire}) {
        // Fresh tables are used because applying a row changes them. A row marked for both games
        // is tried in each, so its field can be listed twice.
        Tables t = build(game, Engine::Original, false);
        for (const ItemGenerationDxDataRow& r : ItemGenerationDxData)
            if (inGame(r.game, game) && !applyPortRow(t, r))
                unknown.push_back(r.field);
    }
    return unknown;
}

} // namespace vandrel::generate
