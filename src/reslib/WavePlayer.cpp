#include "WavePlayer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

namespace vandrel {

namespace {

// The player and the arguments it needs to play one file quietly.
QStringList findPlayer()
{
    for (const char* name : {"paplay", "pw-play", "aplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (path.isEmpty())
            continue;
        QStringList command{path};
        if (QLatin1String(name) == QLatin1String("aplay"))
            command << QStringLiteral("-q");
        return command;
    }
    return {};
}

} // namespace

bool isWaveImage(const QByteArray& bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

bool playWaveWithSystemPlayer(const QByteArray& wave)
{
    const QStringList player = findPlayer();
    if (player.isEmpty())
        return false;

    // The player reads a file; the detached shell deletes it afterwards, so
    // nothing here has to wait for the sound to end.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vandrel-wave-XXXXXX.wav"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(wave) != wave.size()) {
        file.remove();
        return false;
    }
    file.close();

    const QString script = QStringLiteral("f=$1; shift; \"$@\" \"$f\" >/dev/null 2>&1; rm -f -- \"$f\"");
    QStringList arguments{QStringLiteral("-c"), script, QStringLiteral("vandrel-wave"), file.fileName()};
    arguments += player;
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments)) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace vandrel
