#pragma once

#include "generate/Item.h"

#include <cstdint>
#include <type_traits>

namespace vandrel::generate {

// How generation decides a field of the record, for telling a genuine item
// from an edited one.
enum class Decided {
    Exactly,       // the game makes exactly this value
    UpToMaximum,   // any value from 0 up to the field after it (durability, charges)
    Input,         // comes from the packed item, not from generation (seed)
    IfUnique,      // decided for uniques, stale for other items (unique id)
    Flags,         // a bit set, compared bit by bit
    NotDecided,    // runtime state, stale or the identified flag
};

// One number of the record: where it is, its width and sign, the member it
// fills, and the editor's field and the label the window shows for it.
struct RecordField {
    int offset;
    int width;
    bool isSigned;
    std::int64_t (*get)(const Item&);
    void (*put)(Item&, std::int64_t);
    Decided decided;
    const char* field; // the editor's field
    const char* label; // as the window shows it
    int unit = 1;      // the window shows value / unit (1/64 of mana and life) ...
    int scale = 1;     // ... or value * scale (tenths of the light radius)
};

namespace detail {
template <auto Member>
std::int64_t getMember(const Item& item)
{
    return static_cast<std::int64_t>(item.*Member);
}
template <auto Member>
void putMember(Item& item, std::int64_t value)
{
    using T = std::remove_cvref_t<decltype(item.*Member)>;
    item.*Member = static_cast<T>(value);
}
template <auto Member>
constexpr RecordField number(int offset, int width, bool isSigned, Decided decided, const char* field,
                             const char* label, int unit = 1, int scale = 1)
{
    return {offset, width, isSigned, &getMember<Member>, &putMember<Member>, decided, field, label, unit, scale};
}
} // namespace detail

// The record's numbers in record order (the two names are text and kept apart).
inline const RecordField RecordNumbers[] = {
    detail::number<&Item::seed>(0, 4, false, Decided::Input, "Key1", "Seed"),
    detail::number<&Item::createInfo>(4, 2, false, Decided::Exactly, "Key5", "Creation Info (Key5, Key6)"),
    detail::number<&Item::type>(8, 4, true, Decided::Exactly, "ItemTypeList", "Item Type"),
    detail::number<&Item::identified>(56, 4, true, Decided::NotDecided, "Identified", "Identified"),
    detail::number<&Item::quality>(60, 1, true, Decided::Exactly, "TextColor", "Text Color"),
    detail::number<&Item::location>(189, 1, true, Decided::Exactly, "ItemPlacement", "Placment"),
    detail::number<&Item::itemClass>(190, 1, true, Decided::Exactly, "ItemCodeList", "Item Code"),
    detail::number<&Item::cursor>(192, 4, true, Decided::Exactly, "Graphic", "Graphic"),
    detail::number<&Item::value>(196, 4, true, Decided::Exactly, "UnIDGold", "Unidentified Gold"),
    detail::number<&Item::identifiedValue>(200, 4, true, Decided::Exactly, "IDGold", "Identified Gold"),
    detail::number<&Item::minDamage>(204, 4, true, Decided::Exactly, "MinDamage", "Min Damage"),
    detail::number<&Item::maxDamage>(208, 4, true, Decided::Exactly, "MaxDamage", "Max Damage"),
    detail::number<&Item::armorClass>(212, 4, true, Decided::Exactly, "ArmorClass", "Armor Class"),
    detail::number<&Item::flags>(216, 4, false, Decided::Flags, "", ""),
    detail::number<&Item::miscId>(220, 4, true, Decided::Exactly, "MagicType", "Magic Type"),
    detail::number<&Item::spell>(224, 4, true, Decided::Exactly, "SpellName", "Spell Name"),
    detail::number<&Item::charges>(228, 4, true, Decided::UpToMaximum, "CurrentCharges", "Current Charges"),
    detail::number<&Item::maxCharges>(232, 4, true, Decided::Exactly, "MaxCharges", "Max Charges"),
    detail::number<&Item::durability>(236, 4, true, Decided::UpToMaximum, "CurrentDur", "Current Dur"),
    detail::number<&Item::maxDurability>(240, 4, true, Decided::Exactly, "MaxDur", "Max Dur"),
    detail::number<&Item::damagePercent>(244, 4, true, Decided::Exactly, "PlusDamage", "Extra Damage %"),
    detail::number<&Item::toHit>(248, 4, true, Decided::Exactly, "ChanceToHit", "Chance To Hit %"),
    detail::number<&Item::armorPercent>(252, 4, true, Decided::Exactly, "ArmorClassBonus", "Armor Class %"),
    detail::number<&Item::strength>(256, 4, true, Decided::Exactly, "StrenghtBonus", "Strenght"),
    detail::number<&Item::magic>(260, 4, true, Decided::Exactly, "MagicBonus", "Magic"),
    detail::number<&Item::dexterity>(264, 4, true, Decided::Exactly, "DexterityBonus", "Dexterity"),
    detail::number<&Item::vitality>(268, 4, true, Decided::Exactly, "VitalityBonus", "Vitality"),
    detail::number<&Item::fireResist>(272, 4, true, Decided::Exactly, "ResistFire", "Resist Fire %"),
    detail::number<&Item::lightningResist>(276, 4, true, Decided::Exactly, "ResistLightning", "Resist Lightning %"),
    detail::number<&Item::magicResist>(280, 4, true, Decided::Exactly, "ResistMagic", "Resist Magic %"),
    detail::number<&Item::mana>(284, 4, true, Decided::Exactly, "ManaBonus", "Mana", 64),
    detail::number<&Item::life>(288, 4, true, Decided::Exactly, "HitPointBonus", "Hit Points", 64),
    detail::number<&Item::damageBonus>(292, 4, true, Decided::Exactly, "ExtraDamage", "Extra Damage"),
    detail::number<&Item::damageTaken>(296, 4, true, Decided::Exactly, "RecDamage", "Damage To You"),
    detail::number<&Item::lightRadius>(300, 4, true, Decided::Exactly, "LightRad", "Light Radius %", 1, 10),
    detail::number<&Item::spellLevels>(304, 1, true, Decided::Exactly, "SpellBonus", "Spell Level"),
    detail::number<&Item::uniqueId>(308, 4, true, Decided::IfUnique, "ShowStatsUnique", "Unique"),
    detail::number<&Item::fireMin>(312, 4, true, Decided::Exactly, "MinFireDamage", "Min Fire Damage"),
    detail::number<&Item::fireMax>(316, 4, true, Decided::Exactly, "MaxFireDamage", "Max Fire Damage"),
    detail::number<&Item::lightningMin>(320, 4, true, Decided::Exactly, "MinLightningDamage", "Min Lightning Damage"),
    detail::number<&Item::lightningMax>(324, 4, true, Decided::Exactly, "MaxLightningDamage", "Max Lightning Damage"),
    detail::number<&Item::enemyArmor>(328, 4, true, Decided::Exactly, "TargetAC", "Target AC -"),
    detail::number<&Item::prefixPower>(332, 1, true, Decided::Exactly, "Prefix", "Prefix"),
    detail::number<&Item::suffixPower>(333, 1, true, Decided::Exactly, "Suffix", "Suffix"),
    detail::number<&Item::valueAdd1>(336, 4, true, Decided::Exactly, "Key19", "Key19"),
    detail::number<&Item::valueMultiplier1>(340, 4, true, Decided::Exactly, "NameType1", "Multiplier1"),
    detail::number<&Item::valueAdd2>(344, 4, true, Decided::Exactly, "Key20", "Key20"),
    detail::number<&Item::valueMultiplier2>(348, 4, true, Decided::Exactly, "NameType2", "Multiplier2"),
    detail::number<&Item::minStrength>(352, 1, true, Decided::Exactly, "StrenghtRequired", "Req Strenght"),
    detail::number<&Item::minMagic>(353, 1, false, Decided::Exactly, "MagicRequired", "Req Magic"),
    detail::number<&Item::minDexterity>(354, 1, true, Decided::Exactly, "DexterityRequired", "Req Dexterity"),
    detail::number<&Item::baseIndex>(360, 4, true, Decided::Exactly, "ItemClass", "Item Class"),
    detail::number<&Item::portFlags>(364, 4, false, Decided::NotDecided, "", ""),
    detail::number<&Item::hellfireFlags>(368, 4, false, Decided::Flags, "", ""),
};

inline constexpr int UnidentifiedNameOffset = 61;
inline constexpr int IdentifiedNameOffset = 125;
inline constexpr int HellfireFlagsOffset = 368;

} // namespace vandrel::generate
