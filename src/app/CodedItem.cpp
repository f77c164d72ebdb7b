/*
 * Recognises item codes, unpacks them and hands the result on, either as a plain record or
 * straight into the editor's fields. The lookups nest: codedRecordOf asks codedItemOf, which asks
 * isItemCode first, so an empty optional means "not a code" and a string inside it says why a code
 * failed.
 */
#include "app/CodedItem.h"

#include "app/GeneratedItem.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vandrel::app {

bool isItemCode(const QString& text)
{
    // The disk is asked only once the text looks like a code; a folder of that name does not
    // count.
    return itemcode::isCodeText(text) && !QFileInfo(text).isFile();
}

std::optional<std::variant<itemcode::Decoded, QString>> codedItemOf(const QString& text)
{
    if (!isItemCode(text))
        return std::nullopt;
    return itemcode::decode(text);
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

bool Load_CodedItem(Editor& ed, const QString& code)
{
    // Decodes directly, without isItemCode, so a file of the same name does not matter here.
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

QString codeInText(const QString& text)
{
    // Anything a code cannot hold ends it: a blank, a line's end, the
    // quotes or brackets a post may put around a link.
    static const QRegularExpression word(QStringLiteral("vandrel:[^\\s\"'<>()\\[\\]{}]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString last;
    // Each match overwrites the one before. "see vandrel:a, (vandrel:b)." ends with "vandrel:b",
    // as the bracket stops the match.
    for (auto it = word.globalMatch(text); it.hasNext();)
        last = it.next().captured();
    // A sentence's full stop or comma after it.
    while (last.endsWith(QLatin1Char('.')) || last.endsWith(QLatin1Char(',')) || last.endsWith(QLatin1Char(';')))
        last.chop(1);
    return last;
}

} // namespace vandrel::app
