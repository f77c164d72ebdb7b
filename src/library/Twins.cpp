/*
 * Groups the whole list in a hash by a byte key made from each record, so finding an item's twins
 * takes one lookup instead of a pass over the list.
 */
#include "library/Twins.h"

#include <QHash>

namespace vandrel::library {

namespace {

constexpr int SeedAndCreation = 6;
constexpr int BaseIndexOffset = 360;

QByteArray twinKey(const LibraryItem& item, TwinKind kind)
{
    const QByteArray& record = item.item.record;
    // The leading letter keeps the two games' items apart even when their records agree.
    QByteArray key(1, item.item.origin.hellfire ? 'h' : 'd');
    if (kind == TwinKind::SameBytes)
        return key + record;
    // For a full record this makes 1 + 6 + 4 = 11 bytes; differences elsewhere in the record do
    // not matter.
    return key + record.left(SeedAndCreation) + record.mid(BaseIndexOffset, 4);
}

} // namespace

std::optional<TwinKind> twinsAskedFor(const vault::SearchQuery& query)
{
    if (query.uses("dupe"))
        return TwinKind::SameItem;
    if (query.uses("copy"))
        return TwinKind::SameBytes;
    return std::nullopt;
}

std::vector<QStringList> twinsOf(const std::vector<LibraryItem>& found, const std::vector<LibraryItem>& every, TwinKind kind)
{
    QHash<QByteArray, QList<qsizetype>> byKey;
    for (std::size_t i = 0; i < every.size(); ++i)
        byKey[twinKey(every[i], kind)] << qsizetype(i);
    std::vector<QStringList> twins;
    twins.reserve(found.size());
    for (const LibraryItem& item : found) {
        QStringList where;
        for (const qsizetype i : byKey.value(twinKey(item, kind))) {
            const LibraryItem& other = every[std::size_t(i)];
            if (other.source != item.source || other.item.id != item.item.id)
                where << other.where;
        }
        // Added even when empty, so that row n stays the answer for found[n].
        twins.push_back(where);
    }
    return twins;
}

} // namespace vandrel::library
