#pragma once

#include "generate/Item.h"

#include <QByteArrayView>

#include <cstdint>

namespace vandrel::saves {

// What makes two items the same item to the games: the duplicate check on
// dropping an item compares these three.
struct ItemIdentity {
    std::uint32_t seed = 0;
    std::uint16_t createInfo = 0;
    int baseIndex = 0;
    friend bool operator==(const ItemIdentity&, const ItemIdentity&) = default;
    friend auto operator<=>(const ItemIdentity&, const ItemIdentity&) = default;
};

// An item record as the rules about saves speak of it: its members read
// once, by the names the record table gives them, instead of each rule
// reading bytes at offsets of its own.  A record shorter than the game's
// reads as the members' defaults where it ends.
class ItemRecord {
public:
    ItemRecord(QByteArrayView record, bool hellfire);

    const generate::Item& members() const { return m_item; }
    const generate::Item* operator->() const { return &m_item; }

    bool isEmpty() const { return m_item.type == -1; }
    bool isGold() const;
    // A gold pile's amount; 0 for anything else.
    qint64 goldAmount() const { return isGold() ? m_item.value : 0; }
    // Whether the hero met its requirements when the game last looked (the
    // record keeps it beside the members the generator fills).
    bool requirementsMet() const { return m_requirementsMet; }
    ItemIdentity identity() const { return {m_item.seed, m_item.createInfo, m_item.baseIndex}; }

private:
    generate::Item m_item;
    bool m_requirementsMet = false;
};

} // namespace vandrel::saves
