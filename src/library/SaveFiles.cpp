/*
 * Recognises saves by the ending of their names and stamps a file from a single stat call, without
 * opening it.
 */
#include "library/SaveFiles.h"

#include "files/NativeNames.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace vandrel::library {

std::variant<FileStamp, QString> stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(files::nativeName(path).constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a file");
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return FileStamp{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec)};
}

bool isSaveFileName(const QString& fileName)
{
    // Lowering the case once lets GAME.SV match. The .hsv ending needs its own test, since a name
    // ending in "hsv" does not end in ".sv".
    const QString lower = fileName.toLower();
    return lower.endsWith(QLatin1String(".sv")) || lower.endsWith(QLatin1String(".hsv")) || lower.endsWith(QLatin1String(".drv"));
}

QStringList saveFilesIn(const QString& folder)
{
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isSaveFileName(name))
            found << dir.absoluteFilePath(name);
    return found;
}

} // namespace vandrel::library
