#pragma once

#include <QByteArray>
#include <QStringView>

#include <charconv>

namespace vandrel::cli {

// Appends a text as UTF-8.  Field texts are almost always plain ASCII, which
// is copied byte for byte; any other text goes through Qt's own encoder, so
// the bytes are exactly those toUtf8() gives.  Pieces are split only at ASCII
// characters, which never belong to a surrogate pair, so encoding piece by
// piece gives the same bytes as encoding the whole.
inline void appendUtf8(QByteArray& out, QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            out += text.toUtf8();
            return;
        }
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    for (const QChar c : text)
        *to++ = static_cast<char>(c.unicode());
}

inline void appendNumber(QByteArray& out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

} // namespace vandrel::cli
