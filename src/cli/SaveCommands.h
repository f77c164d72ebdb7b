#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item save list [--json] SAVE
// vandrel-item save extract SAVE SLOT -o OUT
// `arguments` are those after "save".  Exit status: 0 done, 1 the save could
// not be read or OUT not written, 2 a wrong command line, slot or output name.
int runSave(const QStringList& arguments);

} // namespace vandrel::cli
