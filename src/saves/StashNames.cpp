/*
 * Holds the file names the port and the games go by: it builds the stash's name from the two
 * modes, and checks a given path against the names expected. Only the last part of a path counts,
 * and the answer is either nothing or a line saying what is wrong.
 */
#include "saves/StashNames.h"

#include <QFileInfo>

#include <initializer_list>

namespace vandrel::saves {

QString stashFileName(bool hellfire, bool shareware)
{
    return QLatin1String(shareware ? "stash_spawn" : "stash") + QLatin1String(hellfire ? ".hsv" : ".sv");
}

std::optional<QString> unreadStashName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString lower = name.toLower();
    // The modes are guessed from the name without regard to case, but the comparison is exact:
    // Stash.HSV leads to stash.hsv and is turned down for its capitals.
    const QString read = stashFileName(lower.endsWith(QLatin1String(".hsv")), lower.contains(QLatin1String("spawn")));
    if (name == read)
        return std::nullopt;
    return QStringLiteral("the port never reads a stash named %1; a new stash is made only as %2, letter for letter")
        .arg(name, read);
}

std::optional<QString> heroSaveNameMismatch(const QString& path, bool hellfire, bool shareware)
{
    const QString name = QFileInfo(path).fileName();
    const QString lower = name.toLower();
    auto startsWith = [&](std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes)
            if (lower.startsWith(QLatin1String(p)))
                return true;
        return false;
    };
    const bool sharewareName = startsWith({"spawn", "share_"});
    const bool fullName = startsWith({"single_", "multi_", "hrinfo_"});
    const QString why = QStringLiteral(": the game would not show that hero");
    // Judged by the prefix alone, before the ending is looked at, so spawn_0.bak holding a full
    // game is reported too.
    if (shareware && fullName)
        return QStringLiteral("the save holds a shareware game under a full game's name (%1)").arg(name) + why;
    if (!shareware && sharewareName)
        return QStringLiteral("the save holds a full game under the shareware game's name (%1)").arg(name) + why;
    const bool hsv = lower.endsWith(QLatin1String(".hsv"));
    // Without a known prefix and ending the name promises nothing about Diablo or Hellfire, so
    // nothing can contradict it.
    if (!(sharewareName || fullName) || (!hsv && !lower.endsWith(QLatin1String(".sv"))))
        return std::nullopt;
    if (hsv && !hellfire)
        return QStringLiteral("the save holds a Diablo game under a Hellfire save's name (%1)").arg(name) + why;
    if (!hsv && hellfire)
        return QStringLiteral("the save holds a Hellfire game under a Diablo save's name (%1)").arg(name) + why;
    return std::nullopt;
}

} // namespace vandrel::saves
