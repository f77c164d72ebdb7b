#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item hero convert [--to single|multiplayer] [--game diablo|hellfire]
//                          [--full | --shareware] [--preview] [--keep-in-vault]
//                          [--vault FILE] [--json] SAVE [-o NEW]
// `arguments` are those after "hero".  Exit status: 0 done (or previewed),
// 1 a file could not be read or written, 2 a wrong command line or a
// refused conversion.
int runHero(const QStringList& arguments);

} // namespace vandrel::cli
