#include "app/FileCommands.h"

#include "app/SavedGameCommands.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "data/Settings.h"
#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"

#include <QDir>
#include <QFileInfo>

namespace vandrel::app {

namespace {

QString captionFor(const QString& path)
{
    return QStringLiteral("Vandrel - [") + path + QStringLiteral("]");
}

} // namespace

QString loadFolder(const Editor& ed)
{
    const QString last = ed.s.SettingValues[data::LoadDirIndex];
    if (!last.isEmpty() && QFileInfo(last).isDir()
        && QFileInfo(last).canonicalFilePath() != QFileInfo(ed.programDir).canonicalFilePath())
        return last;
    return QDir::homePath();
}

QString proposedName(const QString& currentFileName)
{
    if (currentFileName.isEmpty())
        return {};
    return QFileInfo(currentFileName).completeBaseName();
}

namespace {

bool sameFolder(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Where Save As starts: the item's own folder, else the folder of the last
// save, else the home folder; never the program's own folder, which holds
// the program and not the user's items.
QString saveFolder(const Editor& ed, bool fromSavedGame)
{
    if (!fromSavedGame && !ed.s.CurrentFileName.isEmpty()) {
        const QString own = QFileInfo(ed.s.CurrentFileName).absolutePath();
        if (QFileInfo(own).isDir())
            return own;
    }
    const QString last = ed.s.SettingValues[data::SaveDirIndex];
    if (!last.isEmpty() && QFileInfo(last).isDir() && !sameFolder(last, ed.programDir))
        return last;
    return QDir::homePath();
}

itemfile::SaveResult saveItemAs(Editor& ed)
{
    State& s = ed.s;
    const auto saved = saveReferenceOf(s.CurrentFileName);
    // The item's own format: that of its file, else (a new item, an item
    // from a saved game) that of its game.
    const itemfile::FormatInfo* format = saved ? nullptr : itemfile::formatOf(s.CurrentFileName);
    const bool hellfire = format ? !format->diablo : s.ItemGame == Game::Hellfire;
    s.CurrentFileType = hellfire ? 2 : 3;
    if (!ed.prompts)
        return itemfile::SaveResult::Declined;
    FileDialogRequest request;
    request.fileName = saved ? proposedSavedItemName(*saved) : proposedName(s.CurrentFileName);
    request.filter = QString::fromLatin1(SaveFilter);
    request.filterIndex = s.CurrentFileType;
    request.initialDir = saveFolder(ed, saved.has_value());
    request.defaultSuffix = hellfire ? QStringLiteral("hif") : QStringLiteral("itm");
    QString path;
    for (;;) {
        const auto chosen = ed.prompts->saveFile(request);
        if (!chosen || chosen->isEmpty())
            return itemfile::SaveResult::Declined;
        path = *chosen;
        // A saved game chosen by mistake is refused before it becomes the
        // current file, and the user picks again.
        if (!itemfile::isGameArchive(path))
            break;
        itemfile::refuseGameArchive(ed, path);
    }
    s.CurrentFileName = path;
    ed.f.Caption.setCaption(captionFor(path));
    data::Set_SaveDir(ed, path);
    data::Add_RecentFile(ed, path);
    data::Show_RecentFiles(ed);
    data::Save_Settings(ed);
    return itemfile::Save_ItemFile(ed, path);
}

itemfile::SaveResult saveItem(Editor& ed)
{
    // An item from a saved game is never written back into the save.
    if (ed.s.CurrentFileName.isEmpty() || itemfile::isReadOnlyFormat(ed.s.CurrentFileName)
        || isSavedItemName(ed.s.CurrentFileName) || isVaultItemName(ed.s.CurrentFileName))
        return saveItemAs(ed);
    const itemfile::SaveResult result = itemfile::Save_ItemFile(ed, ed.s.CurrentFileName);
    // The file has become a saved game: the item needs another name.
    return result == itemfile::SaveResult::Refused ? saveItemAs(ed) : result;
}

// The name the question about unsaved changes gives the item.
QString itemName(const QString& currentFileName)
{
    if (currentFileName.isEmpty())
        return QStringLiteral("the new item");
    if (const auto saved = saveReferenceOf(currentFileName))
        return QFileInfo(saved->save).fileName() + QLatin1Char(':') + saved->slot;
    return QFileInfo(currentFileName).fileName();
}

} // namespace

bool Ask_SaveChanges(Editor& ed)
{
    if (!ed.itemChanged() || !ed.prompts)
        return true;
    const Answer answer = ed.message(QStringLiteral("Save changes to %1?").arg(itemName(ed.s.CurrentFileName)),
                                     QStringLiteral("Vandrel"), MessageButtons::SaveDiscardCancel, MessageIcon::Question,
                                     Answer::Save);
    if (answer == Answer::Discard)
        return true;
    return answer == Answer::Save && saveItem(ed) == itemfile::SaveResult::Saved;
}

void New_Click(Editor& ed)
{
    if (!Ask_SaveChanges(ed))
        return;
    ed.s.LoadingFields = 3;
    ed.s.CurrentFileName.clear();
    ed.f.Caption.setCaption(QStringLiteral("Vandrel"));
    ed.f.Reload.setEnabled(false);
    ed.setItemGame(Game::Diablo);
    ed.Reset_Fields();
    ed.freshSeeds();
    ed.s.SeedsDrawnOnRead = {};
    ed.s.LoadingFields = 0;
    ed.setItemUnchanged();
    ed.notice({}, {});
}

void Load_Click(Editor& ed)
{
    if (Ask_SaveChanges(ed))
        Open_ItemFile(ed);
}

void Open_ItemFile(Editor& ed)
{
    if (!ed.prompts)
        return;
    FileDialogRequest request;
    request.filter = QString::fromLatin1(OpenFilter);
    const int type = ed.s.CurrentFileType;
    request.filterIndex = type >= 1 && type <= 4 ? type + 1 : 1;
    request.initialDir = loadFolder(ed);
    itemfile::Load_ItemFile(ed, ed.prompts->openFile(request).value_or(QString()));
}

void Reload_Click(Editor& ed)
{
    if (!Ask_SaveChanges(ed))
        return;
    if (ed.s.CurrentFileName.isEmpty())
        Open_ItemFile(ed);
    else if (const auto saved = saveReferenceOf(ed.s.CurrentFileName))
        Load_SavedItem(ed, *saved);
    else if (const auto id = vaultReferenceOf(ed.s.CurrentFileName))
        Load_VaultItem(ed, *id);
    else
        itemfile::Load_ItemFile(ed, ed.s.CurrentFileName);
}

void Save_Click(Editor& ed)
{
    saveItem(ed);
}

void SaveAs_Click(Editor& ed)
{
    saveItemAs(ed);
}

void LastFile_Click(Editor& ed, int k)
{
    if (k < 1 || k > 4)
        return;
    const int index = data::FirstRecentIndex + k - 1;
    const QString path = ed.s.SettingValues[static_cast<size_t>(index)];
    if (!QFileInfo::exists(path)) {
        data::Remove_RecentFile(ed, index);
    } else if (itemfile::isGameArchive(path)) {
        // A saved game opens in its own window; the item stays as it is.
        Open_SavedGame(ed, path);
    } else if (Ask_SaveChanges(ed)) {
        itemfile::Load_ItemFile(ed, path);
    }
}

void Exit_Click(Editor& ed)
{
    if (ed.prompts)
        ed.prompts->quit();
}

void About_Click(Editor& ed)
{
    if (ed.prompts)
        ed.prompts->showAbout();
}

} // namespace vandrel::app
