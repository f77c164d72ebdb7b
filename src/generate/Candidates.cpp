/*
 * Builds the lists of table indices that the generator draws from: affixes, uniques and the bases
 * a store may offer. Each list comes from one pass over its table in table order, and an entry is
 * kept if it passes the filters for level, class, game and mode. No random numbers are used here;
 * the caller draws a position. Because a draw means a position, a change to a filter, to the order
 * or to the doubling changes which entry the same draw gives.
 */
#include "generate/Candidates.h"

namespace vandrel::generate {

namespace {

// Both ends count, and only the affix's own minimum level is tested.
bool inLevels(const Affix& a, int minLevel, int maxLevel)
{
    return a.minLevel >= minLevel && a.minLevel <= maxLevel;
}

// Only Good against Evil clashes; any other side goes with both, which is how a missing prefix
// leaves all suffixes open.
bool opposite(Side a, Side b)
{
    return (a == Side::Good && b == Side::Evil) || (a == Side::Evil && b == Side::Good);
}

constexpr int ChargesPower = 15;

bool isOil(const BaseItem& b)
{
    return b.miscId >= misc_id::OilFirst && b.miscId <= misc_id::OilLast;
}

bool smithSells(const BaseItem& b, const Rules& rules)
{
    using namespace item_type;
    if (b.type == Misc || b.type == Gold || b.type == Food || b.type == Ring || b.type == Amulet)
        return false;
    // Hellfire's smith sells staffs, only not those with a spell.
    return b.type != Staff || (rules.hellfire() && b.spell == 0);
}

// Shared by the premium list and Wirt. Rings and amulets are offered only in single-player games,
// and staffs only in Hellfire.
bool premiumSells(const BaseItem& b, const Rules& rules)
{
    using namespace item_type;
    if (b.type == Misc || b.type == Gold || b.type == Food)
        return false;
    if (b.type == Staff && !rules.hellfire())
        return false;
    return !rules.multiplayer || (b.type != Ring && b.type != Amulet);
}

// Misc items and staffs, less the four plain healing and mana potions and Town Portal. Hellfire
// also takes out the oils, and single-player games the two spells for other players.
bool adriaSells(const BaseItem& b, const Rules& rules)
{
    using namespace misc_id;
    if (b.type != item_type::Misc && b.type != item_type::Staff)
        return false;
    if (b.miscId == Mana || b.miscId == FullMana || b.miscId == FullHeal || b.miscId == Heal)
        return false;
    if (b.spell == spell::TownPortal || (rules.hellfire() && isOil(b)))
        return false;
    return rules.multiplayer || (b.spell != spell::Resurrect && b.spell != spell::HealOther);
}

// Each test admits one group, and what none admits is refused; the rejuvenation potions pass in
// every mode.
bool pepinSells(const BaseItem& b, const Rules& rules)
{
    using namespace misc_id;
    if (b.type != item_type::Misc)
        return false;
    if (b.miscId == Scroll && b.spell == spell::Heal)
        return true;
    if (rules.multiplayer && b.miscId == TargetScroll && b.spell == spell::HealOther)
        return true;
    // Hellfire leaves out an elixir once the hero's attribute is at its
    // class maximum; that state is not in the packed item, so all count.
    if (!rules.multiplayer && b.miscId >= ElixirStr && b.miscId <= ElixirVit)
        return true;
    return b.miscId == Rejuv || b.miscId == FullRejuv;
}

} // namespace

CandidateList prefixCandidates(const Tables& t, int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood)
{
    CandidateList list;
    for (size_t k = 0; k < t.prefixes.size(); ++k) {
        const Affix& a = t.prefixes[k];
        if ((a.classes & classes) == 0 || !inLevels(a, minLevel, maxLevel) || (onlyGood && !a.onlyGood))
            continue;
        // The comparison is exact, so the charges prefix is left out only when staffs are the sole
        // class asked for, as for a staff without a spell.
        if (classes == affix_class::Staff && a.power == ChargesPower)
            continue;
        list.add(static_cast<int>(k));
        // A second entry doubles the chance: beside three plain prefixes, a doubled one fills 2 of
        // 5 positions.
        if (a.doubled)
            list.add(static_cast<int>(k));
    }
    return list;
}

CandidateList suffixCandidates(const Tables& t, int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood,
                               Side prefixSide)
{
    CandidateList list;
    for (size_t k = 0; k < t.suffixes.size(); ++k) {
        const Affix& a = t.suffixes[k];
        if ((a.classes & classes) != 0 && inLevels(a, minLevel, maxLevel) && !opposite(prefixSide, a.side)
            && (!onlyGood || a.onlyGood))
            list.add(static_cast<int>(k));
    }
    return list;
}

// Differs from prefixCandidates in having no lower level limit and in keeping the charges prefix,
// since these staffs have charges.
CandidateList staffPrefixCandidates(const Tables& t, int maxLevel, bool onlyGood)
{
    CandidateList list;
    for (size_t k = 0; k < t.prefixes.size(); ++k) {
        const Affix& a = t.prefixes[k];
        if ((a.classes & affix_class::Staff) == 0 || a.minLevel > maxLevel || (onlyGood && !a.onlyGood))
            continue;
        list.add(static_cast<int>(k));
        if (a.doubled)
            list.add(static_cast<int>(k));
    }
    return list;
}

CandidateList uniqueCandidates(const Tables& t, int uniqueBase, int bonusLevel)
{
    CandidateList list;
    for (size_t k = 0; k < t.uniques.size(); ++k)
        if (t.uniques[k].uniqueBase == uniqueBase && t.uniques[k].minLevel <= bonusLevel)
            list.add(static_cast<int>(k));
    return list;
}

CandidateList storeBases(const Tables& t, const Rules& rules, Store store, int minLevel, int maxLevel)
{
    CandidateList list;
    // Index 0 is the gold base, which no store list may hold.
    for (size_t k = 1; k < t.bases.size(); ++k) {
        const BaseItem& b = t.bases[k];
        if (b.drop == DropRate::Never || !b.available)
            continue;
        bool sells = false;
        // Only the premium list looks at minLevel; for the other stores it has no effect.
        switch (store) {
        case Store::Smith:
            sells = smithSells(b, rules) && b.minLevel <= maxLevel;
            break;
        case Store::Premium:
            sells = premiumSells(b, rules) && b.minLevel >= minLevel && b.minLevel <= maxLevel;
            break;
        case Store::Wirt:
            sells = premiumSells(b, rules) && b.minLevel <= maxLevel;
            break;
        case Store::Adria:
            sells = adriaSells(b, rules) && b.minLevel <= maxLevel;
            break;
        case Store::Pepin:
            sells = pepinSells(b, rules) && b.minLevel <= maxLevel;
            break;
        }
        if (!sells)
            continue;
        list.add(static_cast<int>(k));
        // Only the smith's ordinary list enters a "double chance" base twice.
        if (store == Store::Smith && b.drop == DropRate::Double)
            list.add(static_cast<int>(k));
    }
    return list;
}

} // namespace vandrel::generate
