#pragma once

#include <QStringList>

namespace vandrel::cli {

// vandrel-item search save [--vault FILE] NAME QUERY...
// vandrel-item search list [--vault FILE] [--json]
// vandrel-item search remove [--vault FILE] NAME
// `arguments` are those after "search".  Exit status: 0 done, 1 the vault
// could not be read or written, 2 a wrong command line or search, or no
// search kept under that name.
int runSearch(const QStringList& arguments);

} // namespace vandrel::cli
