#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace vandrel::itemcode {

// The characters of a code after its "vandrel:": the payload's bytes in
// base64url digits (A-Z a-z 0-9 - _, which need no escaping in a link), then
// three check characters.  The check characters make two sums over every
// character zero modulo 67: the plain sum, which any changed, dropped or
// added character moves, and the sum weighted by position, which a swap of
// two neighbours moves.  So every such single slip is caught, whatever the
// characters are.
inline constexpr int CheckCharacters = 3;

QString textOf(QByteArrayView payload);

// Why a body is refused before its bytes are looked at.
enum class TextFault { None, Foreign, Damaged };

// The payload of a body of at most `maxBytes` bytes; the characters are
// checked before anything is allocated.  Nothing when the body is refused,
// and `fault` says why.
std::optional<QByteArray> payloadOf(QStringView body, qsizetype maxBytes, TextFault& fault);

// The number of characters a payload of `bytes` bytes takes, checks and all.
constexpr qsizetype textLength(qsizetype bytes) { return (bytes * 8 + 5) / 6 + CheckCharacters; }

// The CRC-32 of zlib and PNG, over the payload before it: heavier damage
// than one slip, which the check characters may miss, stops here.
std::uint32_t crc32(QByteArrayView bytes);

} // namespace vandrel::itemcode
