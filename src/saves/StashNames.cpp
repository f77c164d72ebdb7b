/*
 * Builds the stash file name that goes with a mode, and holds a path's own file name against it.
 */
#include "saves/StashNames.h"

#include <QFileInfo>

namespace vandrel::saves {

QString stashFileName(bool hellfire, bool shareware)
{
    return QLatin1String(shareware ? "stash_spawn" : "stash") + QLatin1String(hellfire ? ".hsv" : ".sv");
}

std::optional<QString> unreadStashName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString lower = name.toLower();
    // The mode is read with case ignored but the names are compared exactly, so Stash.sv is
    // refused and stash.sv named instead.
    const QString read = stashFileName(lower.endsWith(QLatin1String(".hsv")), lower.contains(QLatin1String("spawn")));
    if (name == read)
        return std::nullopt;
    return QStringLiteral("the port never reads a stash named %1; a new stash is made only as %2, letter for letter")
        .arg(name, read);
}

} // namespace vandrel::saves
