#include "app/SavedItem.h"

#include "app/CodedItem.h"
#include "app/VaultItem.h"

#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "saves/ItemLayout.h"
#include "saves/SavedGame.h"

#include <QFileInfo>

namespace vandrel::app {

namespace {

// The window stays as it was, as after any read that fails.
bool failed(Editor& ed, const QString& name, const QString& description)
{
    ed.s.LoadingFields = 0;
    ed.error(name, QStringLiteral("Error: ") + description);
    return false;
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

bool Load_SavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const saves::SavedItem& item)
{
    const QString name = SaveReference{savePath, item.slot}.name();
    const itemfile::FormatInfo& format = savedRecordFormat(contents.hellfire);
    if (item.record.size() < format.recordLength)
        return failed(ed, name, QStringLiteral("The record is too short."));
    ed.s.CurrentFileName = name;
    ed.f.Caption.setCaption(QStringLiteral("Vandrel - [") + name + QStringLiteral("]"));
    itemfile::Load_Record(ed, item.record, format);
    return true;
}

bool Load_SavedItem(Editor& ed, const SaveReference& reference)
{
    const auto opened = saves::openSave(reference.save);
    if (const QString* why = std::get_if<QString>(&opened))
        return failed(ed, reference.name(), *why);
    const auto& contents = std::get<saves::SaveContents>(opened);
    const saves::SavedItem* item = saves::findSlot(contents, reference.slot);
    if (!item)
        return failed(ed, reference.name(), QStringLiteral("the save holds no item in this slot"));
    return Load_SavedItem(ed, reference.save, contents, *item);
}

bool Load_ItemFileOrSavedItem(Editor& ed, const QString& path)
{
    if (isItemCode(path))
        return Load_CodedItem(ed, path);
    if (const auto id = vaultReferenceOf(path))
        return Load_VaultItem(ed, *id);
    if (const auto saved = saveReferenceOf(path))
        return Load_SavedItem(ed, *saved);
    return itemfile::Load_ItemFile(ed, path);
}

QString proposedSavedItemName(const SaveReference& reference)
{
    QString slot = reference.slot;
    return QFileInfo(reference.save).completeBaseName() + QLatin1Char(' ') + slot.replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace vandrel::app
