#include "app/PutIntoSave.h"

#include "app/SavedGameCommands.h"
#include "data/Settings.h"

#include <QFileInfo>

namespace vandrel::app {

void PutItemIntoSave_Click(Editor& ed)
{
    if (!ed.prompts)
        return;
    FileDialogRequest request;
    request.filter = QString::fromLatin1(SavedGameFilter);
    request.initialDir = QString();
    for (const QString& folder : portSaveFolders())
        if (request.initialDir.isEmpty() && QFileInfo(folder).isDir())
            request.initialDir = folder;
    if (request.initialDir.isEmpty())
        request.initialDir = ed.s.SettingValues[data::LoadDirIndex];
    const QString path = ed.prompts->openFile(request).value_or(QString());
    if (!path.isEmpty())
        ed.prompts->showSavedGame(QFileInfo(path).absoluteFilePath(), true);
}

} // namespace vandrel::app
