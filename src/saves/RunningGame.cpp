#include "saves/RunningGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

#include <unistd.h>

namespace vandrel::saves {

namespace {

constexpr std::array<const char*, 3> GameProgramNames{"devilutionx", "diablo.exe", "hellfire.exe"};

// A process's own files are small; a bound keeps a strange one from costing.
QByteArray readSmall(const QString& path, qint64 limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

// The last part of a path, whichever separator it uses: Wine passes
// Windows paths ("C:\GOG Games\Diablo\Diablo.exe").
QString baseName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1).trimmed();
}

bool isGameName(const QString& name)
{
    for (const char* game : GameProgramNames)
        if (name.compare(QLatin1String(game), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<QString> runningGame(const QString& processes)
{
    const QDir dir(processes);
    const uint me = getuid();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.fileName().toUInt(&number);
        if (!number || entry.ownerId() != me)
            continue;
        const QString folder = entry.filePath();
        // The kernel cuts the name to 15 characters; the command line's first
        // word is whole.
        const QString comm = QString::fromLocal8Bit(readSmall(folder + QStringLiteral("/comm"), 64)).trimmed();
        const QByteArray commandLine = readSmall(folder + QStringLiteral("/cmdline"), 4096);
        const QString program = baseName(QString::fromLocal8Bit(commandLine.left(commandLine.indexOf('\0'))));
        for (const QString& name : {comm, program})
            if (isGameName(name))
                return QStringLiteral("%1 (process %2)").arg(name, entry.fileName());
    }
    return std::nullopt;
}

} // namespace vandrel::saves
