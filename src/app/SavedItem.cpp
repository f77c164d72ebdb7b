#include "app/SavedItem.h"

#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "saves/ItemLayout.h"
#include "saves/SavedGame.h"

#include <QFileInfo>

namespace vandrel::app {

namespace {

void failed(Editor& ed, const QString& description)
{
    ed.f.Reload.setEnabled(false);
    ed.s.LoadingFields = 0;
    ed.error(QStringLiteral("Error: ") + description);
}

} // namespace

const itemfile::FormatInfo& savedRecordFormat(bool hellfire)
{
    const itemfile::Format wanted = hellfire ? itemfile::Format::Hif : itemfile::Format::Itm;
    for (const itemfile::FormatInfo& f : itemfile::Formats)
        if (f.format == wanted)
            return f;
    return itemfile::Formats[0];
}

bool isSlotName(const QString& slot)
{
    return std::holds_alternative<saves::Place>(saves::parseSlot(slot));
}

std::optional<SaveReference> saveReferenceOf(const QString& path)
{
    const qsizetype colon = path.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    SaveReference reference{path.left(colon), path.mid(colon + 1)};
    if (!isSlotName(reference.slot) || QFileInfo(path).isFile())
        return std::nullopt;
    return reference;
}

void Load_SavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const saves::SavedItem& item)
{
    const QString name = SaveReference{savePath, item.slot}.name();
    const itemfile::FormatInfo& format = savedRecordFormat(contents.hellfire);
    if (item.record.size() < format.recordLength)
        return failed(ed, QStringLiteral("the record in %1 is too short.").arg(name));
    ed.s.CurrentFileName = name;
    ed.f.Caption.setCaption(QStringLiteral("Vandrel - [") + name + QStringLiteral("]"));
    itemfile::Load_Record(ed, item.record, format);
}

void Load_SavedItem(Editor& ed, const SaveReference& reference)
{
    const auto opened = saves::openSave(reference.save);
    // The messages name no file: the caller shows the reference beside them.
    if (const QString* why = std::get_if<QString>(&opened))
        return failed(ed, *why);
    const auto& contents = std::get<saves::SaveContents>(opened);
    const saves::SavedItem* item = saves::findSlot(contents, reference.slot);
    if (!item)
        return failed(ed, QStringLiteral("the save holds no item in this slot"));
    Load_SavedItem(ed, reference.save, contents, *item);
}

void Load_ItemFileOrSavedItem(Editor& ed, const QString& path)
{
    if (const auto saved = saveReferenceOf(path))
        Load_SavedItem(ed, *saved);
    else
        itemfile::Load_ItemFile(ed, path);
}

QString proposedSavedItemName(const SaveReference& reference)
{
    QString slot = reference.slot;
    return QFileInfo(reference.save).completeBaseName() + QLatin1Char(' ') + slot.replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace vandrel::app
