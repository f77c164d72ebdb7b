#pragma once

#include <QString>

namespace vandrel::cli {

// How vandrel-item speaks on standard error: every failure is one line,
// "vandrel-item: FILE: reason", the file named once, by its own bytes.
void complain(const QString& file, const QString& reason);
// A line about no file in particular: "vandrel-item: problem".
void complain(const QString& problem);

// Why `path` cannot name a file to write (empty, a folder, a name ending in
// a slash), or "" when it can.
QString notAFileName(const QString& path);

} // namespace vandrel::cli
