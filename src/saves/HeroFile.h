#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <variant>

namespace vandrel::saves {

// One item as the `hero` file packs it: what the game regenerates the whole
// item from (seed, creation info, base index) and the few values it keeps
// as they were.
class PackedItem {
public:
    static constexpr int Size = 19;
    static constexpr std::uint16_t EmptyIndex = 0xFFFF;

    // An empty slot: base index 0xFFFF, as the original games pack one.  The
    // modern port leaves inventory entries past the live ones all zero.
    static PackedItem empty();
    static PackedItem zero() { return PackedItem(); }
    static PackedItem fromBytes(QByteArrayView bytes); // exactly Size bytes

    // Packs a full item record (368 or 372 bytes) as the game does.  The port
    // also keeps its own flags word of the record (offset 364) and caps a
    // maximum durability above 255 at 254; the originals pack zero there and
    // keep only the low byte.
    static PackedItem fromRecord(QByteArrayView record, bool port);

    const std::array<std::uint8_t, Size>& bytes() const& { return m_bytes; }
    // A copy from a temporary, so that `const auto& b = fromRecord(...).bytes()`
    // does not keep a reference into an item already gone.
    std::array<std::uint8_t, Size> bytes() const&& { return m_bytes; }

    std::uint32_t seed() const { return u32(0); }
    std::uint16_t createInfo() const { return u16(4); }
    std::uint16_t baseIndex() const { return u16(6); }
    bool identified() const { return m_bytes[8] & 1; }
    int quality() const { return m_bytes[8] >> 1; }
    int durability() const { return m_bytes[9]; }
    int maxDurability() const { return m_bytes[10]; }
    int charges() const { return m_bytes[11]; }
    int maxCharges() const { return m_bytes[12]; }
    std::uint16_t value() const { return u16(13); } // a gold pile's amount
    std::uint32_t portFlags() const { return u32(15); }

    bool isEmpty() const { return baseIndex() == EmptyIndex; }
    void setSeed(std::uint32_t seed);

    friend bool operator==(const PackedItem&, const PackedItem&) = default;

private:
    std::uint32_t u32(int at) const;
    std::uint16_t u16(int at) const;

    std::array<std::uint8_t, Size> m_bytes{};
};

// The decoded `hero` file: the packed player that every game writes, 1266
// bytes.  It holds the hero's gold and, for each body, inventory and belt
// slot, the packed item; the inventory's count and grid as the `game` file
// has them.  Other bytes are kept as they are.
class HeroFile {
public:
    static constexpr int Size = 1266;
    static constexpr int BodySlots = 7;
    static constexpr int InventorySlots = 40;
    static constexpr int BeltSlots = 8;

    static std::variant<HeroFile, QString> read(QByteArrayView plain);

    const QByteArray& bytes() const { return m_bytes; }

    QString name() const;
    int heroClass() const;
    int level() const;
    // The hero's own strength, magic and dexterity, without any item's bonus.
    int baseStrength() const;
    int baseMagic() const;
    int baseDexterity() const;
    std::uint32_t gold() const;
    void setGold(std::uint32_t gold);

    PackedItem body(int slot) const;
    PackedItem inventory(int index) const;
    PackedItem belt(int slot) const;
    void setBody(int slot, const PackedItem& item);
    void setInventory(int index, const PackedItem& item);
    void setBelt(int slot, const PackedItem& item);

    // The inventory grid: 10 x 4 cells, row by row; 0 empty, +n on the
    // bottom-left cell of inventory item n - 1, -n on its other cells.
    std::int8_t gridCell(int cell) const;
    void setGridCell(int cell, std::int8_t value);
    int inventoryCount() const;
    void setInventoryCount(int count);

private:
    explicit HeroFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    PackedItem itemAt(int offset) const;
    void setItemAt(int offset, const PackedItem& item);

    QByteArray m_bytes;
};

} // namespace vandrel::saves
