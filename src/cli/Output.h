#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vandrel::cli {

// What the commands print on standard output: text as UTF-8, bytes as they
// are (a file name need not be UTF-8), and JSON one compact object a line.
void out(const QByteArray& bytes);
void out(const QString& text);
void outJson(const QJsonObject& object);

// A wrong command line: the problem in one line, then the command's usage,
// both on standard error; the exit status for it.
int refuseWithUsage(const QString& problem, const char* usage);

} // namespace vandrel::cli
