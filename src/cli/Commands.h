#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item COMMAND ...; `arguments` excludes the program name.
// Exit status: 0 done, 1 a file could not be read or the start-up ended,
// 2 the command line is wrong, 3 the user's answer stopped a save.
int run(const QStringList& arguments, const QString& programDir);

} // namespace vandrel::cli
