/*
 * Turns a name the user gives into an item in the editor's fields, and keeps that name right when
 * the save changes. A name is tried as an item code, then as a vault reference, then as SAVE:SLOT,
 * and last as an item file. For SAVE:SLOT the save is opened, the slot looked up and its record
 * handed to the item file reader. ed.s.CurrentFileName carries the result, and later calls split
 * it again to learn whether the item came from a save.
 */
#include "app/SavedItem.h"

#include "app/CodedItem.h"
#include "app/VaultItem.h"

#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordFile.h"
#include "saves/ItemLayout.h"
#include "saves/SavedGame.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vandrel::app {

namespace {

// The window stays as it was, as after any read that fails.
bool failed(Editor& ed, const QString& name, const QString& description)
{
    // While LoadingFields is not 0 the value-change handler ignores edits, so a value left
    // standing here would keep the user's later changes from marking the item as changed.
    ed.s.LoadingFields = 0;
    ed.error(name, QStringLiteral("Error: ") + description);
    return false;
}

} // namespace

bool isSlotName(const QString& slot)
{
    return std::holds_alternative<saves::Place>(saves::parseSlot(slot));
}

std::optional<SaveReference> saveReferenceOf(const QString& path)
{
    // Splitting at the last colon keeps a drive letter's colon in the save's name: C:/a.sv:belt/2
    // gives C:/a.sv and belt/2.
    const qsizetype colon = path.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    SaveReference reference{path.left(colon), path.mid(colon + 1)};
    if (QFileInfo(path).isFile())
        return std::nullopt;
    // A slot name that parses is enough, even when the save does not exist; opening it then gives
    // the reason.
    if (isSlotName(reference.slot))
        return reference;
    static const QRegularExpression area(QStringLiteral("^(inventory|belt|body|stash)/"));
    if (area.match(reference.slot).hasMatch() && QFileInfo(reference.save).isFile())
        return reference;
    return std::nullopt;
}

QString noItemInSlot(const saves::SaveContents& contents, const QString& slot)
{
    // Runs of three numbers and more read as one: inventory/0 to inventory/7.
    QStringList names;
    QString runArea;
    // A runFirst of -1 means that no run is open.
    int runFirst = -1, runLast = -1;
    auto endRun = [&] {
        if (runFirst < 0)
            return;
        // A difference of 2 is three slots, so 3 to 5 are joined while 3 and 4 are named singly.
        if (runLast - runFirst >= 2)
            names << QStringLiteral("%1/%2 to %1/%3").arg(runArea).arg(runFirst).arg(runLast);
        else
            for (int n = runFirst; n <= runLast; ++n)
                names << QStringLiteral("%1/%2").arg(runArea).arg(n);
        runFirst = -1;
    };
    for (const saves::SavedItem& item : contents.items) {
        const qsizetype slash = item.slot.indexOf(QLatin1Char('/'));
        bool number = false;
        const int n = item.slot.mid(slash + 1).toInt(&number);
        const QString area = item.slot.left(slash);
        // The runFirst test matters after a slot without a number: runArea and runLast still hold
        // the closed run, and in inventory/3, body/x, inventory/4 the last would extend it and
        // never be listed.
        if (number && area == runArea && n == runLast + 1 && runFirst >= 0) {
            runLast = n;
            continue;
        }
        endRun();
        if (number) {
            runArea = area;
            runFirst = runLast = n;
        } else {
            names << item.slot;
        }
    }
    // The last run is still open when the items end.
    endRun();
    // A slot every save has holds nothing here; another is no slot at all.
    const QString none = isSlotName(slot) ? QStringLiteral("the save holds no item in %1").arg(slot)
                                          : QStringLiteral("the save has no slot %1").arg(slot);
    if (names.isEmpty())
        return none + QStringLiteral(": it holds no item at all");
    return QStringLiteral("%1; its slots with items are %2").arg(none, names.join(QStringLiteral(", ")));
}

void followSavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& before, const saves::SaveContents& after)
{
    const auto reference = saveReferenceOf(ed.s.CurrentFileName);
    // Both paths are made absolute because either may be relative to the current folder.
    if (!reference || QFileInfo(reference->save).absoluteFilePath() != QFileInfo(savePath).absoluteFilePath())
        return;
    const saves::SavedItem* was = saves::findSlot(before, reference->slot);
    if (!was)
        return;
    // The old slot is tried first, so an identical item elsewhere cannot take over the name of one
    // that has not moved.
    if (const saves::SavedItem* now = saves::findSlot(after, reference->slot); now && now->record == was->record)
        return;
    for (const saves::SavedItem& item : after.items) {
        // Items are matched by their record bytes alone; among identical ones the first in the
        // save's order gets the name.
        if (item.record == was->record) {
            ed.s.CurrentFileName = SaveReference{reference->save, item.slot}.name();
            ed.f.Caption.setCaption(QStringLiteral("Vandrel - [") + ed.s.CurrentFileName + QStringLiteral("]"));
            return;
        }
    }
    // The fields hold the only copy the program knows of now.
    ed.s.CurrentFileName.clear();
    ed.f.Caption.setCaption(QStringLiteral("Vandrel"));
    ed.f.Reload.setEnabled(false);
    ed.f.Caption.setChanged(true);
}

void adoptPutItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const QString& slot)
{
    if (!ed.s.CurrentFileName.isEmpty() && !isSavedItemName(ed.s.CurrentFileName))
        return;
    if (const saves::SavedItem* item = saves::findSlot(contents, slot))
        Load_SavedItem(ed, savePath, contents, *item);
}

bool Load_SavedItem(Editor& ed, const QString& savePath, const saves::SaveContents& contents, const saves::SavedItem& item)
{
    const QString name = SaveReference{savePath, item.slot}.name();
    const itemfile::FormatInfo& format = itemfile::recordFileFormat(contents.hellfire);
    // Checked before the name and caption change, so that a short record leaves both as they were.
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
    // The item points into the contents held by opened, which must outlive the load below.
    const saves::SavedItem* item = saves::findSlot(contents, reference.slot);
    if (!item)
        return failed(ed, reference.name(), noItemInSlot(contents, reference.slot));
    return Load_SavedItem(ed, reference.save, contents, *item);
}

// The first kind that recognises the name decides: when its loader fails, the name is not tried as
// another kind.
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
    // A copy, since replace() works in place; the slash would otherwise read as a folder
    // separator.
    QString slot = reference.slot;
    return QFileInfo(reference.save).completeBaseName() + QLatin1Char(' ') + slot.replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace vandrel::app
