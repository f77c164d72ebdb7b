// The games' item generators: plain base items, dungeon drops with their
// uniques, the useful floor items and the stores' items.
#include "generate/Maker.h"

#include <algorithm>

namespace vandrel::generate {

namespace {

constexpr int Unequippable = 7;
constexpr int Indestructible = 255;
constexpr int HealIndex = 24, ManaIndex = 25, PortalIndex = 27, FullHealIndex = 29, FullManaIndex = 30,
              ResurrectIndex = 34, HellfireBlacksmithOilIndex = 35;
constexpr int FirstPinnedBook = 114, LastPinnedBook = 117; // Adria's four Hellfire books

} // namespace

// Makes no draw of its own and sets no seed here: the result rests on the base and the rules'
// game.
void Maker::plain(int base)
{
    start();
    copyBase(base);
    // The starting staff: Diablo's has 40 charges, Hellfire's 18.
    if (item.miscId == misc_id::Staff)
        item.charges = item.maxCharges = rules.hellfire() ? 18 : 40;
}

// Each generator here calls this first, so that nothing of the previous item or its stop flags
// carries over. It leaves the random generator alone; those that draw must seed it themselves.
void Maker::start()
{
    item = Item{};
    rollCount = 0;
    stopped = false;
    outsideTables = false;
}

// Turns the current item into unique number uid, which must already be a valid index, as nothing
// is checked here. The powers go on in table order.
void Maker::applyUnique(int uid)
{
    const Unique& u = tables.uniques[static_cast<size_t>(uid)];
    for (int k = 0; k < u.powerCount; ++k)
        applyPower(u.powers[static_cast<size_t>(k)], nullptr);
    if (rules.port() && u.cursor >= 0)
        item.cursor = u.cursor;
    item.identifiedName.assign(u.name);
    item.identifiedValue = u.value;
    // For these items the seed holds the unique's number, which is where dungeon() looks for it
    // when the item is made again.
    if (item.miscId == misc_id::Unique)
        item.seed = static_cast<std::uint32_t>(uid);
    item.uniqueId = uid;
    item.quality = 2;
    item.createInfo |= create_flag::Unique;
}

// Returns the unique's index or -1 for none. The first roll comes before the port's early return,
// so both paths have used up the same draw. A roll equal to uper still passes: with 15, a 15 goes
// on and a 16 ends it.
int Maker::chooseUnique(int bonusLevel, int uper, bool recreate)
{
    const int roll = rng.random(100);
    // Rebuilding a packed item, the port makes a unique only when the packed
    // item says it is one.
    if (rules.port() && !recreate && !asDropped)
        return -1;
    if (roll > uper)
        return -1;
    const int uniqueBase = tables.bases[static_cast<size_t>(item.baseIndex)].uniqueBase;
    // The key must hold every argument the list is built from, or a list made for another base
    // type or level would be reused.
    const CandidateList& list = cached(m_uniques, {uniqueBase, bonusLevel, 0, 0, 0, 0},
                                       [&] { return uniqueCandidates(tables, uniqueBase, bonusLevel); });
    if (list.count == 0)
        return -1;
    // Drawn to choose among them, but the games take the last one anyway;
    // the port counts back from it by the offset it keeps with the item.
    rng.random(10);
    // With three entries, offset 0 takes the third and offset 1 the second; offset 3 reaches past
    // the front and gives no unique.
    const int fromLast = rules.port() ? uniqueOffset : 0;
    if (fromLast >= list.count)
        return -1;
    return list.at[static_cast<size_t>(list.count - 1 - fromLast)];
}

// For a maximum of 40, a draw of 0 to 19 gives 11 to 30. Durability 0 and 255 are kept, and then
// no draw is made.
void Maker::durabilityRoll()
{
    if (item.durability != 0 && item.durability != Indestructible)
        item.durability = rng.random(item.maxDurability / 2) + item.maxDurability / 4 + 1;
}

// Makes a drop from its seed. The order and number of draws are part of the result, so moving one
// changes everything drawn after it. False means a watcher stopped the work or the seed names no
// usable unique.
bool Maker::dungeon(int base, std::uint32_t seed, std::uint16_t createInfo)
{
    namespace cf = create_flag;
    const int level = createInfo & cf::Level;
    const int uper = (createInfo & cf::Uper15) ? 15 : (createInfo & cf::Uper1) ? 1 : 0;
    const bool onlyGood = createInfo & cf::OnlyGood;
    const bool recreate = createInfo & cf::Unique;
    start();
    item.seed = seed;
    rng.seed(seed);
    attributes(base, level / 2);
    // The unique flag is left out on purpose: applyUnique sets it again if the item does turn out
    // unique.
    item.createInfo = static_cast<std::uint16_t>(level | (createInfo & cf::Pregen) | (onlyGood ? cf::OnlyGood : 0)
                                                 | (uper == 15 ? cf::Uper15 : uper == 1 ? cf::Uper1 : 0));
    if (item.miscId == misc_id::Unique) {
        // Quest items keep their unique's number as the seed.
        if (item.location != Unequippable) {
            const bool known = seed < tables.uniques.size();
            if (rules.port()) {
                if (!known || tables.uniques[seed].uniqueBase != tables.bases[static_cast<size_t>(base)].uniqueBase)
                    return false;
            } else if (!known) {
                outsideTables = true;
                return false;
            }
            // The assignment sets stopped and the negation makes the returned value false, in one
            // expression.
            if (watcher && !watcher->unique(static_cast<int>(seed)))
                return !(stopped = true);
            applyUnique(static_cast<int>(seed));
        }
    } else {
        int bonusLevel = -1;
        // The second draw happens only when the first fails, so this takes one draw or two.
        if (rng.random(100) <= 10 || rng.random(100) <= level)
            bonusLevel = level;
        if (bonusLevel == -1
            && (item.miscId == misc_id::Staff || item.miscId == misc_id::Ring || item.miscId == misc_id::Amulet))
            bonusLevel = level;
        if (onlyGood)
            bonusLevel = level;
        // Comes last because it overrides the levels set above: at level 30 the bonus level
        // becomes 34.
        if (uper == 15)
            bonusLevel = level + 4;
        if (bonusLevel != -1) {
            const int uid = chooseUnique(bonusLevel, uper, recreate);
            if (watcher && !watcher->unique(uid))
                return !(stopped = true);
            if (uid == -1)
                bonus(bonusLevel / 2, bonusLevel, onlyGood, true);
            else
                applyUnique(uid);
            if (stopped)
                return false;
        } else if (watcher && !watcher->unique(-1)) {
            return !(stopped = true);
        }
    }
    if (item.quality != 2)
        durabilityRoll();
    return true;
}

void Maker::useful(std::uint32_t seed, int level)
{
    start();
    item.seed = seed;
    rng.seed(seed);
    int base = HealIndex;
    if (rules.hellfire()) {
        // Above level 1 the seven results give two each of portal, healing and mana and one of
        // oil; at level 1 the portal's two go one each to healing and mana.
        switch (rng.random(7)) {
        case 0: base = level > 1 ? PortalIndex : HealIndex; break;
        case 1:
        case 2: base = HealIndex; break;
        case 3: base = level > 1 ? PortalIndex : ManaIndex; break;
        case 4:
        case 5: base = ManaIndex; break;
        case 6: base = HellfireBlacksmithOilIndex; break;
        default: outsideTables = true; break; // the one negative draw
        }
    } else {
        base = rng.random(2) != 0 ? HealIndex : ManaIndex;
        // The level is tested first, so at level 1 the second draw is not made at all.
        if (level > 1 && rng.random(3) == 0)
            base = PortalIndex;
    }
    attributes(base, level);
    item.createInfo = static_cast<std::uint16_t>(level | create_flag::Useful);
}

bool Maker::town(int base, std::uint32_t seed, std::uint16_t createInfo)
{
    using namespace create_flag;
    const int level = createInfo & Level;
    start();
    rng.seed(seed);
    // The lowest store bit decides.
    std::uint16_t store = Smith;
    // The caller must pass a createInfo with a bit set at Smith or above: the shift runs on until
    // one matches.
    while (!(createInfo & store))
        store = static_cast<std::uint16_t>(store << 1);
    // Draws a base from the store's list, building the list only if it is not cached. It returns
    // -1 for an empty list, which also sets outsideTables, or when watchBase refuses the base; the
    // callers end with false on either.
    auto fromList = [&](Store s, int minLevel, int maxLevel) {
        const CandidateList& list = cached(m_store, {static_cast<int>(s), minLevel, maxLevel, 0, 0, 0},
                                           [&] { return storeBases(tables, rules, s, minLevel, maxLevel); });
        if (list.count == 0) {
            outsideTables = true;
            return -1;
        }
        int k = rng.random(list.count);
        if (k < 0) {
            // The port's newer draw clamps here; the originals read before the list.
            outsideTables = !rules.port();
            k = 0;
        }
        const int chosen = list.at[static_cast<size_t>(k)];
        return watchBase(chosen) ? chosen : -1;
    };
    int chosen = -1;
    switch (store) {
    case Smith:
        chosen = fromList(Store::Smith, 0, level);
        if (chosen < 0)
            return false;
        attributes(chosen, level);
        break;
    case SmithPremium:
        // At level 30 the bases come from levels 7 to 30 and the bonus below from 15 to 30.
        chosen = fromList(Store::Premium, level / 4, level);
        if (chosen < 0)
            return false;
        attributes(chosen, level);
        bonus(level / 2, level, true, !rules.hellfire());
        break;
    case Boy:
        chosen = fromList(Store::Wirt, 0, level);
        if (chosen < 0)
            return false;
        attributes(chosen, level);
        bonus(level, 2 * level, true, true);
        break;
    case Witch:
        // These bases are taken as given instead of drawn from the list, so the draws start
        // directly with attributes.
        if (base == ManaIndex || base == FullManaIndex || base == PortalIndex) {
            if (!watchBase(base))
                return false;
            attributes(base, level);
        } else if (rules.hellfire() && base >= FirstPinnedBook && base <= LastPinnedBook) {
            if (!watchBase(base))
                return false;
            // The result is dropped; the call is there for its place in the sequence, ahead of the
            // draws in attributes.
            rng.random(1);
            attributes(base, level);
        } else {
            chosen = fromList(Store::Adria, 0, level);
            if (chosen < 0)
                return false;
            attributes(chosen, level);
            // The roll stands first so that a staff uses it up too; swapping the two tests would
            // shift the draws in bonus.
            if (rng.random(100) <= 5 || item.miscId == misc_id::Staff)
                bonus(level, 2 * level, true, true);
        }
        break;
    default: // Healer
        if (base == HealIndex || base == FullHealIndex || base == ResurrectIndex) {
            if (!watchBase(base))
                return false;
            attributes(base, level);
        } else {
            chosen = fromList(Store::Pepin, 0, level);
            if (chosen < 0)
                return false;
            attributes(chosen, level);
        }
        break;
    }
    if (stopped)
        return false;
    item.seed = seed;
    // Keeps just the level and the store bit that decided; other bits of the incoming createInfo
    // are dropped.
    item.createInfo = static_cast<std::uint16_t>(level | store);
    item.identified = 1;
    return true;
}

} // namespace vandrel::generate
