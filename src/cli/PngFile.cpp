/*
 * Turns a picture of packed ARGB pixels into the bytes of a PNG file, built in memory. pngFile
 * lays out the header and the pixel rows, zlibStored wraps the rows in a zlib stream, and chunk
 * frames each part with its length and CRC; numbers in the PNG framing go through putU32, which
 * writes the high byte first.
 */
#include "cli/PngFile.h"

#include <array>

namespace vandrel::cli {

namespace {

std::uint32_t crc32(const QByteArray& bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putU32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>(v >> shift & 0xFF));
}

void chunk(QByteArray& out, const char* type, const QByteArray& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the two are joined first.
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    putU32(out, crc32(typed));
}

// A zlib stream of stored blocks.
QByteArray zlibStored(const QByteArray& raw)
{
    QByteArray out("\x78\x01", 2);
    constexpr qsizetype Block = 65535;
    qsizetype at = 0;
    // The loop runs at least once, so empty input still gets the final block a deflate stream must
    // end with.
    do {
        const qsizetype n = std::min(Block, raw.size() - at);
        // The flag marks the last block: 70000 bytes become a block of 65535 with 0 and one of
        // 4465 with 1.
        out.append(static_cast<char>(at + n == raw.size() ? 1 : 0));
        out.append(static_cast<char>(n & 0xFF));
        out.append(static_cast<char>(n >> 8 & 0xFF));
        out.append(static_cast<char>(~n & 0xFF));
        out.append(static_cast<char>(~n >> 8 & 0xFF));
        out.append(raw.constData() + at, n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putU32(out, b << 16 | a);
    return out;
}

} // namespace

QByteArray pngFile(const Picture& picture)
{
    QByteArray header;
    putU32(header, static_cast<std::uint32_t>(picture.width));
    putU32(header, static_cast<std::uint32_t>(picture.height));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter method, no interlace

    QByteArray raw;
    raw.reserve(picture.height * (1 + 4 * picture.width));
    for (int y = 0; y < picture.height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.argb[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
            // PNG wants red first and alpha last: 0x80FF0000 becomes the bytes FF 00 00 80.
            const char rgba[4] = {char(p >> 16 & 0xFF), char(p >> 8 & 0xFF), char(p & 0xFF), char(p >> 24)};
            raw.append(rgba, 4);
        }
    }

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

} // namespace vandrel::cli
