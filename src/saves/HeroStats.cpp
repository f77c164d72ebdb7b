#include "saves/HeroStats.h"

#include "bytes/ByteView.h"

#include <algorithm>

namespace vandrel::saves {

namespace {
constexpr std::size_t IdentifiedAt = 56;
constexpr std::size_t QualityAt = 60;
constexpr std::size_t StrengthBonusAt = 256, MagicBonusAt = 260, DexterityBonusAt = 264;
constexpr std::size_t StrengthNeededAt = 352, MagicNeededAt = 353, DexterityNeededAt = 354;

bool holdsItem(const QByteArray& record) { return bytes::ByteView(record).i32(8).value_or(-1) != -1; }

Stats bonusOf(const QByteArray& record)
{
    const bytes::ByteView r(record);
    return {r.i32(StrengthBonusAt).value_or(0), r.i32(MagicBonusAt).value_or(0), r.i32(DexterityBonusAt).value_or(0)};
}

void add(Stats& to, const Stats& bonus, int sign)
{
    to.strength += sign * bonus.strength;
    to.magic += sign * bonus.magic;
    to.dexterity += sign * bonus.dexterity;
}

} // namespace

bool meetsRequirements(QByteArrayView record, const Stats& stats)
{
    const bytes::ByteView r(record);
    const auto strength = r.u8(StrengthNeededAt), magic = r.u8(MagicNeededAt), dexterity = r.u8(DexterityNeededAt);
    if (!strength || !magic || !dexterity)
        return true;
    return stats.strength >= std::int8_t(*strength) && stats.magic >= *magic && stats.dexterity >= std::int8_t(*dexterity);
}

Worn wear(const Stats& base, const std::array<QByteArray, saves::BodySlots>& body)
{
    // First every worn item counts, by the bonuses it shows: an item not
    // identified hides its bonuses from this reckoning.
    Worn worn;
    Stats added;
    auto identified = [](const QByteArray& r) { return bytes::ByteView(r).i32(IdentifiedAt).value_or(0) != 0; };
    for (std::size_t s = 0; s < body.size(); ++s) {
        worn.usable[s] = holdsItem(body[s]);
        if (worn.usable[s] && identified(body[s]))
            add(added, bonusOf(body[s]), 1);
    }
    // Then the items whose requirements are not met are given up, with
    // their bonuses, until the rest all stand.
    for (bool changed = true; changed;) {
        changed = false;
        Stats now = base;
        add(now, added, 1);
        for (std::size_t s = 0; s < body.size(); ++s) {
            if (!worn.usable[s] || meetsRequirements(body[s], now))
                continue;
            worn.usable[s] = false;
            changed = true;
            if (identified(body[s]))
                add(added, bonusOf(body[s]), -1);
        }
    }
    // The stats the hero has: the bonuses of the items that count, those of
    // a normal item even unidentified, none below 0.
    worn.stats = base;
    for (std::size_t s = 0; s < body.size(); ++s) {
        const bool normal = bytes::ByteView(body[s]).u8(QualityAt).value_or(0) == 0;
        if (worn.usable[s] && (normal || identified(body[s])))
            add(worn.stats, bonusOf(body[s]), 1);
    }
    worn.stats = {std::max(0, worn.stats.strength), std::max(0, worn.stats.magic), std::max(0, worn.stats.dexterity)};
    return worn;
}

} // namespace vandrel::saves
