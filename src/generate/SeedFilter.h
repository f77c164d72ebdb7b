#pragma once

#include "generate/Candidates.h"
#include "generate/Random.h"
#include "generate/SeedSearch.h"
#include "generate/WishScope.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace vandrel::generate {

// A remainder without a division, for a divisor known only at run time
// (D. Lemire's method); exact for every 32-bit dividend.
class FastRemainder {
public:
    FastRemainder() = default;
    explicit FastRemainder(std::uint32_t divisor)
        : m_divisor(divisor), m_magic(divisor ? UINT64_MAX / divisor + 1 : 0)
    {
    }
    std::uint32_t of(std::uint32_t n) const
    {
        // The top 64 bits of low * divisor, in 64-bit halves.
        const std::uint64_t low = m_magic * n;
        const std::uint64_t high = (low >> 32) * m_divisor + (((low & 0xFFFFFFFFu) * m_divisor) >> 32);
        return static_cast<std::uint32_t>(high >> 32);
    }

private:
    std::uint32_t m_divisor = 0;
    std::uint64_t m_magic = 0;
};

// Rejects most seeds from their first few draws alone, the way the generator
// would reach its first choice that is not the wish's: the store's base, the
// bonus level, the unique roll, whether a prefix or suffix comes and which.
// It never rejects a seed the generator accepts; what it lets through, the
// generator decides.
class SeedFilter {
public:
    SeedFilter() = default; // lets every seed through
    SeedFilter(const Wish& wish, const WishScope& scope);

    // Calls survivor(seed) for each seed from the first on that the filter
    // lets through, and adds the generator steps it took to `steps`.
    template <typename Survivor>
    void each(std::uint32_t first, std::uint32_t count, std::uint64_t& steps, Survivor&& survivor) const
    {
        // The few seeds whose first draws step onto the one negative value
        // go to the generator itself; the rest are filtered without a check.
        std::uint64_t from = first;
        const std::uint64_t end = std::uint64_t(first) + count;
        for (std::uint32_t odd : NegativeSeeds) {
            if (odd < from || odd >= end)
                continue;
            eachPlain(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(odd - from), steps, survivor);
            survivor(odd);
            from = std::uint64_t(odd) + 1;
        }
        eachPlain(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(end - from), steps, survivor);
    }

private:
    // The seeds from which one of the first NegativeReach steps lands on
    // 0x80000000, whose value is negative; sorted.
    static constexpr int NegativeReach = 16;
    static const std::array<std::uint32_t, NegativeReach> NegativeSeeds;

    template <typename Survivor>
    void eachPlain(std::uint32_t first, std::uint32_t count, std::uint64_t& steps, Survivor& survivor) const
    {
        const std::uint64_t end = std::uint64_t(first) + count;
        switch (m_kind) {
        case Kind::All:
            for (std::uint64_t seed = first; seed < end; ++seed)
                survivor(static_cast<std::uint32_t>(seed));
            return;
        case Kind::StoreBase:
        case Kind::StoreAffixes:
            for (std::uint64_t seed = first; seed < end; ++seed) {
                std::uint32_t drawn = 0;
                const bool may = storeMay(static_cast<std::uint32_t>(seed), drawn);
                steps += drawn;
                if (may)
                    survivor(static_cast<std::uint32_t>(seed));
            }
            return;
        default:
            for (std::uint64_t seed = first; seed < end; ++seed) {
                std::uint32_t drawn = 0;
                const bool may = dungeonMay(static_cast<std::uint32_t>(seed), drawn);
                steps += drawn;
                if (may)
                    survivor(static_cast<std::uint32_t>(seed));
            }
            return;
        }
    }

    struct Pick;
    static void fill(Pick& pick, const CandidateList& list, const std::vector<int>& wanted);
    void fillAffixes(const Wish& wish, const WishScope& scope, const Tables& t);

    static std::uint32_t step(std::uint32_t state) { return state * GameRandom::Multiplier + 1u; }

    // A step's value shifted right by 16, as every short range uses it (the
    // one negative value, 0x80000000, would come out as 0x8000 here: the
    // seeds that meet it are left to the generator itself).
    static std::uint32_t high(std::uint32_t state)
    {
        const auto sign = static_cast<std::uint32_t>(static_cast<std::int32_t>(state) >> 31);
        return ((state ^ sign) - sign) >> 16;
    }

