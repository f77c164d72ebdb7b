/*
 * Prepares what a seed filter must know before it can throw out seeds by their first draws. The
 * constructor picks from the wish and its scope how far the draws can be followed, then turns the
 * candidate lists into sets of wanted positions with fill and fillAffixes. Where it returns early,
 * m_kind stays All and each seed goes to the generator. The lists must keep the generator's order,
 * since a draw gives a position and not a table index.
 */
#include "generate/SeedFilter.h"

#include "generate/Candidates.h"

#include <algorithm>

namespace vandrel::generate {

namespace {

constexpr int ToHitDamage = 4, ToHitDamageCurse = 5, Doppelganger = 89;

// The draws an affix's power takes (see Maker::applyPower): its roll, the
// to-hit-and-damage powers' second roll and their to-hit roll by band.
int drawsOf(const Affix& a)
{
    // A range whose ends are equal still costs a draw; only param2 below param1 takes none.
    const int roll = a.param2 >= a.param1 ? 1 : 0;
    if (a.power == ToHitDamage || a.power == Doppelganger) {
        // With param1 20 and param2 35 this gives 2 * 1 + 1 = 3 draws; a param1 that starts no
        // band gives 2.
        static constexpr int Bands[] = {20, 36, 51, 66, 81, 96, 111, 126, 151};
        return 2 * roll + (std::find(std::begin(Bands), std::end(Bands), a.param1) != std::end(Bands) ? 1 : 0);
    }
    if (a.power == ToHitDamageCurse && (a.param1 == 25 || a.param1 == 50))
        return roll + 1;
    return roll;
}

} // namespace

const std::array<std::uint32_t, SeedFilter::NegativeReach> SeedFilter::NegativeSeeds = [] {
    // Step back from 0x80000000 with the inverse of the generator's step.
    std::uint32_t inverse = 1; // the multiplier's inverse modulo 2^32, by Newton's method
    // Each round doubles the number of correct low bits, 1, 2, 4, 8, 16, 32, so five are enough
    // for an odd multiplier.
    for (int k = 0; k < 5; ++k)
        inverse *= 2 - GameRandom::Multiplier * inverse;
    std::array<std::uint32_t, NegativeReach> seeds{};
    std::uint32_t state = 0x80000000u;
    for (std::uint32_t& seed : seeds) {
        // Undoes state * Multiplier + 1: first the 1 is taken off, then the product is undone. The
        // k-th seed stored reaches 0x80000000 after k steps.
        state = (state - 1u) * inverse;
        seed = state;
    }
    // The walk in each() only moves forward, so an unsorted list would let some of these seeds
    // pass through the plain filter.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}();

SeedFilter::SeedFilter(const Wish& wish, const WishScope& scope)
{
    if (scope.impossible)
        return;
    const Tables& t = tablesFor(wish.rules);
    const BaseItem& base = t.bases[static_cast<size_t>(scope.packedIndex)];
    // Staffs choose between a spell and affixes, books and oils draw more:
    // only the plain affix path is filtered past the first choice.
    const bool affixes = scope.affixScopes.size() == 1 && scope.affixScopes.front().kind == AffixScope::Kind::Affixes
                      && base.miscId != misc_id::Staff && base.miscId != misc_id::Book
                      && base.miscId != misc_id::OilOf && (!wish.prefixes.empty() || !wish.suffixes.empty());
    if (scope.town) {
        // The stores first draw the base from their list; Adria's and Pepin's
        // fixed potions and scrolls need no seed at all.
        const Store store = wish.source == Source::Smith     ? Store::Smith
                          : wish.source == Source::Premium ? Store::Premium
                          : wish.source == Source::Wirt    ? Store::Wirt
                          : wish.source == Source::Adria   ? Store::Adria
                                                           : Store::Pepin;
        const CandidateList list =
            storeBases(t, wish.rules, store, wish.source == Source::Premium ? wish.level / 4 : 0, wish.level);
        // The filter gives no verdict here and lets all seeds through.
        if (!list.contains(scope.packedIndex))
            return;
        fill(m_store, list, wish.bases);
        m_kind = Kind::StoreBase;
        if (affixes && (wish.source == Source::Premium || wish.source == Source::Wirt)) {
            // These two stores go on to draw affixes after the base, always from the "only good"
            // lists.
            m_kind = Kind::StoreAffixes;
            m_onlyGood = true;
            fillAffixes(wish, scope, t);
        }
        return;
    }
    m_level = wish.level;
    m_uper = scope.uper;
    m_onlyGood = scope.onlyGood;
    m_bonusAlways = scope.onlyGood || scope.uper == 15 || base.miscId == misc_id::Ring
                 || base.miscId == misc_id::Amulet || base.miscId == misc_id::Staff;
    m_dropsUnique = uniqueCandidates(t, base.uniqueBase, scope.bonusLevel).count > 0;
    if (wish.unique >= 0) {
        m_kind = Kind::DungeonUnique;
    } else if (affixes) {
        m_kind = Kind::DungeonAffixes;
        fillAffixes(wish, scope, t);
    }
}

void SeedFilter::fill(Pick& pick, const CandidateList& list, const std::vector<int>& wanted)
{
    pick.count = list.count;
    // An empty list gets divisor 1, as a remainder by 0 has no meaning.
    pick.remainder = FastRemainder(static_cast<std::uint32_t>(std::max(list.count, 1)));
    for (int k = 0; k < list.count; ++k) {
        const int index = list.at[static_cast<size_t>(k)];
        // With candidates 4, 9, 12 and 9 wanted, only position 1 is set; with nothing wanted, all
        // three are.
        pick.wanted[static_cast<size_t>(k)] =
            wanted.empty() || std::find(wanted.begin(), wanted.end(), index) != wanted.end();
    }
}

void SeedFilter::fillAffixes(const Wish& wish, const WishScope& scope, const Tables& t)
{
    const AffixScope& s = scope.affixScopes.front();
    m_wantsPrefix = !wish.prefixes.empty();
    m_wantsSuffix = !wish.suffixes.empty();
    // Whether only good affixes count is drawn per seed in a dungeon, so both sets of lists are
    // made ready.
    for (int good = 0; good < 2; ++good) {
        const CandidateList prefixes = prefixCandidates(t, s.minLevel, s.maxLevel, s.classes, good != 0);
        fill(m_prefixes[static_cast<size_t>(good)], prefixes, wish.prefixes);
        std::copy(prefixes.at.begin(), prefixes.at.begin() + prefixes.count, m_prefixAt[static_cast<size_t>(good)].begin());
        for (Side side : {Side::Any, Side::Good, Side::Evil})
            fill(m_suffixes[static_cast<size_t>(good)][static_cast<size_t>(side)],
                 suffixCandidates(t, s.minLevel, s.maxLevel, s.classes, good != 0, side), wish.suffixes);
    }
    // A wanted suffix is drawn after the prefix's power, so the filter must know how many steps to
    // skip and which side the prefix leaves open.
    for (size_t k = 0; k < t.prefixes.size() && k < 256; ++k) {
        m_prefixDraws[k] = static_cast<std::uint8_t>(drawsOf(t.prefixes[k]));
        m_prefixSide[k] = t.prefixes[k].side;
    }
}

} // namespace vandrel::generate
