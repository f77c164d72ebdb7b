/*
 * Reads names, the cursor number and slots out of items and hero fields that are already decoded.
 * The two stored names share one bounded reader, and the shown name chooses between them by the
 * identified flag. Too short a record gives an empty name or -1 instead of an error, so callers
 * need no size check first.
 */
#include "saves/SaveContents.h"

#include "bytes/ByteView.h"
#include "text/Cp1252.h"

#include <QStringDecoder>

namespace vandrel::saves {

namespace {

// Record offsets of the game's two 64-byte, NUL-terminated name fields.
constexpr int NameOffset = 61;
constexpr int IdentifiedNameOffset = 125;
constexpr int NameSize = 64;

QString nameAt(const QByteArray& record, int offset)
{
    // The whole field must fit: the name at 61 needs a record of 125 bytes, the identified one at
    // 125 needs 189.
    if (record.size() < offset + NameSize)
        return {};
    const char* start = record.constData() + offset;
    qsizetype length = 0;
    // A field with no NUL ends after its 64 bytes.
    while (length < NameSize && start[length] != '\0')
        ++length;
    return text::fromCp1252(start, length);
}

} // namespace

QString heroNameOf(QByteArrayView field)
{
    qsizetype length = 0;
    while (length < field.size() && field[length] != '\0')
        ++length;
    const QByteArrayView name = field.first(length);
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(name);
    // Asked only after the assignment to QString, which is what runs the conversion. A lone byte
    // 0xE9 is no valid UTF-8, so such a name is read as Windows-1252.
    if (!utf8.hasError())
        return text;
    return text::fromCp1252(name.data(), name.size());
}

QString storedName(const QByteArray& record) { return nameAt(record, NameOffset); }
QString storedIdentifiedName(const QByteArray& record) { return nameAt(record, IdentifiedNameOffset); }

QString shownName(const QByteArray& record)
{
    // The record's identified flag is a 32-bit truth value at offset 56.
    const bool identified = record.size() >= 60 && (record[56] || record[57] || record[58] || record[59]);
    const QString identifiedName = storedIdentifiedName(record);
    return identified && !identifiedName.isEmpty() ? identifiedName : storedName(record);
}

int cursorOf(const QByteArray& record)
{
    return bytes::ByteView(record).i32(192).value_or(-1);
}

const SavedItem* findSlot(const SaveContents& contents, const QString& slot)
{
    // The result points into `contents.items`, so it lasts only as long as that vector is left
    // unchanged.
    for (const SavedItem& item : contents.items)
        if (item.slot == slot)
            return &item;
    return nullptr;
}

} // namespace vandrel::saves
