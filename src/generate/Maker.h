#pragma once

#include "generate/Candidates.h"
#include "generate/Item.h"
#include "generate/Random.h"
#include "generate/Rules.h"
#include "generate/Tables.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vandrel::generate {

// The creation info's bits: the level and where the item came from.
namespace create_flag {
inline constexpr std::uint16_t Level = 0x003F, OnlyGood = 0x0040, Uper15 = 0x0080, Uper1 = 0x0100,
                               Unique = 0x0200, Smith = 0x0400, SmithPremium = 0x0800, Boy = 0x1000,
                               Witch = 0x2000, Healer = 0x4000, Pregen = 0x8000, Useful = 0x0180,
                               Town = 0x7C00;
}

// Watches the choices the generator makes and may stop it: the seed search
// rejects a seed as soon as a choice is not the one it wants.  Each returns
// false to stop.
class Watcher {
public:
    virtual ~Watcher() = default;
    virtual bool base(int /*index*/) { return true; }
    virtual bool unique(int /*uniqueId or -1*/) { return true; }
    virtual bool prefix(int /*table index or -1*/) { return true; }
    virtual bool suffix(int /*table index or -1*/) { return true; }
};

// Makes one item the way the game does, draw by draw.  Each generator step
// of the games is one member; the generators at the end put them together.
class Maker {
public:
    Maker(const Rules& rules, const Tables& tables) : rules(rules), tables(tables), rng(rules.port()) {}

    const Rules& rules;
    const Tables& tables;
    GameRandom rng;
    Item item;
    int uniqueOffset = 0;        // the port's choice among eligible uniques (0: the last)
    // Made as the game drops a new item, not rebuilt from a packed one: the
    // port too turns the item unique when the roll passes.
    bool asDropped = false;
    bool outsideTables = false;  // the game would read outside its tables here
    bool stopped = false;        // the watcher stopped the generator
    Watcher* watcher = nullptr;

    // The rolls of the powers applied, for judging how good an item came out.
    struct Roll {
        int power, value, low, high;
    };
    std::array<Roll, 8> rolls{};
    int rollCount = 0;

    // The generators (false: the watcher stopped it).
    void plain(int base);
    bool dungeon(int base, std::uint32_t seed, std::uint16_t createInfo);
    void useful(std::uint32_t seed, int level);
    bool town(int base, std::uint32_t seed, std::uint16_t createInfo);

    // Their steps.
    void start();
    void copyBase(int base);
    void attributes(int base, int level);
    void bookSpell(int level);
    void oilType(int level);
    void bonus(int minLevel, int maxLevel, bool onlyGood, bool spells);
    void affixes(int minLevel, int maxLevel, std::uint32_t classes, bool onlyGood);
    const Affix* takeAffix(const CandidateList& list, bool isPrefix); // nullptr: none or stopped
    bool nameAffixed(const Affix* prefix, std::string_view of, std::string_view what, bool affixed);
    void staffSpell(int maxLevel, bool onlyGood);
    void applyPower(const Power& p, const Affix* priced);
    void applyUnique(int uid);
    int chooseUnique(int bonusLevel, int uper, bool recreate);
    void durabilityRoll();
    void computeValue();

    // A position drawn from a list of `count`; the one negative draw of the
    // generator would read before the list.
    int pick(int count);

private:
    // The lists a seed search asks for again and again, kept from the last
    // call with the same arguments.
    struct ListCache {
        std::array<int, 6> key{-1, -1, -1, -1, -1, -1};
        CandidateList list;
    };
    template <typename Make>
    const CandidateList& cached(ListCache& cache, const std::array<int, 6>& key, Make make)
    {
        if (cache.key != key) {
            cache.list = make();
            cache.key = key;
        }
        return cache.list;
    }
    ListCache m_prefixes, m_suffixes, m_staffPrefixes, m_uniques, m_store;
    static const CandidateList None;


    int walkSpells(int draw, int level, bool staff);
    int toHitOfBand(int param1);
    bool watchBase(int base) { return !watcher || (watcher->base(base) || (stopped = true, false)); }
};

} // namespace vandrel::generate
