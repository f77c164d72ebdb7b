/*
 * Both forms of complaint end in a single write to standard error, while the two checks only
 * return their answer and print nothing.
 */
#include "cli/Voice.h"

#include "files/NativeNames.h"

#include <QFileInfo>

#include <cstdio>

namespace vandrel::cli {

namespace {

void line(const QByteArray& text)
{
    const QByteArray out = "vandrel-item: " + text + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stderr);
}

} // namespace

void complain(const QString& file, const QString& reason)
{
    // Without a file the line leaves out its "FILE: " part rather than starting with a bare colon.
    if (file.isEmpty())
        return complain(reason);
    line(files::nativeName(file) + ": " + reason.toUtf8());
}

void complain(const QString& problem)
{
    line(problem.toUtf8());
}

QString notAFileName(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("an empty name names no file");
    // The part after the last slash: "out/" gives "", so it is refused even when no such folder
    // exists.
    const QString last = path.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") || QFileInfo(path).isDir())
        return QStringLiteral("a folder, not a file");
    return {};
}

bool asksForHelp(const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("-h") || verb == QLatin1String("help"))
        return true;
    for (const QString& a : arguments) {
        // What follows "--" is plain text, so "list -- --help" gives false.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help"))
            return true;
    }
    return false;
}

} // namespace vandrel::cli
