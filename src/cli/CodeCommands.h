#pragma once

#include <QString>
#include <QStringList>

namespace vandrel::cli {

// vandrel-item code [--json] ITEM...
// Prints each item's code, one a line; with --json one object a line:
// {"item", "code", "kind": "packed" | "record"}.
int codeCommand(const QStringList& args);

// vandrel-item uncode [--dir DIR] [--yes] [--strict] CODE -o OUT
// Writes the item a code holds to OUT: byte for byte in a file of the item's
// own game, otherwise converted as `convert` converts.
int uncodeCommand(const QStringList& args, const QString& programDir);

} // namespace vandrel::cli
