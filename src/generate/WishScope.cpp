/*
 * Works out whether the game can make a wish at its level and source, and if not, why, in words
 * for the user. scopeOf first picks the base the source can give, then notes the level ranges and
 * affix classes its bonus step can draw from, and last checks the unique or the affixes against
 * those pools. levelsThatMake repeats this for each level. The indices in a wish go into the
 * tables without a range check, so they must belong to the tables of the wish's own rules.
 */
#include "generate/WishScope.h"

#include "generate/Candidates.h"
#include "generate/Quoted.h"

#include <algorithm>

namespace vandrel::generate {

namespace {

constexpr int HealIndex = 24, ManaIndex = 25, PortalIndex = 27, FullHealIndex = 29, FullManaIndex = 30,
              ResurrectIndex = 34, FirstPinnedBook = 114, LastPinnedBook = 117;

const char* sourceWords(Source s)
{
    switch (s) {
    case Source::Dungeon: return "a monster";
    case Source::UniqueMonster: return "a unique monster";
    case Source::Smith: return "Griswold";
    case Source::Premium: return "Griswold's premium list";
    case Source::Wirt: return "Wirt";
    case Source::Adria: return "Adria";
    case Source::Pepin: return "Pepin";
    }
    return "";
}

// Whether a monster of the level can drop the base at all.
bool drops(const BaseItem& b, int index, int level, const Rules& rules)
{
    // Index 0 is refused along with gold and bases that are unavailable, never drop or need a
    // higher level.
    if (index < 1 || !b.available || b.drop == DropRate::Never || b.type == item_type::Gold || b.minLevel > level)
        return false;
    // Resurrect and Heal Other items drop in multiplayer only.
    return rules.multiplayer || (b.spell != spell::Resurrect && b.spell != spell::HealOther);
}

// Items these two sellers have whatever the level. scopeOf accepts them without looking at the
// drawn stock and gives them no affix scopes. The indices 114 to 117 count for Adria in Hellfire
// only.
bool fixedStoreItem(Source source, int index, const Rules& rules)
{
    if (source == Source::Adria)
        return index == ManaIndex || index == FullManaIndex || index == PortalIndex
            || (rules.hellfire() && index >= FirstPinnedBook && index <= LastPinnedBook);
    if (source == Source::Pepin)
        return index == HealIndex || index == FullHealIndex || index == ResurrectIndex;
    return false;
}

// The affixes the bonus step can give an item of the type (see Maker::bonus).
void addBonusScopes(std::vector<AffixScope>& out, const BaseItem& b, int minLevel, int maxLevel, bool onlyGood,
                    bool spells, const Rules& rules)
{
    if (b.itemClass == 4) // gold
        return;
    // The lower bound stops at 25: a range of 31 to 63 becomes 25 to 63, which lets in more low
    // affixes.
    minLevel = std::min(minLevel, 25);
    using namespace item_type;
    using Kind = AffixScope::Kind;
    std::uint32_t classes = 0;
    switch (b.type) {
    case Sword:
    case Axe:
    case Mace: classes = affix_class::Weapon; break;
    case Bow: classes = affix_class::Bow; break;
    case Shield: classes = affix_class::Shield; break;
    case LightArmor:
    case Helm:
    case MediumArmor:
    case HeavyArmor: classes = affix_class::Armor; break;
    case Ring:
    case Amulet: classes = affix_class::Misc; break;
    case Staff:
        // Diablo staffs take this branch whatever `spells` says, and Hellfire ones only when it is
        // set. It returns early, so the common scope at the end is not added. A Hellfire staff
        // without spells falls through and is treated like any other weapon type, with the staff
        // class.
        if (spells || !rules.hellfire()) {
            // Diablo shareware draws the staff's spell prefix at level 10 at most.
            const int prefixLevel = rules.shareware && !rules.hellfire() ? std::min(maxLevel, 10) : maxLevel;
            // The class and lower level are carried along here, but a spell staff's prefixes are
            // looked up by the upper level alone.
            out.push_back({Kind::StaffSpell, affix_class::Staff, 0, prefixLevel, onlyGood});
            if (!rules.hellfire()) // one staff in four gets affixes instead of a spell
                out.push_back({Kind::Affixes, affix_class::Staff, maxLevel / 2, maxLevel, onlyGood});
            return;
        }
        classes = affix_class::Staff;
        break;
    // Other types, such as potions and scrolls, add no scope, which later reads as never getting
    // an affix.
    default: return;
    }
    out.push_back({Kind::Affixes, classes, minLevel, maxLevel, onlyGood});
}

CandidateList prefixesOf(const Tables& t, const AffixScope& s, bool onlyGood)
{
    return s.kind == AffixScope::Kind::StaffSpell ? staffPrefixCandidates(t, s.maxLevel, onlyGood)
                                                  : prefixCandidates(t, s.minLevel, s.maxLevel, s.classes, onlyGood);
}

bool anyOf(const CandidateList& list, const std::vector<int>& wanted)
{
    return std::any_of(wanted.begin(), wanted.end(), [&](int k) { return list.contains(k); });
}

// Whether one scope can give the wanted prefix and suffix together.
bool scopeGives(const Tables& t, const AffixScope& s, const Wish& wish)
{
    // Good-only and open draws have different pools, so each is tried by itself and a prefix from
    // one is not paired with a suffix from the other.
    for (bool onlyGood : {true, false}) {
        if (!onlyGood && s.alwaysOnlyGood)
            continue;
        const CandidateList prefixes = prefixesOf(t, s, onlyGood);
        // One wanted prefix in the pool is enough, since the listed ones are alternatives.
        if (!wish.prefixes.empty() && !anyOf(prefixes, wish.prefixes))
            continue;
        if (wish.suffixes.empty())
            return true;
        // A spell staff gets no suffix, so this kind cannot meet a wish that has one.
        if (s.kind == AffixScope::Kind::StaffSpell)
            continue;
        // Which suffixes can follow depends on the side of the prefix, so the sides of the wanted
        // prefixes that this pass can really draw are gathered first. With no prefix asked for,
        // Any leaves the suffixes of both sides open.
        std::vector<Side> sides;
        if (wish.prefixes.empty())
            sides.push_back(Side::Any);
        for (int p : wish.prefixes)
            if (prefixes.contains(p))
                sides.push_back(t.prefixes[static_cast<size_t>(p)].side);
        for (Side side : sides)
            if (anyOf(suffixCandidates(t, s.minLevel, s.maxLevel, s.classes, onlyGood, side), wish.suffixes))
                return true;
    }
    return false;
}

} // namespace

// Fills the scope step by step and leaves at the first thing that rules the wish out. A refusal
// returns what was filled so far, so the other members mean something only when `impossible` is
// empty. The checks are ordered so that the most basic reason is the one the user reads.
WishScope scopeOf(const Wish& wish)
{
    WishScope scope;
    const Rules& rules = wish.rules;
    const Tables& t = tablesFor(rules);
    const int level = wish.level;
    auto refuse = [&](std::string why) {
        scope.impossible = std::move(why);
        return scope;
    };
    // Must come before the name is taken, as front() on an empty list is undefined.
    if (wish.bases.empty())
        return refuse("no base item");
    const std::string baseName = quoted(t.bases[static_cast<size_t>(wish.bases.front())].name);
    const bool premium = wish.source == Source::Premium;
    if (level < 1 || level > (premium ? 30 : 63))
        return refuse(premium ? "the premium level is 1 to 30" : "the level is 1 to 63");
    const bool wantsAffixes = !wish.prefixes.empty() || !wish.suffixes.empty();
    if (wish.unique >= 0 && wantsAffixes)
        return refuse("a unique item has no prefix or suffix");

    scope.town = wish.source != Source::Dungeon && wish.source != Source::UniqueMonster;
    const BaseItem* base = nullptr;
    if (!scope.town) {
        // A unique monster's higher value raises the bonus level by 4 further down and limits its
        // affixes to the good-only pool.
        scope.uper = wish.source == Source::UniqueMonster ? 15 : 1;
        scope.onlyGood = wish.source == Source::UniqueMonster;
        // The first base that can drop is taken, and it alone decides the affix scopes and the
        // unique kind from here on.
        for (int k : wish.bases)
            if (drops(t.bases[static_cast<size_t>(k)], k, level, rules)) {
                scope.packedIndex = k;
                base = &t.bases[static_cast<size_t>(k)];
                break;
            }
        if (!base) {
            // The reason is judged by the first base of the wish. A level is named only if the
            // base does drop and the level is what is missing.
            const BaseItem& b = t.bases[static_cast<size_t>(wish.bases.front())];
            if (b.drop != DropRate::Never && b.minLevel > level)
                return refuse(baseName + " drops only from monsters of level " + std::to_string(b.minLevel) + " on");
            return refuse(baseName + " never drops from monsters");
        }
        // A unique monster of level 30 gives a bonus level of 34 and so affixes of levels 17 to
        // 34; an ordinary one gives 15 to 30.
        scope.bonusLevel = scope.uper == 15 ? level + 4 : level;
        addBonusScopes(scope.affixScopes, *base, scope.bonusLevel / 2, scope.bonusLevel, scope.onlyGood, true, rules);
    } else {
        if (wish.unique >= 0)
            return refuse("the stores never sell unique items");
        const Store store = wish.source == Source::Smith     ? Store::Smith
                          : wish.source == Source::Premium ? Store::Premium
                          : wish.source == Source::Wirt    ? Store::Wirt
                          : wish.source == Source::Adria   ? Store::Adria
                                                           : Store::Pepin;
        // Premium stock has a lower bound as well: at level 30 its bases run from level 30 / 4 = 7
        // to 30. The other stores start from 0.
        const CandidateList list = storeBases(t, rules, store, premium ? level / 4 : 0, level);
        for (int k : wish.bases) {
            if (fixedStoreItem(wish.source, k, rules) || list.contains(k)) {
                scope.packedIndex = k;
                base = &t.bases[static_cast<size_t>(k)];
                break;
            }
        }
        if (!base)
            return refuse(std::string(sourceWords(wish.source)) + " does not sell " + baseName + " at level "
                          + std::to_string(level));
        // Smith and Pepin get no scopes at all, so a wish for an affix from them is refused later
        // on.
        if (!fixedStoreItem(wish.source, scope.packedIndex, rules)) {
            // At level 20 premium affixes run from 10 to 20, while Wirt and Adria give 20 to 40.
            // Passing false for `spells` in Hellfire makes a premium staff carry affixes instead
            // of a spell.
            if (premium)
                addBonusScopes(scope.affixScopes, *base, level / 2, level, true, !rules.hellfire(), rules);
            else if (wish.source == Source::Wirt || wish.source == Source::Adria)
                addBonusScopes(scope.affixScopes, *base, level, 2 * level, true, true, rules);
        }
    }

    // Stores were refused above, so this is a monster's drop and the bonus level is set.
    if (wish.unique >= 0) {
        const Unique& u = t.uniques[static_cast<size_t>(wish.unique)];
        const std::string uniqueName = quoted(u.name);
        if (u.uniqueBase != base->uniqueBase)
            return refuse(uniqueName + " is not made from " + baseName);
        const CandidateList list = uniqueCandidates(t, base->uniqueBase, scope.bonusLevel);
        // The kind already matches here, so the level is blamed. The message turns the bonus level
        // back into a monster level: a unique of level 30 needs a unique monster of level 26,
        // because of the 4 added above.
        if (!list.contains(wish.unique))
            return refuse(uniqueName + " needs a monster of level " + std::to_string(u.minLevel - (scope.bonusLevel - level))
                          + " or more");
        // Ends within the list because the check above found the unique in it.
        int position = 0;
        while (list.at[static_cast<size_t>(position)] != wish.unique)
            ++position;
        // Counted from the end: the third of five candidates has 5 - 1 - 2 = 2 after it. The
        // original games make the last one, so they need 0, while the port can keep an offset up
        // to 15.
        const int fromLast = list.count - 1 - position;
        if (!rules.port() && fromLast != 0)
            return refuse("the game always makes the last unique of the kind, "
                          + quoted(t.uniques[list.at[static_cast<size_t>(list.count - 1)]].name) + ", here");
        if (fromLast > 15)
            return refuse(uniqueName + " is too far down the list for the port to keep");
        scope.uniqueOffset = fromLast;
        return scope;
    }
    // A plain item has nothing more to prove once its base is found.
    if (!wantsAffixes)
        return scope;
    if (scope.affixScopes.empty())
        return refuse(baseName + " never gets a prefix or suffix from " + sourceWords(wish.source));
    // Prefix and suffix must both come from a single scope, as one item is made by one of these
    // draws.
    for (const AffixScope& s : scope.affixScopes)
        if (scopeGives(t, s, wish))
            return scope;
    const std::string levelWords = " at level " + std::to_string(level);
    if (!wish.prefixes.empty() && !wish.suffixes.empty()) {
        // Each affix is tried without the other to find which to blame. If both work alone, the
        // pair is the problem; if the prefix fails alone, it is named, even when the suffix fails
        // too.
        Wish prefixOnly = wish, suffixOnly = wish;
        prefixOnly.suffixes.clear();
        suffixOnly.prefixes.clear();
        const bool prefixAlone = std::any_of(scope.affixScopes.begin(), scope.affixScopes.end(),
                                             [&](const AffixScope& s) { return scopeGives(t, s, prefixOnly); });
        const bool suffixAlone = std::any_of(scope.affixScopes.begin(), scope.affixScopes.end(),
                                             [&](const AffixScope& s) { return scopeGives(t, s, suffixOnly); });
        if (prefixAlone && suffixAlone)
            return refuse("the prefix " + quoted(t.prefixes[static_cast<size_t>(wish.prefixes.front())].name)
                          + " and the suffix " + quoted(t.suffixes[static_cast<size_t>(wish.suffixes.front())].name)
                          + " never come together on " + baseName + levelWords);
        if (!prefixAlone)
            return refuse("the prefix " + quoted(t.prefixes[static_cast<size_t>(wish.prefixes.front())].name)
                          + " never comes on " + baseName + " from " + sourceWords(wish.source) + levelWords);
    }
    if (!wish.prefixes.empty() && wish.suffixes.empty())
        return refuse("the prefix " + quoted(t.prefixes[static_cast<size_t>(wish.prefixes.front())].name)
                      + " never comes on " + baseName + " from " + sourceWords(wish.source) + levelWords);
    // Reached when only a suffix was wanted, or when the prefix works alone and the suffix does
    // not.
    return refuse("the suffix " + quoted(t.suffixes[static_cast<size_t>(wish.suffixes.front())].name)
                  + " never comes on " + baseName + " from " + sourceWords(wish.source) + levelWords);
}

// Tries every level the source allows and joins neighbours into inclusive runs: levels 5, 6, 7 and
// 9 give (5, 7) and (9, 9). The wish is taken by value because its level is overwritten on each
// turn. The result is empty when no level works, for instance for a unique from a store.
std::vector<std::pair<int, int>> levelsThatMake(Wish wish)
{
    std::vector<std::pair<int, int>> runs;
    const int highest = wish.source == Source::Premium ? 30 : 63;
    for (int level = 1; level <= highest; ++level) {
        wish.level = level;
        if (scopeOf(wish).impossible)
            continue;
        if (!runs.empty() && runs.back().second == level - 1)
            runs.back().second = level;
        else
            runs.emplace_back(level, level);
    }
    return runs;
}

} // namespace vandrel::generate
