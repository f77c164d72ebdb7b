#pragma once

#include "form/Fields.h"

#include <array>

namespace vandrel::itemfile {

// How the bytes of one stretch of the record move into and out of the fields.
enum class Codec {
    Zero,            // unused: written as 0, ignored on reading
    Byte,            // one byte as a decimal text
    ListClampFirst,  // list index; past the last entry: the first entry
    ListClampLast,   // list index; past the last entry: the last entry
    TextColour,      // 0, 1, anything else -> index 0, 1, 2
    Name,            // 64 bytes of text, zero-terminated
    Check,           // 0 unchecked, anything else checked
    Signed32,        // four-byte two's complement
    Unsigned32,      // four-byte unsigned (gold, charges)
    Signed32Per64,   // four-byte, in 1/64 (mana and hit points)
    Signed32Per10,   // four-byte, the field shows ten times the value (light radius)
    SpellBonus,      // one signed byte shown as -127..128, written as four bytes
    CodeByte,        // byte into the code field; written as the leading number of its
                     // list when one is named, else of the field itself
    ItemClass,       // byte in the game's numbering; written from its list
    Flags,           // 32 flag bits
    HellfireBits,    // the Hellfire tail's seven effect bits; 0x80 and up mean nothing
};

struct RecordEntry {
    int offset;
    int width;
    Codec codec;
    TextField Fields::*text = nullptr;   // the field read into (and written from, unless a list is named)
    ListField Fields::*list = nullptr;   // a list read into, or written from for CodeByte / ItemClass
    CheckField Fields::*check = nullptr;
};

namespace detail {
constexpr RecordEntry Z(int offset, int width) { return {offset, width, Codec::Zero}; }
constexpr RecordEntry T(int offset, int width, Codec c, TextField Fields::*t) { return {offset, width, c, t}; }
constexpr RecordEntry L(int offset, Codec c, ListField Fields::*l) { return {offset, 1, c, nullptr, l}; }
constexpr RecordEntry C(int offset, int width, Codec c, CheckField Fields::*k) { return {offset, width, c, nullptr, nullptr, k}; }
constexpr RecordEntry TL(int offset, Codec c, TextField Fields::*t, ListField Fields::*l) { return {offset, 1, c, t, l}; }
} // namespace detail

// The item record, byte for byte, in the order the reader fills and the writer
// encodes the fields.  Offsets count from the record's first byte.
inline constexpr auto Record = [] {
    using namespace detail;
    using F = Fields;
    using enum Codec;
    return std::array{
        T(0, 1, Byte, &F::Key1), T(1, 1, Byte, &F::Key2), T(2, 1, Byte, &F::Key3), T(3, 1, Byte, &F::Key4),
        T(4, 1, Byte, &F::Key5), T(5, 1, Byte, &F::Key6), Z(6, 2),
        L(8, ListClampFirst, &F::ItemTypeList), Z(9, 3),
        T(12, 1, Byte, &F::Key7), Z(13, 3),
        T(16, 1, Byte, &F::Key8), Z(17, 3),
        T(20, 1, Byte, &F::Key9), Z(21, 3),
        T(24, 1, Byte, &F::Key10), T(25, 1, Byte, &F::Key11), T(26, 1, Byte, &F::Key12), T(27, 1, Byte, &F::Key13),
        T(28, 1, Byte, &F::Key14), Z(29, 3),
        T(32, 1, Byte, &F::Key15), Z(33, 3),
        T(36, 1, Byte, &F::Key16), Z(37, 3),
        T(40, 1, Byte, &F::Key17), Z(41, 7),
        T(48, 1, Byte, &F::Key18), Z(49, 7),
        C(56, 1, Check, &F::Identified), Z(57, 3),
        L(60, TextColour, &F::TextColor),
        T(61, 64, Name, &F::UIDName),
        T(125, 64, Name, &F::IDName),
        L(189, ListClampLast, &F::ItemPlacement),
        L(190, ListClampLast, &F::ItemCodeList), Z(191, 1),
        L(192, ListClampLast, &F::Graphic), Z(193, 3),
        T(196, 4, Unsigned32, &F::UnIDGold),
        T(200, 4, Unsigned32, &F::IDGold),
        T(204, 4, Signed32, &F::MinDamage),
        T(208, 4, Signed32, &F::MaxDamage),
        T(212, 4, Signed32, &F::ArmorClass),
        RecordEntry{216, 4, Flags},
        T(220, 1, Byte, &F::MagicType), Z(221, 3),
        L(224, ListClampLast, &F::SpellName), Z(225, 3),
        T(228, 4, Unsigned32, &F::CurrentCharges),
        T(232, 4, Unsigned32, &F::MaxCharges),
        T(236, 4, Signed32, &F::CurrentDur),
        T(240, 4, Signed32, &F::MaxDur),
        T(244, 4, Signed32, &F::PlusDamage),
        T(248, 4, Signed32, &F::ChanceToHit),
        T(252, 4, Signed32, &F::ArmorClassBonus),
        T(256, 4, Signed32, &F::StrenghtBonus),
        T(260, 4, Signed32, &F::MagicBonus),
        T(264, 4, Signed32, &F::DexterityBonus),
        T(268, 4, Signed32, &F::VitalityBonus),
        T(272, 4, Signed32, &F::ResistFire),
        T(276, 4, Signed32, &F::ResistLightning),
        T(280, 4, Signed32, &F::ResistMagic),
        T(284, 4, Signed32Per64, &F::ManaBonus),
        T(288, 4, Signed32Per64, &F::HitPointBonus),
        T(292, 4, Signed32, &F::ExtraDamage),
        T(296, 4, Signed32, &F::RecDamage),
        T(300, 4, Signed32Per10, &F::LightRad),
        T(304, 4, SpellBonus, &F::SpellBonus),
        TL(308, CodeByte, &F::ShowStatsUnique, &F::ShowStUnList), Z(309, 3),
        T(312, 4, Signed32, &F::MinFireDamage),
        T(316, 4, Signed32, &F::MaxFireDamage),
        T(320, 4, Signed32, &F::MinLightningDamage),
        T(324, 4, Signed32, &F::MaxLightningDamage),
        // Armour piercing: the suffixes of piercing, puncturing and bashing
        // and two uniques set it; every other item holds 0.
        T(328, 4, Signed32, &F::TargetAC),
        T(332, 1, CodeByte, &F::Prefix),
        T(333, 1, CodeByte, &F::Suffix), Z(334, 2),
        T(336, 4, Signed32, &F::Key19),
        TL(340, CodeByte, &F::NameType1, &F::NameType1List), Z(341, 3),
        T(344, 4, Signed32, &F::Key20),
        TL(348, CodeByte, &F::NameType2, &F::NameType2List), Z(349, 3),
        T(352, 1, Byte, &F::StrenghtRequired),
        T(353, 1, Byte, &F::MagicRequired),
        T(354, 1, Byte, &F::DexterityRequired),
        T(355, 1, Byte, &F::VitalityRequired),
        C(356, 1, Check, &F::Usable), Z(357, 3),
        TL(360, ItemClass, &F::ItemClass, &F::ItemClassList), Z(361, 7),
        // Hellfire tail: the game keeps seven effect bits in a four-byte number
        RecordEntry{368, 1, HellfireBits}, Z(369, 3),
    };
}();

// The entries tile the record: ordered, without gaps or overlaps, ending at
// the Hellfire record's last byte; the Diablo record ends where the tail starts.
constexpr bool tilesRecord()
{
    int next = 0;
    for (const RecordEntry& e : Record) {
        if (e.offset != next || e.width < 1)
            return false;
        next = e.offset + e.width;
    }
    return next == 372;
}
static_assert(tilesRecord(), "the record table must cover bytes 0..371 in order");
static_assert(Record[Record.size() - 2].offset == 368, "the Hellfire tail starts at 368");

// The durability fields are followed at once by the indestructible display.
inline constexpr int MaxDurOffset = 240;

} // namespace vandrel::itemfile
