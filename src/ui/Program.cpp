/*
 * Starts the program: without a display it ends with 2, when a running instance takes over the
 * command line with 0, and when loading ends the program with 1. Otherwise the event loop's result
 * is returned.
 */
#include "ui/Program.h"

#include "saves/ProcessMemory.h"
#include "ui/Appearance.h"
#include "ui/Display.h"
#include "instance/SingleProgram.h"
#include "ui/MainWindow.h"

#include <QApplication>

#include <cstdio>

namespace vandrel::ui {

int Main(int argc, char** argv)
{
    saves::keepFreedMemoryForReuse();
    // QApplication's constructor aborts the process when it cannot reach a display, so this test
    // has to come before it.
    if (const QString missing = missingDisplay(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    QApplication app(argc, argv);
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // Another Vandrel of this user runs: it opens what this one was given.
    instance::SingleProgram single(instance::SingleProgram::userSocketPath());
    if (single.start(app::commandLineToHand(commandLine)) == instance::SingleProgram::Start::HandedOver)
        return 0;
    applyAppearance(app);

    frmMain window;
    if (window.Form_Load(commandLine) == app::StartResult::Ended)
        return 1;
    // Form_Load has succeeded by now, so openHanded reaches only a loaded window.
    QObject::connect(&single, &instance::SingleProgram::received, &window, &frmMain::openHanded);
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}

} // namespace vandrel::ui
