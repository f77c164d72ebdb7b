// The steps every generator shares: the base item's attributes, books,
// oils, staff spells and the magic affixes.
#include "generate/Maker.h"

#include "generate/Names.h"

#include <algorithm>

namespace vandrel::generate {

// Stands in for a side that is not tried. takeAffix finds it empty, draws nothing, and still
// reports -1 to the watcher.
const CandidateList Maker::None{};

namespace {

constexpr int GoldClass = 4;
constexpr int BookGraphic[] = {87, 88, 86}; // fire, lightning, magic

} // namespace

// Draws a list position. A negative draw is not used as an index: it sets outsideTables and falls
// back to 0, so callers can index without a check of their own.
int Maker::pick(int count)
{
    const int k = rng.random(count);
    if (k >= 0)
        return k;
    outsideTables = true;
    return 0;
}

// Fills in only what the base decides. The armour class is the minimum until attributes draws the
// real one, and fields not named here keep what they held.
void Maker::copyBase(int base)
{
    const BaseItem& b = tables.bases[static_cast<size_t>(base)];
    Item& it = item;
    it.type = b.type;
    it.cursor = b.cursor;
    it.name.assign(b.name);
    it.identifiedName.assign(b.name);
    it.location = b.location;
    it.itemClass = b.itemClass;
    it.minDamage = b.minDamage;
    it.maxDamage = b.maxDamage;
    it.armorClass = b.minAC;
    it.miscId = b.miscId;
    it.spell = b.spell;
    it.value = it.identifiedValue = b.value;
    it.durability = it.maxDurability = b.durability;
    it.minStrength = b.reqStr;
    it.minMagic = b.reqMag;
    it.minDexterity = b.reqDex;
    it.baseIndex = base;
}

// The order of draws matters, as each one moves the generator on: armour first, then the book's
// spell or the oil's kind.
void Maker::attributes(int base, int level)
{
    copyBase(base);
    // Both ends of the armour range can come up: with 2 and 5 the argument is 4, and a draw of 0
    // to 3 gives 2 to 5.
    const BaseItem& b = tables.bases[static_cast<size_t>(base)];
    // Drawn for every item, potions and weapons too.
    item.armorClass = b.minAC + rng.random(b.maxAC - b.minAC + 1);
    item.flags = rules.hellfire() && !rules.port() ? 0 : b.flags;
    if (item.miscId == misc_id::Book)
        bookSpell(level);
    if (rules.hellfire() && item.miscId == misc_id::OilOf)
        oilType(level);
}

// With three fitting spells A, B and C, a draw of 5 counts A, B, C, A, B and returns B. At least
// one spell must fit the level, because the loop ends only when the count runs out. A draw of 0
// returns 0.
int Maker::walkSpells(int draw, int level, bool staff)
{
    // The draw counts the spells of the level, cyclically; a single-player
    // game passes over the two spells that only help other players.
    int chosen = 0;
    int s = spell::Firebolt;
    while (draw > 0) {
        const Spell& sp = tables.spells[static_cast<size_t>(s)];
        const int needed = staff ? sp.staffLevel : sp.bookLevel;
        // A needed level of -1 keeps the spell out at every level, and spells that do not fit use
        // up none of the draw.
        if (needed != -1 && level >= needed) {
            --draw;
            chosen = s;
        }
        ++s;
        if (!rules.multiplayer) {
            // The tests run in this order so that if the first step lands on HealOther, the second
            // passes over it too.
            if (s == spell::Resurrect)
                ++s;
            if (s == spell::HealOther)
                ++s;
        }
        if (s == tables.spellCount)
            s = spell::Firebolt;
    }
    return chosen;
}

void Maker::bookSpell(int level)
{
    level = std::max(level, 1);
    // The range is the whole spell table, not the number of fitting spells, which is why
    // walkSpells has to go round.
    const int draw = rng.random(tables.spellCount) + 1;
    if (rules.shareware && !rules.hellfire())
        level = std::min(level, 5);
    const int s = walkSpells(draw, level, false);
    const Spell& sp = tables.spells[static_cast<size_t>(s)];
    // The spell's name is joined on without a separator, so the base name must bring its own
    // trailing blank.
    item.name.assign({item.name.view(), sp.name});
    item.identifiedName.assign({item.identifiedName.view(), sp.name});
    item.spell = s;
    item.minMagic = sp.minMagic;
    item.value += sp.bookCost;
    item.identifiedValue += sp.bookCost;
    item.cursor = BookGraphic[static_cast<int>(sp.magicType)];
}

// In single-player games each oil up to the level is equally likely; in multiplayer the level is
// ignored and one draw decides between two kinds. If no oil is found the item keeps its base name
// and value.
void Maker::oilType(int level)
{
    constexpr int Blacksmith = 36, Fortitude = 37;
    const Oil* oil = nullptr;
    if (!rules.multiplayer) {
        level = std::max(level, 1);
        const Oil* fitting[16];
        int count = 0;
        for (const Oil& o : tables.oils)
            if (o.level <= level && count < 16)
                fitting[count++] = &o;
        if (count == 0)
            return;
        oil = fitting[pick(count)];
    } else {
        const int wanted = rng.random(2) != 0 ? Fortitude : Blacksmith;
        for (const Oil& o : tables.oils)
            if (o.miscId == wanted)
                oil = &o;
        if (!oil)
            return;
    }
    item.name.assign(oil->name);
    item.identifiedName.assign(oil->name);
    item.miscId = oil->miscId;
    // An oil's value replaces the base's, while a book's cost is added to it.
    item.value = item.identifiedValue = oil->value;
}

// Chooses the affix class by item type. Gold and types without a case return before any draw, so
// they leave the generator where it was.
void Maker::bonus(int minLevel, int maxLevel, bool onlyGood, bool spells)
{
    if (item.itemClass == GoldClass)
        return;
    minLevel = std::min(minLevel, 25);
    using namespace item_type;
    switch (item.type) {
    case Sword:
    case Axe:
    case Mace:
        affixes(minLevel, maxLevel, affix_class::Weapon, onlyGood);
        break;
    case Bow:
        affixes(minLevel, maxLevel, affix_class::Bow, onlyGood);
        break;
    case Shield:
        affixes(minLevel, maxLevel, affix_class::Shield, onlyGood);
        break;
    case LightArmor:
    case Helm:
    case MediumArmor:
    case HeavyArmor:
        affixes(minLevel, maxLevel, affix_class::Armor, onlyGood);
        break;
    case Staff:
        // Hellfire's premium list gives staffs affixes instead of a spell.
        if (spells || !rules.hellfire())
            staffSpell(maxLevel, onlyGood);
        else
            affixes(minLevel, maxLevel, affix_class::Staff, onlyGood);
        break;
    case Ring:
    case Amulet:
        affixes(minLevel, maxLevel, affix_class::Misc, onlyGood);
        break;
    default:
        break;
    }
}

void Maker::affixes(int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood)
{
    // Which sides to try: a prefix with 3 in 8, a suffix with 19 in 24.
    int pre = rng.random(4);
    // A zero pre asks for a prefix, but a non-zero post asks for a suffix. When neither does, one
    // more draw picks a side, so at least one is tried. For the prefix that is 1/4 + 3/4 * 1/3 *
    // 1/2 = 3/8.
    int post = rng.random(3);
    if (pre != 0 && post == 0) {
        if (rng.random(2) != 0)
            post = 1;
        else
            pre = 0;
    }
    // No number is drawn when onlyGood is already set; otherwise two draws in three set it.
    if (!onlyGood && rng.random(3) != 0)
        onlyGood = true;
    const int key = static_cast<int>(classes);
    // The key has to hold each argument the candidate function filters by, or a list built for
    // other levels or classes could be handed out.
    const Affix* prefix = takeAffix(pre == 0 ? cached(m_prefixes, {minLevel, maxLevel, key, onlyGood, 0, 0}, [&] {
        return prefixCandidates(tables, minLevel, maxLevel, classes, onlyGood);
    })
                                             : None,
                                    true);
    if (stopped)
        return;
    // The suffix has to wait for the prefix, whose side rules out suffixes of the opposite side.
    const Side side = prefix ? prefix->side : Side::Any;
    const Affix* suffix =
        takeAffix(post != 0 ? cached(m_suffixes, {minLevel, maxLevel, key, onlyGood, static_cast<int>(side), 0}, [&] {
            return suffixCandidates(tables, minLevel, maxLevel, classes, onlyGood, side);
        })
                            : None,
                  false);
    if (stopped)
        return;
    nameAffixed(prefix, suffix ? " of " : "", suffix ? suffix->name : "", prefix || suffix);
    if (prefix || suffix)
        computeValue();
}

// A null result means either that there is no affix or that the watcher refused it; callers tell
// the two apart by `stopped`. The watcher is asked before the item is changed, so a refused affix
// leaves no trace on it.
const Affix* Maker::takeAffix(const CandidateList& list, bool isPrefix)
{
    const int k = list.count > 0 ? list.at[static_cast<size_t>(pick(list.count))] : -1;
    if (watcher && !(isPrefix ? watcher->prefix(k) : watcher->suffix(k))) {
        stopped = true;
        return nullptr;
    }
    if (k < 0)
        return nullptr;
    const Affix& a = (isPrefix ? tables.prefixes : tables.suffixes)[static_cast<size_t>(k)];
    if (isPrefix)
        item.identifiedName.assign({a.name, " ", item.identifiedName.view()});
    else
        item.identifiedName.assign({item.identifiedName.view(), " of ", a.name});
    item.quality = 1;
    applyPower(Power{a.power, a.param1, a.param2}, &a);
    (isPrefix ? item.prefixPower : item.suffixPower) = a.power;
    return &a;
}

// Returns whether it rewrote the identified name. With prefix P, base B and suffix S the name
// becomes "P B of S".
bool Maker::nameAffixed(const Affix* prefix, std::string_view of, std::string_view what, bool affixed)
{
    const BaseItem& base = tables.bases[static_cast<size_t>(item.baseIndex)];
    auto named = [&](std::string_view baseName) {
        item.identifiedName.assign({prefix ? prefix->name : "", prefix ? " " : "", baseName, of, what});
    };
    // The port builds the name once from the base name, or the short one if
    // that is too wide; the originals shorten a name that has grown too wide.
    if (rules.port()) {
        if (!affixed)
            return false;
        named(base.name);
        if (!nameFits(item.identifiedName.view(), tables, rules.engine))
            named(base.shortName);
        return true;
    }
    if (nameFits(item.identifiedName.view(), tables, rules.engine))
        return false;
    named(base.shortName);
    return true;
}

void Maker::staffSpell(int maxLevel, bool onlyGood)
{
    // Outside Hellfire one staff in four gets affixes in place of a spell, at levels 10 to 20 for
    // a maxLevel of 20. In Hellfire the first test fails and this number is not drawn.
    if (!rules.hellfire() && rng.random(4) == 0) {
        affixes(maxLevel / 2, maxLevel, affix_class::Staff, onlyGood);
        return;
    }
    // Taken before the shareware cap, which therefore limits only the prefix: a maxLevel of 30
    // gives spells up to 15 but prefixes up to 10.
    const int level = std::max(maxLevel / 2, 1);
    const int draw = rng.random(tables.spellCount) + 1;
    if (rules.shareware && !rules.hellfire())
        maxLevel = std::min(maxLevel, 10);
    const int s = walkSpells(draw, level, true);
    const Spell& sp = tables.spells[static_cast<size_t>(s)];
    ItemName withSpell;
    withSpell.assign({item.name.view(), " of ", sp.name});
    if (!nameFits(withSpell.view(), tables, rules.engine)) {
        const std::string_view shortName = tables.bases[static_cast<size_t>(item.baseIndex)].shortName;
        withSpell.assign({rules.port() ? shortName : std::string_view("Staff"), " of ", sp.name});
    }
    item.name = withSpell;
    item.identifiedName = withSpell;

    const int charges = sp.staffMinCharges + rng.random(sp.staffMaxCharges - sp.staffMinCharges + 1);
    item.spell = s;
    item.charges = item.maxCharges = charges;
    item.minMagic = sp.minMagic;
    // Multiplying first keeps the remainder: 7 charges at cost 12 give 84 / 5 = 16, where 7 * (12
    // / 5) would give 14.
    const int price = charges * sp.staffCost / 5;
    item.value += price;
    item.identifiedValue += price;

    // The draw stands first so that it is made even when onlyGood already decides the result;
    // swapping the two would shift all later draws.
    const bool prefixed = rng.random(10) == 0 || onlyGood;
    const Affix* prefix = takeAffix(prefixed ? cached(m_staffPrefixes, {maxLevel, onlyGood, 0, 0, 0, 0}, [&] {
        return staffPrefixCandidates(tables, maxLevel, onlyGood);
    })
                                             : None,
                                    true);
    // A staff with a spell has no suffix, so the watcher is told -1 to have heard about both
    // sides.
    if (!stopped && watcher && !watcher->suffix(-1))
        stopped = true;
    if (stopped)
        return;
    // An unprefixed staff's shortened name is its unidentified name too.
    if (nameAffixed(prefix, " of ", sp.name, prefix != nullptr) && !rules.port() && item.quality == 0)
        item.name = item.identifiedName;
    computeValue();
}

// Multiplier 3, value 100 and additions of 50 give 350. Multiplier -4 divides instead: 100 / -4 =
// -25, which the floor lifts to 1. With multipliers and additions all 0 the result is 1 as well,
// whatever the item's value.
void Maker::computeValue()
{
    const int multiplier = item.valueMultiplier1 + item.valueMultiplier2;
    int v = 0;
    if (multiplier > 0)
        v = multiplier * item.value;
    else if (multiplier < 0)
        v = item.value / multiplier;
    item.identifiedValue = std::max(item.valueAdd1 + item.valueAdd2 + v, 1);
}

} // namespace vandrel::generate
