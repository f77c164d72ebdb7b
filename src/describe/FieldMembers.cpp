#include "describe/FieldMembers.h"

#include "text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vandrel::describe {

namespace {

// The whole number a value rounds to, held to the 32-bit range.
std::int64_t whole(double v)
{
    if (std::isnan(v))
        return 0;
    v = text::roundHalfEven(v);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::int64_t>(std::clamp(v, lo, hi));
}

std::int64_t valueOf(const QString& text, double scale = 1)
{
    return whole(text::valueOf(text) * scale);
}

// Four bytes as the game's signed member reads them.
std::int32_t int32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// One byte, read signed (the game's char members) or unsigned.
std::int8_t signedByte(std::int64_t v)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}
std::uint8_t unsignedByte(std::int64_t v)
{
    return static_cast<std::uint8_t>(v);
}

std::int32_t int32Of(const TextField& t)
{
    return int32(valueOf(t.text()));
}

} // namespace

ItemMembers membersFromFields(const Fields& f)
{
    ItemMembers m;
    // List indices that are the members themselves.
    m._itype = f.ItemTypeList.index();
    m._iMagical = signedByte(f.TextColor.index());
    m._iLoc = signedByte(f.ItemPlacement.index());
    m._iClass = signedByte(f.ItemCodeList.index());
    m._iCurs = f.Graphic.index();
    m._iSpell = f.SpellName.index();

    m._iIdentified = f.Identified.value();
    m._iStatFlag = f.Usable.value();
    m._iName = f.UIDName.text();
    m._iIName = f.IDName.text();

    m._ivalue = int32Of(f.UnIDGold);
    m._iIvalue = int32Of(f.IDGold);
    m._iMinDam = int32Of(f.MinDamage);
    m._iMaxDam = int32Of(f.MaxDamage);
    m._iAC = int32Of(f.ArmorClass);
    for (size_t bit = 0; bit < f.flags().size(); ++bit)
        if (f.flags()[bit]->value() == 1)
            m._iFlags |= 1u << bit;
    m._iMiscId = unsignedByte(valueOf(f.MagicType.text()));
    m._iCharges = int32Of(f.CurrentCharges);
    m._iMaxCharges = int32Of(f.MaxCharges);
    m._iDurability = int32Of(f.CurrentDur);
    m._iMaxDur = int32Of(f.MaxDur);
    m._iPLDam = int32Of(f.PlusDamage);
    m._iPLToHit = int32Of(f.ChanceToHit);
    m._iPLAC = int32Of(f.ArmorClassBonus);
    m._iPLStr = int32Of(f.StrenghtBonus);
    m._iPLMag = int32Of(f.MagicBonus);
    m._iPLDex = int32Of(f.DexterityBonus);
    m._iPLVit = int32Of(f.VitalityBonus);
    m._iPLFR = int32Of(f.ResistFire);
    m._iPLLR = int32Of(f.ResistLightning);
    m._iPLMR = int32Of(f.ResistMagic);
    // The window shows mana and life in whole points, the game keeps 1/64
    // points, and the light radius the other way round.
    m._iPLMana = int32(valueOf(f.ManaBonus.text(), 64));
    m._iPLHP = int32(valueOf(f.HitPointBonus.text(), 64));
    m._iPLDamMod = int32Of(f.ExtraDamage);
    m._iPLGetHit = int32Of(f.RecDamage);
    m._iPLLight = int32(valueOf(f.LightRad.text(), 0.1));
    m._iSplLvlAdd = signedByte(valueOf(f.SpellBonus.text()));
    // The unique's code is saved from its list, as the file writer does.
    m._iUid = unsignedByte(valueOf(f.ShowStUnList.index() >= 0 ? f.ShowStUnList.text() : f.ShowStatsUnique.text()));
    m._iFMinDam = int32Of(f.MinFireDamage);
    m._iFMaxDam = int32Of(f.MaxFireDamage);
    m._iLMinDam = int32Of(f.MinLightningDamage);
    m._iLMaxDam = int32Of(f.MaxLightningDamage);
    m._iPrePower = signedByte(valueOf(f.Prefix.text()));
    m._iSufPower = signedByte(valueOf(f.Suffix.text()));
    m._iMinStr = signedByte(valueOf(f.StrenghtRequired.text()));
    m._iMinMag = unsignedByte(valueOf(f.MagicRequired.text()));
    m._iMinDex = signedByte(valueOf(f.DexterityRequired.text()));
    m.IDidx = int32(valueOf(f.ItemClassList.index() >= 0 ? f.ItemClassList.text() : f.ItemClass.text()));
    m._iPLEnAc = int32Of(f.TargetAC);
    m._iDamAcFlags = 0;
    for (size_t bit = 0; bit < f.hellfireBits().size(); ++bit)
        if (f.hellfireBits()[bit]->value() == 1)
            m._iDamAcFlags |= 1u << bit;
    return m;
}

} // namespace vandrel::describe
