#include "app/SavedGameCommands.h"

#include "app/FileCommands.h"
#include "app/PicturePreview.h"
#include "app/SavedItem.h"
#include "data/Settings.h"
#include "saves/SavedGame.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

void OpenSavedItem_Click(Editor& ed)
{
    if (!ed.prompts || !Ask_SaveChanges(ed))
        return;
    FileDialogRequest request;
    request.filter = QString::fromLatin1(SavedGameFilter);
    request.filterIndex = 1;
    request.initialDir = firstExistingFolder(portSaveFolders());
    if (request.initialDir.isEmpty())
        request.initialDir = ed.s.SettingValues[data::LoadDirIndex];
    const QString path = ed.prompts->openFile(request).value_or(QString());
    if (path.isEmpty())
        return;

    const auto opened = saves::openSave(path);
    if (const QString* why = std::get_if<QString>(&opened)) {
        ed.error(QStringLiteral("Error: %1: %2").arg(path, *why));
        return;
    }
    const auto& contents = std::get<saves::SaveContents>(opened);
    if (contents.items.empty()) {
        ed.message(QStringLiteral("%1 holds no items.").arg(path), QStringLiteral("Open Item from Saved Game"),
                   MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    QList<SavedItemEntry> entries;
    for (const saves::SavedItem& item : contents.items)
        entries.append({item.slot, saves::shownName(item.record),
                        graphicPicture(ed, saves::cursorOf(item.record), contents.hellfire ? Game::Hellfire : Game::Diablo)});
    const QString title = contents.hero.isEmpty() ? QFileInfo(path).fileName()
                                                  : QStringLiteral("%1 (%2)").arg(contents.hero, QFileInfo(path).fileName());
    const std::optional<int> pick = ed.prompts->pickSavedItem(title, entries);
    if (!pick || *pick < 0 || *pick >= entries.size())
        return;
    Load_SavedItem(ed, path, contents, contents.items[size_t(*pick)]);
}

} // namespace vandrel::app
