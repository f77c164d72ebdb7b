#pragma once

#include "generate/Rules.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vandrel::generate {

// The numbers the generator tests by name.
namespace item_type {
inline constexpr int Misc = 0, Sword = 1, Axe = 2, Bow = 3, Mace = 4, Shield = 5, LightArmor = 6, Helm = 7,
                     MediumArmor = 8, HeavyArmor = 9, Staff = 10, Gold = 11, Ring = 12, Amulet = 13, Food = 14;
}
namespace misc_id {
inline constexpr int FullHeal = 2, Heal = 3, Mana = 6, FullMana = 7, ElixirStr = 10, ElixirMag = 11, ElixirDex = 12,
                     ElixirVit = 13, Rejuv = 18, FullRejuv = 19, Scroll = 21, TargetScroll = 22, Staff = 23, Book = 24,
                     Ring = 25, Amulet = 26, Unique = 27, OilFirst = 29, OilOf = 30, OilLast = 41;
}
namespace spell {
inline constexpr int Firebolt = 1, Heal = 2, TownPortal = 7, Resurrect = 32, HealOther = 34;
}
namespace affix_class {
inline constexpr std::uint32_t Misc = 0x1, Bow = 0x10, Staff = 0x100, Weapon = 0x1000, Shield = 0x10000,
                               Armor = 0x100000;
}

enum class DropRate : std::uint8_t { Never, Regular, Double };

struct BaseItem {
    std::string_view name;
    std::string_view shortName;
    int itemClass = 0;
    int location = 0;
    int type = 0;
    int cursor = 0;
    int uniqueBase = 0;
    int minLevel = 0;
    int durability = 0;
    int minDamage = 0;
    int maxDamage = 0;
    int minAC = 0;
    int maxAC = 0;
    int reqStr = 0;
    int reqMag = 0;
    int reqDex = 0;
    std::uint32_t flags = 0;
    int miscId = 0;
    int spell = 0;
    int value = 0;
    DropRate drop = DropRate::Never;
    bool available = true;   // false for what the shareware version lacks
    bool portClears = false; // the port clears it on every load in shareware mode
};

// An affix's good or evil side: a prefix of one side keeps suffixes of the
// other side away.
enum class Side : std::int8_t { Any, Good, Evil };

struct Affix {
    std::string_view name;
    int power = 0;
    int param1 = 0;
    int param2 = 0;
    int minLevel = 0;
    std::uint32_t classes = 0;
    Side side = Side::Any;
    bool doubled = false;   // entered twice in the prefix pool
    bool onlyGood = false;  // allowed when only good affixes are asked for
    int minGold = 0;
    int maxGold = 0;
    int multiplier = 0;
};

struct Power {
    int power = 0;
    int param1 = 0;
    int param2 = 0;
};

struct Unique {
    std::string_view name;
    int uniqueBase = 0;
    int minLevel = 0;
    int value = 0;
    std::array<Power, 6> powers{};
    int powerCount = 0;
    int cursor = -1; // the port sets this graphic after the powers; -1 none
};

enum class MagicType : std::uint8_t { Fire, Lightning, Magic };

struct Spell {
    std::string_view name;
    MagicType magicType = MagicType::Magic;
    int bookLevel = -1;  // -1: never a book
    int staffLevel = -1; // -1: never on a staff
    int minMagic = 0;
    int staffMinCharges = 0;
    int staffMaxCharges = 0;
    int bookCost = 0;
    int staffCost = 0;
};

struct Oil {
    std::string_view name;
    int miscId = 0;
    int level = 0;
    int value = 0;
};

// One game's tables as a rule set sees them: the originals' own, or the
// port's with its changed rows, in the numbering of the game's files.
struct Tables {
    std::vector<BaseItem> bases;    // by base index; empty slots have no name
    std::vector<Affix> prefixes;    // in the game's order: positions are drawn
    std::vector<Affix> suffixes;
    std::vector<Unique> uniques;
    std::vector<Spell> spells;      // by spell id
    std::vector<Oil> oils;          // in the order the oil draw counts them
    std::array<std::uint8_t, 128> nameWidths{}; // by character, for the name rule
    int spellCount = 0;             // what the book and staff draws range over
};

// The tables of a rule set, built once and kept.
const Tables& tablesFor(const Rules& rules);

// The port's changed rows that the table mechanism could not apply; empty
// when every row of its table was understood (tested).
std::vector<std::string_view> unknownPortChanges();

} // namespace vandrel::generate
