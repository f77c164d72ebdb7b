#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item picture [--dir DIR] [--game-data FOLDER] [--spell] FILE -o OUT.png
// Writes the item's picture (or its spell's icon) as the window shows it:
// from the game data when there is some, else from the picture library.
int pictureCommand(const QStringList& args, const QString& programDir);

} // namespace vandrel::cli
