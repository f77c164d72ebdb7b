/*
 * Converts the base index inside item records between a shareware save's own numbering and that of
 * the item files; for other saves the index stays as it is. recordForItemFile serves items leaving
 * a save and recordForSave those entering one. Both read the index with baseIndexOf and write the
 * new one with setBaseIndex, and only the way in can be refused.
 */
#include "saves/ItemNumbering.h"

#include "bytes/ByteView.h"
#include "generate/Numbering.h"
#include "reference/base_items.h"
#include "saves/GameFile.h"
#include "saves/ItemRules.h"

#include <QtEndian>

namespace vandrel::saves {

namespace {

// Rows without a name are skipped, so a row found here can be named in a message.
const reference::BaseItemsRow* rowOf(int index, bool hellfire)
{
    for (const reference::BaseItemsRow& row : reference::BaseItems)
        if ((hellfire ? row.idxHellfire : row.idxDiablo) == index && !row.name.empty())
            return &row;
    return nullptr;
}

QString nameOf(int index, bool hellfire)
{
    const reference::BaseItemsRow* row = rowOf(index, hellfire);
    return row ? QString::fromUtf8(row->name.data(), qsizetype(row->name.size()))
               : QStringLiteral("base item %1").arg(index);
}

// The port keeps items by Hellfire's numbering inside, and clears some of
// them in shareware mode.
bool portClears(int index, bool hellfire)
{
    if (hellfire)
        return generate::portClearsInShareware(index);
    // A Diablo index is first turned into Hellfire's through the row the two games share. An item
    // with no row, or no Hellfire number, counts as not cleared.
    const reference::BaseItemsRow* row = rowOf(index, false);
    return row && row->idxHellfire && generate::portClearsInShareware(*row->idxHellfire);
}

std::optional<std::int32_t> baseIndexOf(const QByteArray& record)
{
    if (isEmptyRecord(record))
        return std::nullopt;
    return bytes::ByteView(record).i32(std::size_t(field::BaseIndex));
}

// Overwrites the index in place without checking the length; the callers get here only after
// baseIndexOf has read an index from the same record.
void setBaseIndex(QByteArray& record, std::int32_t index)
{
    qToLittleEndian(index, record.data() + field::BaseIndex);
}

} // namespace

int itemFileIndex(int savedIndex, SaveNumbering numbering)
{
    return numbering.shareware ? generate::sharewareToFull(savedIndex) : savedIndex;
}

std::variant<int, QString> savedIndex(int itemFileIndex, SaveNumbering numbering)
{
    if (!numbering.shareware)
        return itemFileIndex;
    const std::optional<int> shareware = generate::fullToShareware(itemFileIndex);
    if (!shareware || portClears(itemFileIndex, numbering.hellfire))
        return QStringLiteral("the shareware game has no %1").arg(nameOf(itemFileIndex, numbering.hellfire));
    return *shareware;
}

QByteArray recordForItemFile(QByteArray savedRecord, SaveNumbering numbering)
{
    if (const auto index = baseIndexOf(savedRecord); index && numbering.shareware)
        setBaseIndex(savedRecord, itemFileIndex(*index, numbering));
    return savedRecord;
}

std::variant<QByteArray, QString> recordForSave(QByteArray itemFileRecord, SaveNumbering numbering)
{
    const auto index = baseIndexOf(itemFileRecord);
    if (!index || !numbering.shareware)
        return itemFileRecord;
    const auto saved = savedIndex(*index, numbering);
    if (const QString* why = std::get_if<QString>(&saved))
        return *why;
    setBaseIndex(itemFileRecord, std::get<int>(saved));
    return itemFileRecord;
}

// An index with no named row also gives nothing, so an empty result does not prove that the item
// exists.
std::optional<QString> missingInDiablo(int hellfireIndex)
{
    const reference::BaseItemsRow* row = rowOf(hellfireIndex, true);
    if (!row || row->idxDiablo)
        return std::nullopt;
    return QStringLiteral("Diablo has no %1").arg(nameOf(hellfireIndex, true));
}

} // namespace vandrel::saves
