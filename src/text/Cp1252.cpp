/*
 * Converts between byte strings and QString one character per byte, through a table for 0x80 to
 * 0x9F and by equal value elsewhere.
 */
#include "text/Cp1252.h"

#include <QList>

#include <array>

namespace vandrel::text {

namespace {

// Bytes 0x80..0x9F; all other bytes are their own Latin-1 code point.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charOf(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? HighTable[b - 0x80] : char16_t(b);
}

// Gives -1 for a character without a byte; U+0080 is one, since the table gives byte 0x80 to
// U+20AC.
int byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < HighTable.size(); ++i)
        if (HighTable[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

QString fromCp1252(const char* data, qsizetype size)
{
    // The buffer starts uninitialised, so the loop has to write all of its characters.
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(charOf(static_cast<unsigned char>(data[i])));
    return out;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF becomes one '?' and not two.
    for (const uint c : text.toUcs4()) {
        const int b = byteOf(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

} // namespace vandrel::text
