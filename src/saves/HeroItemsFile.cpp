/*
 * Keeps the item records of a `heroitems` file as one byte array and turns them into HeroItems and
 * back. The first byte picks the record size, and the records follow it without gaps: body, then
 * inventory, then belt. setItems and items both find a record by counting slots in that order, so
 * a change to one needs the same change in the other. layHeroItemsOver works on records already
 * read, replacing those of a listing.
 */
#include "saves/HeroItemsFile.h"

#include "saves/ItemLayout.h"
#include "saves/ItemNumbering.h"
#include "saves/SaveContents.h"

#include <algorithm>
#include <cstring>

namespace vandrel::saves {

namespace {

constexpr int Records = BodySlots + InventoryCells + BeltSlots;

} // namespace

std::variant<HeroItemsFile, QString> HeroItemsFile::read(QByteArray plain)
{
    // Only 0 and 1 pass. The test comes first because recordSize() below reads this byte.
    if (plain.isEmpty() || static_cast<unsigned char>(plain[0]) > 1)
        return QStringLiteral("the heroitems file does not say which game its items are for");
    HeroItemsFile file;
    file.m_bytes = std::move(plain);
    // 55 records take 1 + 55 * 368 = 20241 bytes, or 20461 with records of 372. A longer file is
    // accepted and its tail is kept.
    const qsizetype wanted = 1 + qsizetype(Records) * file.recordSize();
    if (file.m_bytes.size() < wanted)
        return QStringLiteral("the heroitems file is cut short: it has %1 bytes, the items take %2").arg(file.m_bytes.size()).arg(wanted);
    return file;
}

void HeroItemsFile::setItems(const HeroItems& items)
{
    const int size = recordSize();
    int slot = 0;
    auto put = [&](const QByteArray& record) {
        // The slot number advances whatever the record's length, so later records keep their
        // places. A shorter record overwrites only the front of the old one, and an empty array
        // leaves it as it was.
        std::memcpy(m_bytes.data() + 1 + qsizetype(size) * slot++, record.constData(),
                    std::size_t(std::min<qsizetype>(size, record.size())));
    };
    for (const QByteArray& r : items.body)
        put(r);
    for (const QByteArray& r : items.inventory)
        put(r);
    for (const QByteArray& r : items.belt)
        put(r);
}

HeroItems HeroItemsFile::items() const
{
    const int size = recordSize();
    int slot = 0;
    auto next = [&] { return m_bytes.mid(1 + qsizetype(size) * slot++, size); };
    HeroItems items;
    for (QByteArray& r : items.body)
        r = next();
    for (QByteArray& r : items.inventory)
        r = next();
    for (QByteArray& r : items.belt)
        r = next();
    return items;
}

void layHeroItemsOver(SaveContents& contents, const HeroItems& own, SaveNumbering numbering)
{
    for (SavedItem& item : contents.items) {
        const auto parsed = parseSlot(item.slot);
        const Place* place = std::get_if<Place>(&parsed);
        if (!place || !place->index)
            continue;
        // A negative index would become a huge one here and fail each bound below, leaving
        // `record` null.
        const std::size_t i = std::size_t(*place->index);
        const QByteArray* record = nullptr;
        if (place->area == Area::Body && i < own.body.size())
            record = &own.body[i];
        else if (place->area == Area::Inventory && i < own.inventory.size())
            record = &own.inventory[i];
        else if (place->area == Area::Belt && i < own.belt.size())
            record = &own.belt[i];
        // The first four bytes are the seed. Renumbering waits until after this test, so a slot
        // whose seeds differ keeps the item it had.
        if (!record || record->size() < 4 || isEmptyRecord(*record) || record->left(4) != item.record.left(4))
            continue;
        // The own record is in the save's numbering, while the listing uses that of item files.
        item.record = recordForItemFile(*record, numbering);
        item.regenerated = false;
    }
}

} // namespace vandrel::saves
