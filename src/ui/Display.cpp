/*
 * Reads three environment variables and returns an explanation only when all are unset or empty;
 * any one set yields an empty string.
 */
#include "ui/Display.h"

namespace vandrel::ui {

QString missingDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("vandrel: no display found (DISPLAY/WAYLAND_DISPLAY unset); "
                              "use vandrel-item for headless work, or run under xvfb-run");
    return {};
}

} // namespace vandrel::ui
