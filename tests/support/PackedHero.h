#pragma once

// A packed player (the `hero` file) as the games write it: every slot empty
// (base index 0xFFFF) unless an item is put there, each item as the 19 bytes
// the game packs it into.

#include "saves/HeroFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace vandrel::test {

// The 19 packed bytes of an item.
inline QByteArray packedItem(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t baseIndex,
                             std::uint8_t identifiedAndQuality = 0, std::uint8_t durability = 0,
                             std::uint8_t maxDurability = 0)
{
    QByteArray p(19, '\0');
    for (int k = 0; k < 4; ++k)
        p[k] = char(seed >> (8 * k));
    p[4] = char(createInfo);
    p[5] = char(createInfo >> 8);
    p[6] = char(baseIndex);
    p[7] = char(baseIndex >> 8);
    p[8] = char(identifiedAndQuality);
    p[9] = char(durability);
    p[10] = char(maxDurability);
    return p;
}

class PackedHeroBuilder {
public:
    explicit PackedHeroBuilder(const char* name = "Aldric")
        : m_hero(std::get<saves::HeroFile>(saves::HeroFile::read(QByteArray(saves::HeroFile::Size, '\0'))))
    {
        for (int i = 0; i < saves::HeroFile::BodySlots; ++i)
            m_hero.setBody(i, saves::PackedItem::empty());
        for (int i = 0; i < saves::HeroFile::InventorySlots; ++i)
            m_hero.setInventory(i, saves::PackedItem::empty());
        for (int i = 0; i < saves::HeroFile::BeltSlots; ++i)
            m_hero.setBelt(i, saves::PackedItem::empty());
        m_name = name;
    }

    PackedHeroBuilder& body(int slot, const QByteArray& packed)
    {
        m_hero.setBody(slot, saves::PackedItem::fromBytes(packed));
        return *this;
    }
    PackedHeroBuilder& belt(int slot, const QByteArray& packed)
    {
        m_hero.setBelt(slot, saves::PackedItem::fromBytes(packed));
        return *this;
    }
    // Inventory item `index`, one cell large, at `cell` of the 10 x 4 grid.
    PackedHeroBuilder& inventory(int index, const QByteArray& packed, int cell)
    {
        m_hero.setInventory(index, saves::PackedItem::fromBytes(packed));
        m_hero.setGridCell(cell, std::int8_t(index + 1));
        return *this;
    }
    PackedHeroBuilder& inventoryCount(int count)
    {
        m_hero.setInventoryCount(count);
        return *this;
    }

    QByteArray bytes() const
    {
        QByteArray b = m_hero.bytes();
        std::memcpy(b.data() + 16, m_name, std::strlen(m_name)); // the name field
        return b;
    }

private:
    saves::HeroFile m_hero;
    const char* m_name;
};

} // namespace vandrel::test
