/*
 * Moves items between the editor and the clipboard as text codes. Copying encodes the fields to a
 * record of the item's own game, then the record to a code; either step can fail, and the reason
 * travels back as the variant's QString until a command shows it. Pasting decodes the code before
 * asking about unsaved changes, and loads it last.
 */
#include "app/ItemCodeCommands.h"

#include "app/CodedItem.h"
#include "app/FileCommands.h"
#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "itemfile/RecordCodec.h"

namespace vandrel::app {

namespace {

QString noCode(const QString& why) { return QStringLiteral("The item has no code: ") + why; }

void copy(Editor& ed, const QString& text)
{
    // Without prompts there is no clipboard, and the copy is dropped in silence.
    if (ed.prompts)
        ed.prompts->setClipboardText(text);
}

void copyCode(Editor& ed, const std::variant<itemcode::Code, QString>& code)
{
    if (const QString* why = std::get_if<QString>(&code))
        ed.error(noCode(*why));
    else
        copy(ed, std::get<itemcode::Code>(code).text);
}

} // namespace

std::variant<itemcode::Code, QString> editorItemCode(Editor& ed)
{
    const Game game = ed.s.ItemGame;
    const auto record = itemfile::encodeRecord(ed, game == Game::Hellfire);
    if (const auto* error = std::get_if<itemfile::EncodeError>(&record))
        return error->description;
    return itemcode::encode({game, std::get<QByteArray>(record)});
}

std::variant<QStringList, QString> editorItemPost(Editor& ed)
{
    // The code is made first, so an item without one gives no partial post and the get near the
    // end cannot fail.
    const auto code = editorItemCode(ed);
    if (const QString* why = std::get_if<QString>(&code))
        return noCode(*why);
    const describe::Description d = describe::describeItem(describe::membersFromFields(ed.f), ed.s.ItemGame);
    QStringList lines{d.name};
    for (const describe::Line& line : d.lines)
        lines << line.text;
    if (d.unique) {
        lines << QString() << d.unique->title;
        for (const describe::Line& line : d.unique->lines)
            lines << line.text;
    }
    lines << std::get<itemcode::Code>(code).text;
    return lines;
}

void CopyItemCode_Click(Editor& ed)
{
    copyCode(ed, editorItemCode(ed));
}

void CopyDescription_Click(Editor& ed)
{
    const auto post = editorItemPost(ed);
    // The reason already carries the noCode prefix here, unlike the bare one copyCode receives.
    if (const QString* why = std::get_if<QString>(&post))
        ed.error(*why);
    else
        copy(ed, std::get<QStringList>(post).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

std::optional<SourceRecord> Paste_ItemCode(Editor& ed)
{
    // With no prompts the text is empty, which ends in the same error as a clipboard without a
    // code.
    const QString code = itemcode::codeInText(ed.prompts ? ed.prompts->clipboardText() : QString());
    if (code.isEmpty()) {
        ed.error(QStringLiteral("The clipboard holds no item code: a code starts with %1").arg(QLatin1String(itemcode::Scheme)));
        return std::nullopt;
    }
    // A damaged code is told before the question, and drops nothing.
    const auto decoded = itemcode::decode(code);
    if (const QString* why = std::get_if<QString>(&decoded)) {
        ed.error(code, QStringLiteral("Error: ") + *why);
        return std::nullopt;
    }
    // Cancelling at the question skips the load, so the fields stay as they were.
    if (!Ask_SaveChanges(ed) || !Load_CodedItem(ed, code))
        return std::nullopt;
    // Taken from the decoded code, not from the fields, so the caller gets the bytes the code
    // held.
    const itemcode::Item& item = std::get<itemcode::Decoded>(decoded).item;
    return SourceRecord{item.record, item.game == Game::Hellfire};
}

void PasteItemCode_Click(Editor& ed)
{
    Paste_ItemCode(ed);
}

void copyRecordCode(Editor& ed, const QByteArray& record, bool hellfire)
{
    copyCode(ed, itemcode::encode({hellfire ? Game::Hellfire : Game::Diablo, record}));
}

} // namespace vandrel::app
