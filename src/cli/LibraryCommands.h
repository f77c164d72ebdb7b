#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item library [--folder DIR]... [--vault FILE] [--json] [QUERY...]
// vandrel-item grail [--game diablo|hellfire] [--folder DIR]... [--vault FILE] [--json]
// `arguments` are those after the command's name.  Exit status: 0 done,
// 1 a save, a folder given or the vault could not be read, 2 a wrong
// command line or search.
int runLibrary(const QStringList& arguments);
int runGrail(const QStringList& arguments);

} // namespace vandrel::cli
