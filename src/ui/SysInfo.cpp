/*
 * Starts a desktop system information program found on the PATH, or shows a message. The registry
 * lookup comes first and fails here, which leads on to the search.
 */
#include "ui/SysInfo.h"

#include "ui/AppInfo.h"
#include "ui/MessageBoxes.h"

#include <QProcess>
#include <QStandardPaths>

namespace vandrel::ui {

bool GetKeyValue(std::uint32_t, const QString&, const QString&, QString& KeyVal)
{
    KeyVal.clear();
    return false;
}

QString findSysInfoProgram()
{
    for (const char* name : SysInfoPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    // An empty path tells the caller that no listed program was found.
    return {};
}

void StartSysInfo(QWidget* parent)
{
    // Where a registry names the tool it wins; here the PATH is asked.
    QString path;
    if (!GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), path))
        path = findSysInfoProgram();
    // Started detached, the program outlives this one. A failed start ends in the same message as
    // an empty path.
    if (!path.isEmpty() && QProcess::startDetached(path, {}))
        return;
    showMessageBox(parent, {QStringLiteral("System Information Is Unavailable At This Time"), QString::fromLatin1(ApplicationTitle),
                            MessageButtons::Ok, MessageIcon::None, Answer::Ok});
}

} // namespace vandrel::ui
