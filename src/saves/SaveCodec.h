#pragma once

#include "saves/XSha1.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>
#include <variant>

namespace vandrel::saves {

// The passwords the games encode a save's inner files with.
inline constexpr std::string_view SinglePlayerPassword = "xrgyrkj1";
inline constexpr std::string_view MultiPlayerPassword = "szqnlsk1";
inline constexpr std::string_view SharewareSinglePlayerPassword = "adslhfb1";
inline constexpr std::string_view SharewareMultiPlayerPassword = "lshbkfg1";

// The hash state both directions of the codec start from for a password.
XSha1::Digest codecStart(std::string_view password);

// Encodes one inner file as the games do: 64-byte blocks masked with the
// running hash, then an 8-byte footer (checksum, error flag, length of the
// last block).  `plain` must not be empty.
QByteArray encodeInnerFile(QByteArrayView plain, std::string_view password);

enum class DecodeFailure {
    BadLength,      // not 8 bytes of footer after whole 64-byte blocks
    ErrorFlag,      // the footer says the game failed writing it
    BadLastLength,  // the footer's last-block length is not 1..64
    WrongChecksum,  // another password, or damaged bytes
};
// Says what is wrong, to follow "the game file".
QString describe(DecodeFailure failure);

// Every length is checked before it is used; the result is never longer than
// the input.
std::variant<QByteArray, DecodeFailure> decodeInnerFile(QByteArrayView encoded, std::string_view password);

} // namespace vandrel::saves