    // One draw: the step and its value below `range`.
    static std::uint32_t draw(std::uint32_t& state, std::uint32_t& drawn, std::uint32_t range)
    {
        state = step(state);
        ++drawn;
        return high(state) % range;
    }

    // The store draws its base first; Griswold's premium items and Wirt's
    // then draw the armour class and their affixes.
    bool storeMay(std::uint32_t seed, std::uint32_t& drawn) const
    {
        std::uint32_t state = step(seed);
        drawn = 1;
        if (!m_store.wanted[m_store.remainder.of(high(state))])
            return false;
        if (m_kind == Kind::StoreBase)
            return true;
        state = step(state); // the armour class
        ++drawn;
        return affixesMay(state, drawn);
    }

    // A dungeon item's draws up to its affixes, drawn as the game draws them
    // but without the generator object, so that rejecting a seed costs
    // little more than the steps themselves.
    bool dungeonMay(std::uint32_t seed, std::uint32_t& drawn) const
    {
        std::uint32_t state = step(seed); // the armour class
        drawn = 1;
        const bool bonus = draw(state, drawn, 100) <= 10 || draw(state, drawn, 100) <= static_cast<std::uint32_t>(m_level)
                        || m_bonusAlways;
        if (!bonus)
            return false;
        const bool madeUnique = draw(state, drawn, 100) <= static_cast<std::uint32_t>(m_uper);
        if (m_kind == Kind::DungeonUnique)
            return madeUnique;
        if (m_dropsUnique && madeUnique)
            return false;
        return affixesMay(state, drawn);
    }

    // Whether a prefix and a suffix come, and which.
    bool affixesMay(std::uint32_t& state, std::uint32_t& drawn) const
    {
        std::uint32_t pre = draw(state, drawn, 4);
        std::uint32_t post = draw(state, drawn, 3);
        if (pre != 0 && post == 0) {
            if (draw(state, drawn, 2) != 0)
                post = 1;
            else
                pre = 0;
        }
        if ((m_wantsPrefix && pre != 0) || (m_wantsSuffix && post == 0))
            return false;
        const bool good = m_onlyGood || draw(state, drawn, 3) != 0;
        auto pick = [&](const Pick& list) {
            state = step(state);
            ++drawn;
            return static_cast<int>(list.remainder.of(high(state)));
        };
        const size_t list = good ? 1 : 0;
        Side side = Side::Any;
        if (pre == 0 && m_prefixes[list].count > 0) {
            const int k = pick(m_prefixes[list]);
            if (!m_prefixes[list].wanted[static_cast<size_t>(k)])
                return false;
            const std::uint8_t index = m_prefixAt[list][static_cast<size_t>(k)];
            side = m_prefixSide[index];
            for (int d = 0; d < m_prefixDraws[index]; ++d)
                state = step(state);
            drawn += m_prefixDraws[index];
        } else if (m_wantsPrefix) {
            return false;
        }
        if (!m_wantsSuffix)
            return true;
        const Pick& suffixes = m_suffixes[list][static_cast<size_t>(side)];
        if (suffixes.count == 0)
            return false;
        return suffixes.wanted[static_cast<size_t>(pick(suffixes))];
    }

    // A list the filter draws a position from, and which positions it wants.
    struct Pick {
        int count = 0;
        FastRemainder remainder;
        std::bitset<256> wanted;
    };
    enum class Kind { All, StoreBase, StoreAffixes, DungeonAffixes, DungeonUnique };

    Kind m_kind = Kind::All;
    Pick m_store;
    int m_level = 0;
    int m_uper = 0;
    bool m_bonusAlways = false;
    bool m_onlyGood = false;
    bool m_dropsUnique = false; // a drop turns unique when the roll passes
    bool m_wantsPrefix = false;
    bool m_wantsSuffix = false;
    std::array<Pick, 2> m_prefixes;                 // by "only good"
    std::array<std::array<Pick, 3>, 2> m_suffixes;  // by "only good" and the prefix's side
    std::array<std::uint8_t, 256> m_prefixDraws{};  // by prefix table index: the draws its power takes
    std::array<Side, 256> m_prefixSide{};
    std::array<std::array<std::uint8_t, 256>, 2> m_prefixAt{}; // by "only good": position -> table index
};

} // namespace vandrel::generate
