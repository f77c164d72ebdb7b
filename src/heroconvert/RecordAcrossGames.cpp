/*
 * Carries an item record from one game's format to the other's. The base index is looked up in the
 * reference table, first on the item's own row and then through a row sharing its idiEnum, and is
 * written back into a copy cut or padded to the target's size. What cannot be carried comes back
 * as a one-line reason instead of a record.
 */
#include "heroconvert/RecordAcrossGames.h"

#include "bytes/ByteView.h"
#include "reference/base_items.h"
#include "saves/GameFile.h"
#include "saves/ItemRules.h"

#include <QtEndian>

namespace vandrel::heroconvert {

namespace {

constexpr int DiabloSize = 368, HellfireSize = 372;

QString baseName(int index, bool hellfire)
{
    // An index the table lacks still gets a text, so a refusal can always name its item.
    for (const reference::BaseItemsRow& row : reference::BaseItems)
        if ((hellfire ? row.idxHellfire : row.idxDiablo) == index && !row.name.empty())
            return QString::fromUtf8(row.name.data(), qsizetype(row.name.size()));
    return QStringLiteral("base item %1").arg(index);
}

} // namespace

std::optional<int> baseIndexIn(int index, bool fromHellfire, bool toHellfire)
{
    if (fromHellfire == toHellfire)
        return index;
    // The first named row with this index settles the answer: either it leads to the other game's
    // number or there is none. A row without a number in the source game matches no index.
    for (const reference::BaseItemsRow& row : reference::BaseItems) {
        if ((fromHellfire ? row.idxHellfire : row.idxDiablo) != index || row.name.empty())
            continue;
        if (const auto& same = toHellfire ? row.idxHellfire : row.idxDiablo)
            return int(*same);
        // The games make some items differently under one name (the
        // sorcerer's staff): the other game's row of that item.
        if (row.idiEnum.empty())
            return std::nullopt;
        for (const reference::BaseItemsRow& other : reference::BaseItems)
            if (other.idiEnum == row.idiEnum && !other.name.empty())
                if (const auto& there = toHellfire ? other.idxHellfire : other.idxDiablo)
                    return int(*there);
        return std::nullopt;
    }
    return std::nullopt;
}

std::variant<QByteArray, QString> recordIn(const QByteArray& record, bool fromHellfire, bool toHellfire)
{
    const int size = toHellfire ? HellfireSize : DiabloSize;
    if (record.size() < (fromHellfire ? HellfireSize : DiabloSize))
        return QStringLiteral("its record is %1 bytes, shorter than the game's").arg(record.size());
    // Asked before the base index is looked at, so an empty slot is never refused for its base
    // item; it only takes the target's size.
    if (saves::isEmptyRecord(record))
        return saves::emptyRecord(size);
    // Within one game nothing is renumbered; bytes beyond the record's size are cut off.
    if (fromHellfire == toHellfire)
        return record.left(size);
    const bytes::ByteView bytes(record);
    const int index = bytes.i32(saves::field::BaseIndex).value_or(-1);
    const std::optional<int> other = baseIndexIn(index, fromHellfire, toHellfire);
    if (!other)
        return QStringLiteral("%1 has no %2").arg(QLatin1String(toHellfire ? "Hellfire" : "Diablo"), baseName(index, fromHellfire));
    // A Diablo record has no room for these, so the item is refused rather than stripped of them.
    if (fromHellfire && bytes.u32(saves::field::HellfireEffects).value_or(0) != 0)
        return QStringLiteral("it has effects only Hellfire's items hold");
    QByteArray moved = record.left(DiabloSize);
    qToLittleEndian(qint32(*other), moved.data() + saves::field::BaseIndex);
    if (toHellfire)
        moved.append(QByteArray(HellfireSize - DiabloSize, '\0')); // no Hellfire effects
    return moved;
}

} // namespace vandrel::heroconvert
