/*
 * Turns the flags of a GameMode into the names and the password that tie a save to its game.
 */
#include "heroconvert/GameMode.h"

#include "saves/SaveCodec.h"

namespace vandrel::heroconvert {

QString modeName(GameMode mode)
{
    return QStringLiteral("%1%2 %3")
        .arg(QLatin1String(mode.hellfire ? "Hellfire" : "Diablo"), QLatin1String(mode.shareware ? " shareware" : ""),
             QLatin1String(mode.multiplayer ? "multiplayer" : "single player"));
}

// The hellfire flag plays no part, so a password that fits tells the mode of play but not which of
// the two games.
std::string_view passwordOf(GameMode mode)
{
    if (mode.shareware)
        return mode.multiplayer ? saves::SharewareMultiPlayerPassword : saves::SharewareSinglePlayerPassword;
    return mode.multiplayer ? saves::MultiPlayerPassword : saves::SinglePlayerPassword;
}

QString extensionOf(GameMode mode) { return QLatin1String(mode.hellfire ? ".hsv" : ".sv"); }

QString saveFileName(GameMode mode, int n)
{
    // Shareware Hellfire, single player, n = 3 gives "spawn_3.hsv".
    const char* stem = mode.shareware ? (mode.multiplayer ? "share" : "spawn") : (mode.multiplayer ? "multi" : "single");
    return QStringLiteral("%1_%2%3").arg(QLatin1String(stem)).arg(n).arg(extensionOf(mode));
}

} // namespace vandrel::heroconvert
