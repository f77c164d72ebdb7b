#pragma once

#include <QString>
#include <QStringList>

namespace vandrel::cli {

// vandrel-item save list [--json] SAVE
// vandrel-item save extract SAVE SLOT -o OUT
// vandrel-item save put [--to PLACE] [--replace] [--force] [--yes] [--dir DIR] [--json] SAVE ITEM
// vandrel-item save remove [--force] [--json] SAVE SLOT
// vandrel-item save check [--multiplayer] [--json] SAVE...
// `arguments` are those after "save"; `programDir` holds the editor's data
// files, which put reads the item with.  Exit status: 0 done, 1 a file could
// not be read or written (the save is as it was), 2 a wrong command line,
// slot or output name, or a refused change, 3 declined at the Diablo range
// warning, 4 check found something.
int runSave(const QStringList& arguments, const QString& programDir);

} // namespace vandrel::cli
