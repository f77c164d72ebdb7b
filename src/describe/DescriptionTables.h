#pragma once

#include "describe/TextPattern.h"
#include "form/Game.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vandrel::reference {
struct PowerTextsRow;
struct MiscTextsRow;
struct UniqueItemsRow;
struct SpellsRow;
} // namespace vandrel::reference

namespace vandrel::describe {

// How a power's line departs from its plain pattern.
enum class PowerRule {
    Plain,
    ResistCap,       // "75% MAX" in place of the number from 75 on
    BlankUnlessAbove0, // a single blank unless the number is positive
    SpellLevels,     // worded from the signed level change, per game
};

struct PowerText {
    QString enumName;
    PowerRule rule = PowerRule::Plain;
    std::optional<TextPattern> pattern;   // none for SpellLevels
    std::vector<std::uint32_t> choiceBits; // _iFlags bit of each {a|b|c} word, in order
};

struct UniqueItem {
    QString name;
    std::vector<int> powers; // the power ids the game applies, in table order
};

// The game tables the description reads, for one game.
struct DescriptionTable {
    std::array<std::optional<PowerText>, 128> powers; // by id 0..127
    std::map<int, std::vector<TextPattern>> misc;     // by _iMiscId; missing = no lines
    std::vector<std::optional<UniqueItem>> uniques;   // by _iUid
    std::vector<QString> spells;                      // by _iSpell
};

struct DescriptionTables {
    std::array<DescriptionTable, 2> games; // Diablo, Hellfire
    std::optional<TextPattern> fallback; // "Another ability (NW)"
    QString error; // empty when every table read cleanly

    const DescriptionTable& of(Game g) const { return games[g == Game::Hellfire ? 1 : 0]; }
};

// The tables built into the program, read once on first use.
const DescriptionTables& descriptionTables();

// Reads tables from their rows; exposed for the tests.
DescriptionTables readDescriptionTables(std::span<const reference::PowerTextsRow> powerTexts,
                                        std::span<const reference::MiscTextsRow> miscTexts,
                                        std::span<const reference::UniqueItemsRow> uniqueItems,
                                        std::span<const reference::SpellsRow> spells);

} // namespace vandrel::describe
