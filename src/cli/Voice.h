#pragma once

#include <QString>
#include <QStringList>

namespace vandrel::cli {

// How vandrel-item speaks on standard error: every failure is one line,
// "vandrel-item: FILE: reason", the file named once, by its own bytes.
void complain(const QString& file, const QString& reason);
// A line about no file in particular: "vandrel-item: problem".
void complain(const QString& problem);

// Why `path` cannot name a file to write (empty, a folder, a name ending in
// a slash), or "" when it can.
QString notAFileName(const QString& path);

// Whether a command's arguments ask for its usage: --help anywhere before a
// "--", or -h or help in place of the verb.  (-h elsewhere may be a search
// word to leave out.)
bool asksForHelp(const QStringList& arguments);

} // namespace vandrel::cli
