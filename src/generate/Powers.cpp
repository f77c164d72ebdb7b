// What each power does to the record, as the games' item power routine does
// it: one roll for every power, a few more for the to-hit-and-damage ones,
// then the price bookkeeping of affixes.
#include "generate/Maker.h"

#include <algorithm>

namespace vandrel::generate {

namespace {

// The powers by the games' numbers.
enum : int {
    // Numbers skipped here reach applyPower's default case. Devastation to ArmorVsUndead must stay
    // consecutive, because Bits there is indexed by the distance from Devastation.
    ToHit = 0, ToHitCurse, DamagePercent, DamagePercentCurse, ToHitDamage, ToHitDamageCurse, ArmorPercent,
    ArmorPercentCurse, FireResist, LightningResist, MagicResist, AllResist,
    SpellLevels = 14, Charges, FireDamage, LightningDamage,
    Strength = 19, StrengthCurse, Magic, MagicCurse, Dexterity, DexterityCurse, Vitality, VitalityCurse, Attributes,
    AttributesCurse, DamageTakenCurse, DamageTaken, Life, LifeCurse, Mana, ManaCurse, Durability, DurabilityCurse,
    Indestructible, Light, LightCurse,
    MultipleArrows = 41, FireArrows, LightningArrows, Graphic, Thorns, NoMana, NoHealPlayer,
    Fireball = 50, AbsorbHalfTrap = 52, Knockback, NoHealMonster, StealMana, StealLife, EnemyArmor, FastAttack,
    FastRecover, FastBlock, DamageBonus, RandomArrowSpeed, SetDamage, SetDurability, NoMinStrength, SpellCharges,
    FastSwing, OneHand, TripleDamageDemons, AllResistZero,
    DrainLife = 72, RandomStealLife, Infravision, SetArmor, ArmorToLife, ManaToArmor, FireResistByLevel, ArmorCurse,
    FireResistCurse, LightningResistCurse, MagicResistCurse, AllResistCurse, Devastation, Decay, Peril, Jesters,
    Crystalline, Doppelganger, ArmorVsDemons, ArmorVsUndead, ManaToLife, LifeToMana,
};

// _iFlags bits.
namespace flag {
inline constexpr std::uint32_t Infravision = 0x1, RandomStealLife = 0x2, RandomArrowSpeed = 0x4, FireArrows = 0x8,
                               FireDamage = 0x10, LightningDamage = 0x20, DrainLife = 0x40, NoHealPlayer = 0x100,
                               MultipleArrows = 0x200, Knockback = 0x800, NoHealMonster = 0x1000,
                               StealMana3 = 0x2000, StealMana5 = 0x4000, StealLife3 = 0x8000, StealLife5 = 0x10000,
                               QuickAttack = 0x20000, FastAttack = 0x40000, FasterAttack = 0x80000,
                               FastestAttack = 0x100000, FastRecover = 0x200000, FasterRecover = 0x400000,
                               FastestRecover = 0x800000, FastBlock = 0x1000000, LightningArrows = 0x2000000,
                               Thorns = 0x4000000, NoMana = 0x8000000, AbsorbHalfTrap = 0x10000000,
                               TripleDamageDemons = 0x40000000, AllResistZero = 0x80000000;
}

// The price of an affix's roll: its gold range scaled by where the roll
// landed in its own range.
int priceOf(int r, const Affix& a)
{
    // A fixed roll or a fixed price has nothing to scale, and equal bounds would divide by zero
    // below.
    if (a.param1 == a.param2 || a.minGold == a.maxGold)
        return a.minGold;
    // The position is cut to a whole percent before it is applied. Bounds 1 to 4 and gold 100 to
    // 1000 with a roll of 2 give 33 percent, so 100 + 297 = 397.
    return a.minGold + (a.maxGold - a.minGold) * (100 * (r - a.param1) / (a.param2 - a.param1)) / 100;
}

} // namespace

// Makes one more draw when param1 is exactly one of the listed bounds: 51 rolls 11 to 15. Another
// value makes no draw and returns 0, so the table also decides how far the random sequence moves.
int Maker::toHitOfBand(int param1)
{
    // The to-hit part of the to-hit-and-damage prefixes, by the prefix's
    // lower damage bound.
    struct Band {
        int param1, low, high;
    };
    static constexpr Band Bands[] = {{20, 1, 5},     {36, 6, 10},   {51, 11, 15},   {66, 16, 20},  {81, 21, 30},
                                     {96, 31, 40},   {111, 41, 50}, {126, 51, 75},  {151, 76, 100}};
    for (const Band& b : Bands)
        if (b.param1 == param1)
            return rng.roll(b.low, b.high);
    return 0;
}

// priced is the affix whose gold range and multiplier go into the value fields, or null for a
// unique's power. Several powers assign or scale instead of adding, so the order in which they are
// applied to an item can change the result.
void Maker::applyPower(const Power& p, const Affix* priced)
{
    const bool hellfire = rules.hellfire();
    const bool port = rules.port();
    // True for the original Diablo alone. The port in Diablo mode is not covered, so it takes the
    // branches that Hellfire takes wherever just this flag is tested.
    const bool original109 = !hellfire && !port;
    Item& it = item;
    // Drawn before the power is looked at, since powers that use param1 directly, or do nothing
    // under these rules, must still move the random sequence by one roll.
    int r = rng.roll(p.param1, p.param2);
    auto durabilityCurse = [&](int amount) {
        // Whole numbers cut the loss: a maximum of 45 cursed by 30 loses 13 and leaves 32. The
        // floor of 1 keeps a curse of 100 percent or more from leaving 0 or less, and the current
        // durability is set to the new maximum.
        it.maxDurability -= amount * it.maxDurability / 100;
        it.maxDurability = std::max(it.maxDurability, 1);
        it.durability = it.maxDurability;
    };
    auto toHitAndDamage = [&] {
        // Replaces the first roll, so the price and the recorded roll follow this one. A power
        // that comes here has thus drawn the damage twice before its to-hit draw.
        r = rng.roll(p.param1, p.param2);
        it.damagePercent += r;
        it.toHit += toHitOfBand(p.param1);
    };
    switch (p.power) {
    case ToHit: it.toHit += r; break;
    case ToHitCurse: it.toHit -= r; break;
    case DamagePercent: it.damagePercent += r; break;
    case DamagePercentCurse: it.damagePercent -= r; break;
    case ToHitDamage: toHitAndDamage(); break;
    case ToHitDamageCurse:
        // Keeps the first roll, unlike the positive form; the to-hit loss is drawn just for lower
        // bounds 25 and 50.
        it.damagePercent -= r;
        if (p.param1 == 25)
            it.toHit -= rng.roll(1, 5);
        else if (p.param1 == 50)
            it.toHit -= rng.roll(6, 10);
        break;
    case ArmorPercent: it.armorPercent += r; break;
    case ArmorPercentCurse: it.armorPercent -= r; break;
    case FireResist: it.fireResist += r; break;
    case LightningResist: it.lightningResist += r; break;
    case MagicResist: it.magicResist += r; break;
    case AllResist:
        // The sums stop at 0, so a resistance of -10 raised by 5 ends at 0 and not at -5; the
        // single resistances above have no such floor.
        it.fireResist = std::max(it.fireResist + r, 0);
        it.lightningResist = std::max(it.lightningResist + r, 0);
        it.magicResist = std::max(it.magicResist + r, 0);
        break;
    case SpellLevels: it.spellLevels = r; break;
    case Charges:
        // Multiplies by param1, not by the roll, so the charges must be set before this power
        // runs: 12 charges with param1 3 become 36.
        it.charges *= p.param1;
        it.maxCharges = it.charges;
        break;
    case FireDamage:
        it.flags |= flag::FireDamage;
        // Outside original Diablo the two elements exclude each other and the later power wins. In
        // original Diablo both flags and both ranges can stand together.
        if (!original109) {
            it.flags &= ~flag::LightningDamage;
            it.lightningMin = it.lightningMax = 0;
        }
        it.fireMin = p.param1;
        it.fireMax = p.param2;
        break;
    case LightningDamage:
        it.flags |= flag::LightningDamage;
        if (!original109) {
            it.flags &= ~flag::FireDamage;
            it.fireMin = it.fireMax = 0;
        }
        it.lightningMin = p.param1;
        it.lightningMax = p.param2;
        break;
    case Strength: it.strength += r; break;
    case StrengthCurse: it.strength -= r; break;
    case Magic: it.magic += r; break;
    case MagicCurse: it.magic -= r; break;
    case Dexterity: it.dexterity += r; break;
    case DexterityCurse: it.dexterity -= r; break;
    case Vitality: it.vitality += r; break;
    case VitalityCurse: it.vitality -= r; break;
    case Attributes:
        it.strength += r;
        it.magic += r;
        it.dexterity += r;
        it.vitality += r;
        break;
    case AttributesCurse:
        it.strength -= r;
        it.magic -= r;
        it.dexterity -= r;
        it.vitality -= r;
        break;
    case DamageTakenCurse: it.damageTaken += r; break;
    case DamageTaken: it.damageTaken -= r; break;
    case Life: it.life += r << 6; break;
    case LifeCurse: it.life -= r << 6; break;
    case Mana: it.mana += r << 6; break;
    case ManaCurse: it.mana -= r << 6; break;
    case Durability: {
        // Both get the same amount, taken from the old maximum: 30 raised by 50 percent adds 15,
        // and the current value keeps its distance from the maximum.
        const int more = r * it.maxDurability / 100;
        it.maxDurability += more;
        it.durability += more;
        break;
    }
    case DurabilityCurse: durabilityCurse(r); break;
    case Indestructible: it.durability = it.maxDurability = 255; break;
    case Light: it.lightRadius += p.param1; break;
    case LightCurse: it.lightRadius -= p.param1; break;
    case MultipleArrows:
        if (!original109)
            it.flags |= flag::MultipleArrows;
        break;
    case FireArrows:
        it.flags |= flag::FireArrows;
        if (!original109) {
            it.flags &= ~flag::LightningArrows;
            it.lightningMin = it.lightningMax = 0;
        }
        if (port)
            it.flags |= flag::FireDamage;
        it.fireMin = p.param1;
        it.fireMax = p.param2;
        break;
    case LightningArrows:
        it.flags |= flag::LightningArrows;
        if (!original109) {
            it.flags &= ~flag::FireArrows;
            it.fireMin = it.fireMax = 0;
        }
        if (port)
            it.flags |= flag::LightningDamage;
        it.lightningMin = p.param1;
        it.lightningMax = p.param2;
        break;
    case Graphic: it.cursor = p.param1; break;
    case Thorns: it.flags |= flag::Thorns; break;
    case NoMana: it.flags |= flag::NoMana; break;
    case NoHealPlayer:
        if (!port)
            it.flags |= flag::NoHealPlayer;
        break;
    case Fireball:
        if (!original109) {
            // Both arrow flags together, with lightning damage 0 to 0, tell this power from plain
            // fire or lightning arrows, where one of the flags is cleared.
            it.flags |= flag::LightningArrows | flag::FireArrows;
            it.fireMin = p.param1;
            it.fireMax = p.param2;
            it.lightningMin = it.lightningMax = 0;
        }
        break;
    case AbsorbHalfTrap: it.flags |= flag::AbsorbHalfTrap; break;
    case Knockback: it.flags |= flag::Knockback; break;
    case NoHealMonster:
        if (!port)
            it.flags |= flag::NoHealMonster;
        break;
    case StealMana:
        it.flags |= p.param1 == 3 ? flag::StealMana3 : p.param1 == 5 ? flag::StealMana5 : 0;
        break;
    case StealLife:
        it.flags |= p.param1 == 3 ? flag::StealLife3 : p.param1 == 5 ? flag::StealLife5 : 0;
        break;
    case EnemyArmor:
        // Hellfire stores the suffix's level; Diablo (also the port's Diablo
        // mode, whose tables give the same ranges) adds the roll.
        if (hellfire)
            it.enemyArmor = p.param1;
        else
            it.enemyArmor += r;
        break;
    case FastAttack: {
        static constexpr std::uint32_t Speeds[] = {flag::QuickAttack, flag::FastAttack, flag::FasterAttack,
                                                   flag::FastestAttack};
        // param1 counts the speeds from 1, hence the shift by one: 2 gives FastAttack. Outside 1
        // to 4 no flag is set.
        if (p.param1 >= 1 && p.param1 <= 4)
            it.flags |= Speeds[p.param1 - 1];
        break;
    }
    case FastRecover: {
        static constexpr std::uint32_t Speeds[] = {flag::FastRecover, flag::FasterRecover, flag::FastestRecover};
        if (p.param1 >= 1 && p.param1 <= 3)
            it.flags |= Speeds[p.param1 - 1];
        break;
    }
    case FastBlock: it.flags |= flag::FastBlock; break;
    case DamageBonus: it.damageBonus += r; break;
    case RandomArrowSpeed: it.flags |= flag::RandomArrowSpeed; break;
    case SetDamage:
        it.minDamage = p.param1;
        it.maxDamage = p.param2;
        break;
    case SetDurability: it.durability = it.maxDurability = p.param1; break;
    case NoMinStrength: it.minStrength = 0; break;
    case SpellCharges:
        // Diablo 1.09 puts the spell's number into the charges (a known bug).
        it.spell = p.param1;
        it.charges = original109 ? p.param1 : p.param2;
        it.maxCharges = p.param2;
        break;
    case FastSwing:
        if (!port)
            it.flags |= flag::FasterAttack;
        break;
    case OneHand: it.location = 1; break;
    case TripleDamageDemons: it.flags |= flag::TripleDamageDemons; break;
    case AllResistZero: it.flags |= flag::AllResistZero; break;
    case DrainLife: it.flags |= flag::DrainLife; break;
    case RandomStealLife: it.flags |= flag::RandomStealLife; break;
    case Infravision:
        if (!port)
            it.flags |= flag::Infravision;
        break;
    case SetArmor: it.armorClass = r; break;
    case ArmorToLife:
        if (original109) {
            // Reads the hero's armour while worn; not known from a save.
            it.life = 0;
        } else {
            // The same two flags as Fireball; the lightning pair 1 and 0, in place of 0 and 0,
            // tells them apart.
            it.flags |= flag::LightningArrows | flag::FireArrows;
            it.fireMin = p.param1;
            it.fireMax = p.param2;
            it.lightningMin = 1;
            it.lightningMax = 0;
        }
        break;
    case ManaToArmor:
        if (original109) {
            // Shifting by 6 turns 1/64 units into whole points: 3200 is 50 mana and gives 5
            // armour. Without a hero it adds 0.
            it.armorClass += ((rules.hero ? rules.hero->maxBaseMana : 0) >> 6) / 10;
        } else {
            it.flags |= flag::FireDamage | flag::LightningDamage;
            it.fireMin = p.param1;
            it.fireMax = p.param2;
            it.lightningMin = 2;
            it.lightningMax = 0;
        }
        break;
    case FireResistByLevel:
        if (!port)
            it.fireResist = std::max(30 - (rules.hero ? rules.hero->level : 0), 0);
        break;
    case ArmorCurse: it.armorClass -= r; break;
    case FireResistCurse:
        if (!original109)
            it.fireResist -= r;
        break;
    case LightningResistCurse:
        if (!original109)
            it.lightningResist -= r;
        break;
    case MagicResistCurse:
        if (!original109)
            it.magicResist -= r;
        break;
    case AllResistCurse:
        // Narrower than the three single curses above, which the port applies too.
        if (hellfire && !port) {
            it.fireResist -= r;
            it.lightningResist -= r;
            it.magicResist -= r;
        }
        break;
    case Devastation:
    case Peril:
    case Jesters:
    case ArmorVsDemons:
    case ArmorVsUndead:
        if (!original109) {
            // Indexed from Devastation: Peril is 2 further on and gets 0x4. The zeros belong to
            // Decay, Crystalline and Doppelganger, which have their own cases.
            static constexpr std::uint32_t Bits[] = {0x1, 0, 0x4, 0x8, 0, 0, 0x20, 0x40};
            it.hellfireFlags |= Bits[p.power - Devastation];
        }
        break;
    case Decay:
        if (!original109) {
            it.hellfireFlags |= 0x2;
            it.damagePercent += r;
        }
        break;
    case Crystalline:
        if (!original109) {
            // A roll of 30 adds 140 + 60 = 200 percent damage and takes 30 percent of the maximum
            // durability.
            it.damagePercent += 140 + r * 2;
            durabilityCurse(r);
        }
        break;
    case Doppelganger:
        if (!original109) {
            it.hellfireFlags |= 0x10;
            toHitAndDamage();
        }
        break;
    case ManaToLife:
        if (!original109) {
            // Moves half the hero's base mana, cut to whole points before it goes back to 1/64: 51
            // points give 25, stored as 1600. Without a hero nothing moves.
            const int portion = (((rules.hero ? rules.hero->maxBaseMana : 0) >> 6) * 50 / 100) << 6;
            it.mana -= portion;
            it.life += portion;
        }
        break;
    case LifeToMana:
        if (!original109) {
            // The same with 40 percent of life: 72 points give 28, stored as 1792.
            const int portion = (((rules.hero ? rules.hero->maxBaseLife : 0) >> 6) * 40 / 100) << 6;
            it.life -= portion;
            it.mana += portion;
        }
        break;
    default: // powers with no effect still made their roll
        break;
    }
    // Comes after the switch so that a redrawn r is recorded. Powers beyond the eighth are applied
    // but not recorded.
    if (rollCount < static_cast<int>(rolls.size()))
        rolls[static_cast<size_t>(rollCount++)] = Roll{p.power, r, p.param1, p.param2};
    // Price bookkeeping.  The originals also do it for uniques, with a gold
    // range of nothing and a multiplier of one; the port leaves them at 0.
    if (!priced && port)
        return;
    const int price = priced ? priceOf(r, *priced) : 0;
    const int multiplier = priced ? priced->multiplier : 1;
    // The first slot counts as free while both its fields are 0. In the originals a unique's first
    // power puts 0 and 1 there, so the second power goes to the second slot and later ones
    // overwrite it.
    if (it.valueAdd1 != 0 || it.valueMultiplier1 != 0) {
        it.valueAdd2 = price;
        it.valueMultiplier2 = multiplier;
    } else {
        it.valueAdd1 = price;
        it.valueMultiplier1 = multiplier;
    }
}

} // namespace vandrel::generate
