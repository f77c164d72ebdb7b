/*
 * Reads and changes the packed hero in place, and shrinks whole item records to the 19 bytes it
 * keeps for each slot. HeroFile::read admits only the exact size and a possible inventory count,
 * so the getters and setters go straight to fixed offsets. They do not check slot, index or cell
 * numbers, which the caller must keep in range. A changed item reaches the file only when it is
 * passed to setBody, setInventory or setBelt.
 */
#include "saves/HeroFile.h"

#include "saves/SaveContents.h"

#include "bytes/ByteView.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vandrel::saves {

namespace {

// Offsets in the packed player.
constexpr int NameAt = 16; // 32 bytes
constexpr int NameSize = 32;
constexpr int ClassAt = 48;
constexpr int BaseStatsAt = 49; // strength, magic, dexterity, vitality: a byte each
constexpr int LevelAt = 53;
constexpr int GoldAt = 59;
// From here the parts lie end to end: 124 + 7 * 19 = 257, 257 + 40 * 19 = 1017, then 40 grid bytes
// to 1057 and a single count byte before the belt.
constexpr int BodyAt = 124;
constexpr int InventoryAt = 257;
constexpr int GridAt = 1017;
constexpr int CountAt = 1057;
constexpr int BeltAt = 1058;

// Offsets in a full item record.
namespace record {
constexpr int Seed = 0;
constexpr int CreateInfo = 4;
constexpr int Identified = 56;
constexpr int Quality = 60;
constexpr int Value = 196;
constexpr int Charges = 228;
constexpr int MaxCharges = 232;
constexpr int Durability = 236;
constexpr int MaxDurability = 240;
constexpr int BaseIndex = 360;
constexpr int PortFlags = 364;
} // namespace record

// Records shorter than the game's read as zero where they end.
std::uint32_t recordU32(QByteArrayView r, int at) { return bytes::ByteView(r).u32(std::size_t(at)).value_or(0); }

constexpr std::uint16_t GoldIndex = 0;

} // namespace

PackedItem PackedItem::empty()
{
    PackedItem item;
    // Bytes 6 and 7 are the base index, so this reads as EmptyIndex. An all-zero item has index 0
    // instead, and isEmpty() is false for it.
    item.m_bytes[6] = item.m_bytes[7] = 0xFF;
    return item;
}

PackedItem PackedItem::fromBytes(QByteArrayView bytes)
{
    PackedItem item;
    std::memcpy(item.m_bytes.data(), bytes.data(), std::min<size_t>(Size, size_t(bytes.size())));
    return item;
}

PackedItem PackedItem::fromRecord(QByteArrayView r, bool port)
{
    PackedItem p;
    // Narrowing keeps the low 16 bits, so a base index of -1 in the record becomes 0xFFFF, the
    // mark of an empty slot.
    auto put16 = [&](int at, std::uint32_t v) { qToLittleEndian(std::uint16_t(v), p.m_bytes.data() + at); };
    auto put32 = [&](int at, std::uint32_t v) { qToLittleEndian(v, p.m_bytes.data() + at); };
    put32(0, recordU32(r, record::Seed));
    put16(4, recordU32(r, record::CreateInfo));
    const std::uint16_t index = std::uint16_t(recordU32(r, record::BaseIndex));
    put16(6, index);
    const bool identified = recordU32(r, record::Identified) != 0;
    // Bit 0 is the identified flag and the quality sits above it. An identified item of quality 2
    // packs as 1 + 2 * 2 = 5, and quality() gets 5 >> 1 = 2 back.
    p.m_bytes[8] = std::uint8_t((identified ? 1 : 0) + 2 * std::uint8_t(r[record::Quality]));
    std::uint32_t maxDurability = recordU32(r, record::MaxDurability);
    // Without the cap, 300 would be cut to its low byte, 44; with it the port stores 254. A
    // maximum of exactly 255 passes unchanged.
    if (port && maxDurability > 255)
        maxDurability = 254;
    p.m_bytes[9] = std::uint8_t(recordU32(r, record::Durability));
    p.m_bytes[10] = std::uint8_t(maxDurability);
    p.m_bytes[11] = std::uint8_t(recordU32(r, record::Charges));
    p.m_bytes[12] = std::uint8_t(recordU32(r, record::MaxCharges));
    // Only gold carries its value here, and only 16 bits of it; other items store zero.
    put16(13, index == GoldIndex ? recordU32(r, record::Value) : 0);
    put32(15, port ? recordU32(r, record::PortFlags) : 0);
    return p;
}

