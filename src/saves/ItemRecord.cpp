#include "saves/ItemRecord.h"

#include "bytes/ByteView.h"
#include "generate/Regenerate.h"
#include "saves/ItemRules.h"

namespace vandrel::saves {

ItemRecord::ItemRecord(QByteArrayView record, bool hellfire)
    : m_item(generate::decodeRecord({reinterpret_cast<const std::uint8_t*>(record.data()), std::size_t(record.size())},
                                    hellfire ? Game::Hellfire : Game::Diablo))
{
    // Too short to say: an empty slot, as a cleared record says it.
    if (record.size() < field::ItemType + 4)
        m_item.type = -1;
    m_requirementsMet = bytes::ByteView(record).i32(std::size_t(field::StatFlag)).value_or(0) != 0;
}

bool ItemRecord::isGold() const { return m_item.type == GoldType; }

} // namespace vandrel::saves
