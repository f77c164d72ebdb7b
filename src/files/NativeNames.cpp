/*
 * Converts file names between the system's raw bytes and QString without losing bytes that are not
 * UTF-8. Each such byte becomes a lone low surrogate, which valid UTF-8 never decodes to, so the
 * way back can tell it from real text.
 */
#include "files/NativeNames.h"

#include <fcntl.h>

namespace vandrel::files {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at`, or 0 when none starts there.
qsizetype validSequence(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t lowest = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2; the next
    // two bytes make it 0x82, then 0x20AC.
    char32_t code = b & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are no UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString fromNativeName(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequence(bytes, at);
        if (length == 0) {
            // Byte 0xFF becomes 0xDCFF. Only one byte is consumed, so a valid sequence right after
            // it is still recognised.
            name.append(QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        name.append(QString::fromUtf8(bytes.sliced(at, length)));
        at += length;
    }
    return name;
}

QByteArray nativeName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    // Runs one step past the end so that the last stretch of ordinary text is written too.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        // A low surrogate after a high one belongs to a real character, as in D83D DCFF, and must
        // not be split.
        const bool escaped = i < name.size() && name[i].unicode() >= EscapeBase + 0x80 && name[i].unicode() <= EscapeBase + 0xFF
            && !(i > 0 && name[i - 1].isHighSurrogate());
        if (i < name.size() && !escaped)
            continue;
        bytes.append(QStringView(name).sliced(start, i - start).toUtf8());
        if (escaped)
            bytes.append(static_cast<char>(name[i].unicode() - EscapeBase));
        start = i + 1;
    }
    return bytes;
}

std::filesystem::path nativePath(const QString& name)
{
    return std::filesystem::path(nativeName(name).toStdString());
}

int openForReading(const QString& name)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang. The caller owns the
    // descriptor and gets -1 on failure.
    return ::open(nativeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace vandrel::files
