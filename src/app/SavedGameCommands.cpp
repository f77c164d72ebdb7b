/*
 * Lets the user choose a saved game, tells whose it is, and opens it. The menu command passes the
 * path from askForSavedGame to Open_SavedGame, which reads the save to pick one of two ways: the
 * save's own window, or a list of items whose pick goes into the editor's fields through
 * Load_SavedItem. Without ed.prompts neither of these two does anything.
 */
#include "app/SavedGameCommands.h"

#include "app/FileCommands.h"
#include "app/PicturePreview.h"
#include "app/SavedItem.h"
#include "data/Settings.h"
#include "itemfile/Writer.h"
#include "saves/SavedGame.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace vandrel::app {

namespace {

QString firstExistingFolder(const QStringList& folders)
{
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            return folder;
    return {};
}

} // namespace

QStringList portSaveFolders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {
        data + QStringLiteral("/diasurgical/devilution"),
        QDir::homePath() + QStringLiteral("/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution"),
    };
}

QString savedGameOwner(const QString& path)
{
    if (!itemfile::isGameArchive(path))
        return {};
    // The stash is told by its file name alone, before openSave is tried, so it gets this fixed
    // word and not a hero's name.
    if (saves::isStashFileName(path))
        return QStringLiteral("Stash");
    const auto opened = saves::openSave(path);
    const auto* contents = std::get_if<saves::SaveContents>(&opened);
    return contents ? contents->hero : QString();
}

namespace {

void pickFromPackedSave(Editor& ed, const QString& path, const saves::SaveContents& contents)
{
    // Asked before the list is shown, because a pick replaces the item in the fields; a refusal
    // ends the command with nothing changed.
    if (!Ask_SaveChanges(ed))
        return;
    QList<SavedItemEntry> entries;
    for (const saves::SavedItem& item : contents.items)
        entries.append({item.slot, saves::shownName(item.record),
                        graphicPicture(ed, saves::cursorOf(item.record), contents.hellfire ? Game::Hellfire : Game::Diablo)});
    const QString title = contents.hero.isEmpty() ? QFileInfo(path).fileName()
                                                  : QStringLiteral("%1 (%2)").arg(contents.hero, QFileInfo(path).fileName());
    const std::optional<int> pick = ed.prompts->pickSavedItem(title, entries);
    // Entries are appended one for each item in the same order, so a checked index into them also
    // fits contents.items. An index out of range counts as a cancel.
    if (!pick || *pick < 0 || *pick >= entries.size())
        return;
    Load_SavedItem(ed, path, contents, contents.items[size_t(*pick)]);
}

} // namespace

void Open_SavedGame(Editor& ed, const QString& path)
{
    if (!ed.prompts)
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!saves::isStashFileName(absolute)) {
        const auto opened = saves::openSave(absolute);
        const auto* contents = std::get_if<saves::SaveContents>(&opened);
        // One regenerated item is enough to choose the list. A stash, a save that cannot be read
        // and a save without items all go on to the window below.
        if (contents && std::any_of(contents->items.begin(), contents->items.end(),
                                    [](const saves::SavedItem& item) { return item.regenerated; }))
            return pickFromPackedSave(ed, absolute, *contents);
    }
    ed.prompts->showSavedGame(absolute, false);
}

QString askForSavedGame(Editor& ed)
{
    if (!ed.prompts)
        return {};
    FileDialogRequest request;
    request.filter = QString::fromLatin1(SavedGameFilter);
    request.initialDir = firstExistingFolder(portSaveFolders());
    // With none of the port's folders present, the dialog starts in the folder used for loading
    // item files.
    if (request.initialDir.isEmpty())
        request.initialDir = loadFolder(ed);
    const QString path = ed.prompts->openFile(request).value_or(QString());
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void OpenSavedGame_Click(Editor& ed)
{
    const QString path = askForSavedGame(ed);
    if (!path.isEmpty())
        Open_SavedGame(ed, path);
}

} // namespace vandrel::app