// Meant for the class's own field offsets. The last field, at 15, ends exactly at byte 19.
std::uint32_t PackedItem::u32(int at) const { return *bytes::ByteView(m_bytes).u32(std::size_t(at)); }
std::uint16_t PackedItem::u16(int at) const { return *bytes::ByteView(m_bytes).u16(std::size_t(at)); }

void PackedItem::setSeed(std::uint32_t seed) { qToLittleEndian(seed, m_bytes.data()); }

std::variant<HeroFile, QString> HeroFile::read(QByteArrayView plain)
{
    if (plain.size() != Size)
        return QStringLiteral("the hero file has %1 bytes, not the %2 of a hero").arg(plain.size()).arg(Size);
    HeroFile hero(plain.toByteArray());
    // The count is one signed byte, so 0xFF reads as -1 and is refused below.
    const int count = hero.inventoryCount();
    if (count < 0 || count > InventorySlots)
        return QStringLiteral("the hero file says the inventory holds %1 items, and it has room for %2").arg(count).arg(InventorySlots);
    return hero;
}

QString HeroFile::name() const { return heroNameOf(QByteArrayView(m_bytes).sliced(NameAt, NameSize)); }
// Plain char may be signed; without the cast a stored 200 could come out as -56. The level and the
// base stats need the same.
int HeroFile::heroClass() const { return static_cast<unsigned char>(m_bytes[ClassAt]); }
int HeroFile::level() const { return static_cast<unsigned char>(m_bytes[LevelAt]); }
int HeroFile::baseStrength() const { return static_cast<unsigned char>(m_bytes[BaseStatsAt]); }
int HeroFile::baseMagic() const { return static_cast<unsigned char>(m_bytes[BaseStatsAt + 1]); }
int HeroFile::baseDexterity() const { return static_cast<unsigned char>(m_bytes[BaseStatsAt + 2]); }
std::uint32_t HeroFile::gold() const { return *bytes::ByteView(m_bytes).u32(GoldAt); }
void HeroFile::setGold(std::uint32_t gold) { qToLittleEndian(gold, m_bytes.data() + GoldAt); }

PackedItem HeroFile::itemAt(int offset) const
{
    return PackedItem::fromBytes(QByteArrayView(m_bytes).sliced(offset, PackedItem::Size));
}

void HeroFile::setItemAt(int offset, const PackedItem& item)
{
    // Exactly one item's bytes are replaced, so the neighbouring slots stay as they are.
    std::memcpy(m_bytes.data() + offset, item.bytes().data(), PackedItem::Size);
}

PackedItem HeroFile::body(int slot) const { return itemAt(BodyAt + PackedItem::Size * slot); }
PackedItem HeroFile::inventory(int index) const { return itemAt(InventoryAt + PackedItem::Size * index); }
PackedItem HeroFile::belt(int slot) const { return itemAt(BeltAt + PackedItem::Size * slot); }
void HeroFile::setBody(int slot, const PackedItem& item) { setItemAt(BodyAt + PackedItem::Size * slot, item); }
void HeroFile::setInventory(int index, const PackedItem& item) { setItemAt(InventoryAt + PackedItem::Size * index, item); }
void HeroFile::setBelt(int slot, const PackedItem& item) { setItemAt(BeltAt + PackedItem::Size * slot, item); }

std::int8_t HeroFile::gridCell(int cell) const { return static_cast<std::int8_t>(m_bytes[GridAt + cell]); }
// Negative cells are stored as two's complement, -2 as 0xFE, and gridCell() restores the sign with
// its cast.
void HeroFile::setGridCell(int cell, std::int8_t value) { m_bytes[GridAt + cell] = char(value); }
int HeroFile::inventoryCount() const { return static_cast<std::int8_t>(m_bytes[CountAt]); }
void HeroFile::setInventoryCount(int count) { m_bytes[CountAt] = char(count); }

} // namespace vandrel::saves
