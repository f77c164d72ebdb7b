/*
 * Builds a menu whose two actions write the user's choice into the shared pictures object and then
 * call `changed`. The handlers are tied to the menu and keep a reference to `pictures`, which must
 * therefore outlive it; cancelling the folder dialog changes nothing.
 */
#include "ui/GameDataMenu.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace vandrel::ui {

QMenu* makeGameDataMenu(QWidget* window, app::GamePictures& pictures, std::function<void()> changed)
{
    auto* menu = new QMenu(QStringLiteral("&Options"), window);
    menu->setObjectName(QStringLiteral("Options"));

    QAction* folder = menu->addAction(QStringLiteral("Game Data &Folder..."));
    folder->setObjectName(QStringLiteral("GameDataFolder"));
    QAction* use = menu->addAction(QStringLiteral("&Use the Game's Pictures"));
    use->setObjectName(QStringLiteral("UseGamePictures"));
    use->setCheckable(true);
    use->setChecked(pictures.wanted());

    QObject::connect(folder, &QAction::triggered, menu, [window, &pictures, use, changed] {
        QString start = pictures.chosenFolder().value_or(QString());
        // The dialog opens at the chosen folder, else at the one folder() reports, else at the
        // home directory.
        if (start.isEmpty())
            if (const auto found = pictures.folder())
                start = QFile::decodeName(found->c_str());
        const QString chosen =
            QFileDialog::getExistingDirectory(window, QStringLiteral("Game Data Folder"), start.isEmpty() ? QDir::homePath() : start);
        if (chosen.isEmpty())
            return;
        pictures.chooseFolder(chosen);
        // Choosing a folder means wanting its pictures.
        pictures.setWanted(true);
        // Since setWanted has already run, the toggled handler finds nothing new and returns,
        // which keeps `changed` to one call.
        use->setChecked(true);
        changed();
    });
    QObject::connect(use, &QAction::toggled, menu, [&pictures, changed](bool on) {
        if (on == pictures.wanted())
            return;
        pictures.setWanted(on);
        changed();
    });
    return menu;
}

} // namespace vandrel::ui
