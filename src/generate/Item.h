#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace vandrel::generate {

// A name as the record keeps it: at most 63 characters and a terminating
// zero in 64 bytes.  The games build names with sprintf into such buffers;
// a longer text is cut rather than written past the end.
class ItemName {
public:
    static constexpr size_t Capacity = 63;

    std::string_view view() const { return {m_text.data(), m_length}; }
    const std::array<char, 64>& bytes() const { return m_text; }

    void assign(std::initializer_list<std::string_view> parts)
    {
        // The parts may be this name itself: build the new text apart first.
        std::array<char, 64> text{};
        size_t length = 0;
        for (std::string_view part : parts) {
            const size_t n = std::min(part.size(), Capacity - length);
            std::memcpy(text.data() + length, part.data(), n);
            length += n;
        }
        m_text = text;
        m_length = length;
    }
    void assign(std::string_view text) { assign({text}); }

private:
    std::array<char, 64> m_text{};
    size_t m_length = 0;
};

// The item record's members while the game makes it, one for each field of
// the 368-byte record (and Hellfire's four more bytes), in record order.
struct Item {
    std::uint32_t seed = 0;
    std::uint16_t createInfo = 0;
    int type = 0;
    int identified = 0;
    int quality = 0;
    ItemName name;
    ItemName identifiedName;
    int location = 0;
    int itemClass = 0;
    int cursor = 0;
    int value = 0;
    int identifiedValue = 0;
    int minDamage = 0;
    int maxDamage = 0;
    int armorClass = 0;
    std::uint32_t flags = 0;
    int miscId = 0;
    int spell = 0;
    int charges = 0;
    int maxCharges = 0;
    int durability = 0;
    int maxDurability = 0;
    int damagePercent = 0;
    int toHit = 0;
    int armorPercent = 0;
    int strength = 0;
    int magic = 0;
    int dexterity = 0;
    int vitality = 0;
    int fireResist = 0;
    int lightningResist = 0;
    int magicResist = 0;
    int mana = 0;   // in 1/64
    int life = 0;   // in 1/64
    int damageBonus = 0;
    int damageTaken = 0;
    int lightRadius = 0;
    int spellLevels = 0;
    int uniqueId = 0;
    int fireMin = 0;
    int fireMax = 0;
    int lightningMin = 0;
    int lightningMax = 0;
    int enemyArmor = 0;
    int prefixPower = -1;
    int suffixPower = -1;
    int valueAdd1 = 0;
    int valueMultiplier1 = 0;
    int valueAdd2 = 0;
    int valueMultiplier2 = 0;
    int minStrength = 0;
    int minMagic = 0;
    int minDexterity = 0;
    int baseIndex = 0;
    std::uint32_t portFlags = 0;     // offset 364: the port's own flags, 0 in the originals
    std::uint32_t hellfireFlags = 0; // offset 368, Hellfire only
};

} // namespace vandrel::generate
