#include "saves/SaveContents.h"

#include "text/Cp1252.h"

namespace vandrel::saves {

namespace {

// Record offsets of the game's two 64-byte, NUL-terminated name fields.
constexpr int NameOffset = 61;
constexpr int IdentifiedNameOffset = 125;
constexpr int NameSize = 64;

QString nameAt(const QByteArray& record, int offset)
{
    if (record.size() < offset + NameSize)
        return {};
    const char* start = record.constData() + offset;
    qsizetype length = 0;
    while (length < NameSize && start[length] != '\0')
        ++length;
    return text::fromCp1252(start, length);
}

} // namespace

QString storedName(const QByteArray& record) { return nameAt(record, NameOffset); }
QString storedIdentifiedName(const QByteArray& record) { return nameAt(record, IdentifiedNameOffset); }

const SavedItem* findSlot(const SaveContents& contents, const QString& slot)
{
    for (const SavedItem& item : contents.items)
        if (item.slot == slot)
            return &item;
    return nullptr;
}

} // namespace vandrel::saves
