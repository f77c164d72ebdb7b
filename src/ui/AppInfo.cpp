#include "ui/AppInfo.h"

namespace vandrel::ui {

QString versionLine()
{
    // The numbers come from the project version in CMakeLists.txt.
    return QStringLiteral("Version %1.%2.%3").arg(VANDREL_VERSION_MAJOR).arg(VANDREL_VERSION_MINOR).arg(VANDREL_VERSION_PATCH);
}

} // namespace vandrel::ui
