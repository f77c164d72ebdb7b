#include "app/ReferenceFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace vandrel::app {

QString Check_IniFile(const Editor& ed)
{
    const QDir dir(ed.programDir);
    const QStringList names = dir.entryList({QString::fromLatin1(ReferenceFileName)}, QDir::Files | QDir::Readable | QDir::Hidden,
                                            QDir::Name);
    // entryList matches name filters without regard to letter case; prefer
    // the exact name when several spellings lie side by side.
    if (names.isEmpty())
        return {};
    const QString exact = QString::fromLatin1(ReferenceFileName);
    return dir.filePath(names.contains(exact) ? exact : names.first());
}

std::optional<data::ReferenceData> readReferenceFile(Editor& ed)
{
    const QString path = Check_IniFile(ed);
    if (path.isEmpty()) {
        ed.error(QStringLiteral("Error 039: Ini File Not Found"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ed.error(QStringLiteral("Error: ") + file.errorString());
        return std::nullopt;
    }
    // Ask for what the file holds, not for the limit: read() reserves all it
    // is asked for.  One byte more catches a file that grew meanwhile.
    const QByteArray bytes = file.read(std::min(file.size(), MaxReferenceFileSize) + 1);
    if (file.error() != QFileDevice::NoError) {
        ed.error(QStringLiteral("Error: ") + file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > MaxReferenceFileSize) {
        ed.error(QStringLiteral("Error: %1 is too large to be a reference data file.").arg(path));
        return std::nullopt;
    }
    return data::parseReferenceData(bytes);
}

} // namespace vandrel::app
