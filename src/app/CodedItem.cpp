/*
 * Finds an item code in text and decodes it, either to a record for callers that take an item from
 * several sources or straight into the editor's fields; codedRecordOf goes through the file check
 * in isItemCode, while Load_CodedItem decodes without it.
 */
#include "app/CodedItem.h"

#include "app/GeneratedItem.h"

#include <QFileInfo>

namespace vandrel::app {

bool isItemCode(const QString& text)
{
    return !itemcode::codeInText(text).isEmpty() && !QFileInfo(text).isFile();
}

std::optional<std::variant<itemcode::Decoded, QString>> codedItemOf(const QString& text)
{
    if (!isItemCode(text))
        return std::nullopt;
    return itemcode::decode(itemcode::codeInText(text));
}

std::optional<std::variant<SourceRecord, QString>> codedRecordOf(const QString& text)
{
    const auto coded = codedItemOf(text);
    if (!coded)
        return std::nullopt;
    if (const QString* why = std::get_if<QString>(&*coded))
        return *why;
    const itemcode::Item& item = std::get<itemcode::Decoded>(*coded).item;
    return SourceRecord{item.record, item.game == Game::Hellfire};
}

bool Load_CodedItem(Editor& ed, const QString& text)
{
    const QString found = itemcode::codeInText(text);
    // Text in which no code is found is decoded as it stands, so the decoder gives the reason and
    // the error names the text itself.
    const QString code = found.isEmpty() ? text : found;
    const auto decoded = itemcode::decode(code);
    if (const QString* why = std::get_if<QString>(&decoded)) {
        ed.s.LoadingFields = 0;
        ed.error(code, QStringLiteral("Error: ") + *why);
        return false;
    }
    const itemcode::Item& item = std::get<itemcode::Decoded>(decoded).item;
    Load_GeneratedItem(ed, item.record, item.game);
    return true;
}

} // namespace vandrel::app
