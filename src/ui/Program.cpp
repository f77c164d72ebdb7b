/*
 * Starts the program and turns its outcome into the exit code: 2 without a display, 1 when loading
 * ends it, otherwise the event loop's.
 */
#include "ui/Program.h"

#include "saves/ProcessMemory.h"
#include "ui/Appearance.h"
#include "ui/Display.h"
#include "ui/MainWindow.h"

#include <QApplication>

#include <cstdio>

namespace vandrel::ui {

int Main(int argc, char** argv)
{
    saves::keepFreedMemoryForReuse();
    // Has to come before QApplication, whose constructor aborts the process when it cannot reach a
    // display.
    if (const QString missing = missingDisplay(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    QApplication app(argc, argv);
    applyAppearance(app);

    frmMain window;
    if (window.Form_Load(QApplication::arguments().mid(1).join(QLatin1Char(' '))) == app::StartResult::Ended)
        return 1;
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}

} // namespace vandrel::ui
