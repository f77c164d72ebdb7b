// Writes the program's icon as PNG files for the desktop's icon theme:
// makeicons OUTDIR SIZE... gives OUTDIR/SIZE/vandrel.png, the same drawing
// the window shows.
#include "ui/Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: makeicons OUTDIR SIZE...\n", stderr);
        return 2;
    }
    for (const QString& size : args.mid(2)) {
        const QString dir = args[1] + QLatin1Char('/') + size;
        if (!QDir().mkpath(dir) || !vandrel::ui::programIconImage(size.toInt()).save(dir + QStringLiteral("/vandrel.png")))
            return 1;
    }
    return 0;
}
