/*
 * Chains the file dialog to the save window; a non-empty path also proves ed.prompts is set.
 */
#include "app/PutIntoSave.h"

#include "app/SavedGameCommands.h"

namespace vandrel::app {

void PutItemIntoSave_Click(Editor& ed)
{
    const QString path = askForSavedGame(ed);
    if (!path.isEmpty())
        ed.prompts->showSavedGame(path, true);
}

} // namespace vandrel::app
