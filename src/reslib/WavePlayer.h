#pragma once

#include <QByteArray>

#include <functional>

namespace vandrel {

// Starts a sound and returns at once; true when the sound was accepted.
using WavePlayer = std::function<bool(const QByteArray& wave)>;

// Whether the bytes start like a RIFF WAVE sound.
bool isWaveImage(const QByteArray& bytes);

// The system's own player: hands the WAVE image to the first of paplay,
// pw-play or aplay found on the PATH, as a separate process that removes its
// temporary copy when done.  False when no player is installed or it cannot
// be started.  Never waits for the sound.
bool playWaveWithSystemPlayer(const QByteArray& wave);

} // namespace vandrel
