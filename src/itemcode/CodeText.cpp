#include "itemcode/CodeText.h"

#include <array>

namespace vandrel::itemcode {

namespace {

constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int Modulus = 67; // a prime above the 64 values a character takes

// A character's value in the sums: 1 to 64, so that none counts as nothing.
int valueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 1;
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 27;
    if (u >= '0' && u <= '9')
        return u - '0' + 53;
    if (u == '-')
        return 63;
    if (u == '_')
        return 64;
    return 0;
}

int mod(long long n)
{
    const int r = int(n % Modulus);
    return r < 0 ? r + Modulus : r;
}

} // namespace

QString textOf(QByteArrayView payload)
{
    QString text;
    text.reserve(textLength(payload.size()));
    std::uint32_t bits = 0;
    int held = 0;
    for (const char byte : payload) {
        bits = (bits << 8) | std::uint8_t(byte);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += QLatin1Char(Digits[(bits >> held) & 63]);
        }
    }
    if (held > 0)
        text += QLatin1Char(Digits[(bits << (6 - held)) & 63]);

    long long plain = 0, weighted = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        plain += valueOf(text[i]);
        weighted += (i + 1) * valueOf(text[i]);
    }
    // Three values a, b, c at weights w, w + 1, w + 2 that make both sums
    // zero: a + b + c = t1 and, less w times that, b + 2c = t3.  Some c in
    // 1..64 always gives a and b in range (tried for every t1 and t3).
    const long long w = text.size() + 1;
    const int t1 = mod(-plain);
    const int t3 = mod(-weighted - w * t1);
    for (int c = 1; c <= 64; ++c) {
        const int b = mod(t3 - 2 * c);
        const int a = mod(t1 - b - c);
        if (a >= 1 && a <= 64 && b >= 1 && b <= 64) {
            for (const int v : {a, b, c})
                text += QLatin1Char(Digits[v - 1]);
            return text;
        }
    }
    return {}; // never: see above
}

std::optional<QByteArray> payloadOf(QStringView body, qsizetype maxBytes, TextFault& fault)
{
    fault = TextFault::Damaged;
    if (body.size() > textLength(maxBytes) || body.size() < CheckCharacters + 2)
        return std::nullopt;
    long long plain = 0, weighted = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const int v = valueOf(body[i]);
        if (v == 0) {
            fault = TextFault::Foreign;
            return std::nullopt;
        }
        plain += v;
        weighted += (i + 1) * v;
    }
    if (mod(plain) != 0 || mod(weighted) != 0)
        return std::nullopt;

    const qsizetype digits = body.size() - CheckCharacters;
    if (digits % 4 == 1) // no whole byte ends there
        return std::nullopt;
    QByteArray payload;
    payload.reserve(digits * 6 / 8);
    std::uint32_t bits = 0;
    int held = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        bits = (bits << 6) | std::uint32_t(valueOf(body[i]) - 1);
        held += 6;
        if (held >= 8) {
            held -= 8;
            payload += char((bits >> held) & 0xFF);
        }
    }
    // The bits past the last byte are zero in every code made.
    if ((bits & ((1u << held) - 1)) != 0)
        return std::nullopt;
    fault = TextFault::None;
    return payload;
}

std::uint32_t crc32(QByteArrayView bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ std::uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace vandrel::itemcode
