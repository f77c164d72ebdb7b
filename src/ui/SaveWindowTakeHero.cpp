#include "ui/SaveWindow.h"

#include "saves/RunningGame.h"
#include "ui/TakeHeroDialog.h"

namespace vandrel::ui {

void SaveWindow::takeHero()
{
    // Read afresh from the file: the new save is made of the hero as it is now.
    delete m_takeHero;
    // Asks at the moment of writing, as every change of the window does.
    auto* dialog = new TakeHeroDialog(
        m_save.path(), [this] { return runningGame ? runningGame() : saves::runningGame(); }, this);
    m_takeHero = dialog;
    dialog->show();
}

} // namespace vandrel::ui
