/*
 * Copies a raw item record into ItemMembers. A table pairs byte offsets with member pointers, and
 * one loop walks it, letting each pointer's type decide how many bytes are read and how they are
 * converted. A new member of a type already handled therefore needs only a table entry and a
 * matching array size.
 */
#include "describe/RecordMembers.h"

#include "bytes/ByteView.h"
#include "text/Cp1252.h"

#include <array>
#include <cstdint>
#include <variant>

namespace vandrel::describe {

namespace {

using M = ItemMembers;
using Member = std::variant<std::int32_t M::*, std::uint32_t M::*, std::int8_t M::*, std::uint8_t M::*, QString M::*>;

// The alternative held in the variant must match the stored width: one byte for the 8-bit types,
// four for the 32-bit ones, 64 for a name. A wrong type would read the wrong bytes without any
// error.
struct Place {
    int offset;
    Member member;
};

constexpr int NameBytes = 64;
constexpr int DiabloRecord = 368;
constexpr int HellfireTail = 368;

// Where the game keeps each member the description reads.
const std::array<Place, 50> Places{{
    {8, &M::_itype},         {56, &M::_iIdentified},  {60, &M::_iMagical},    {61, &M::_iName},
    {125, &M::_iIName},      {189, &M::_iLoc},        {190, &M::_iClass},     {192, &M::_iCurs},
    {196, &M::_ivalue},      {200, &M::_iIvalue},     {204, &M::_iMinDam},    {208, &M::_iMaxDam},
    {212, &M::_iAC},         {216, &M::_iFlags},      {220, &M::_iMiscId},    {224, &M::_iSpell},
    {228, &M::_iCharges},    {232, &M::_iMaxCharges}, {236, &M::_iDurability}, {240, &M::_iMaxDur},
    {244, &M::_iPLDam},      {248, &M::_iPLToHit},    {252, &M::_iPLAC},      {256, &M::_iPLStr},
    {260, &M::_iPLMag},      {264, &M::_iPLDex},      {268, &M::_iPLVit},     {272, &M::_iPLFR},
    {276, &M::_iPLLR},       {280, &M::_iPLMR},       {284, &M::_iPLMana},    {288, &M::_iPLHP},
    {292, &M::_iPLDamMod},   {296, &M::_iPLGetHit},   {300, &M::_iPLLight},   {304, &M::_iSplLvlAdd},
    {308, &M::_iUid},        {312, &M::_iFMinDam},    {316, &M::_iFMaxDam},   {320, &M::_iLMinDam},
    {324, &M::_iLMaxDam},    {328, &M::_iPLEnAc},     {332, &M::_iPrePower},  {333, &M::_iSufPower},
    {352, &M::_iMinStr},     {353, &M::_iMinMag},     {354, &M::_iMinDex},    {356, &M::_iStatFlag},
    {360, &M::IDidx},        {HellfireTail, &M::_iDamAcFlags},
}};

// A name is zero-terminated within its 64 bytes; the game never shows the last.
QString name(QByteArrayView r, int at)
{
    // Only 63 bytes are searched, so a name that fills its whole field without a zero still ends
    // inside it, and its last byte is dropped.
    const QByteArrayView raw = r.sliced(at, NameBytes - 1);
    const qsizetype zero = raw.indexOf('\0');
    const QByteArrayView text = raw.first(zero < 0 ? raw.size() : zero);
    return text::fromCp1252(text.data(), text.size());
}

} // namespace

std::optional<ItemMembers> membersFromRecord(QByteArrayView r)
{
    // Past this check every place but the one at HellfireTail fits, as the highest of the others
    // ends at 364.
    if (r.size() < DiabloRecord)
        return std::nullopt;
    ItemMembers m;
    for (const Place& p : Places) {
        const int width = std::holds_alternative<std::int8_t M::*>(p.member) || std::holds_alternative<std::uint8_t M::*>(p.member)
                              ? 1
                              : std::holds_alternative<QString M::*>(p.member) ? NameBytes : 4;
        // The tail needs 368 + 4 = 372 bytes. In a shorter record the member keeps its default of
        // 0.
        if (p.offset + width > r.size())
            continue; // a Diablo record has no effect bits
        // The lambda is compiled once for each member type, and the constexpr branches keep only
        // the read that suits it. The cast settles the sign of a byte: 255 becomes -1 in a signed
        // member but stays 255 in _iMinMag.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(m.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    m.*member = name(r, p.offset);
                else if constexpr (sizeof(T) == 1)
                    m.*member = static_cast<T>(r[p.offset]);
                else
                    m.*member = static_cast<T>(bytes::ByteView(r).u32(std::size_t(p.offset)).value_or(0));
            },
            p.member);
    }
    return m;
}

} // namespace vandrel::describe
