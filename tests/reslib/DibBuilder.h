#pragma once

// Builds bitmap, icon and cursor images byte by byte for the reader tests,
// so every test input is spelled out here rather than taken from elsewhere.

#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void put8(Bytes& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value)); }
inline void put16(Bytes& out, unsigned value)
{
    put8(out, value & 0xFF);
    put8(out, (value >> 8) & 0xFF);
}
inline void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct DibShape {
    int width = 1;
    int height = 1;              // image rows; an icon stores twice as many
    unsigned bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB
    std::vector<std::uint32_t> masks;   // written after the header when given
    bool topDown = false;
    // The stored value of pixel (x, y), y counted from the top: a palette
    // index, or the raw 16/24/32-bit pixel.
    std::function<std::uint32_t(int x, int y)> value = [](int, int) { return 0u; };
    // For icons: whether pixel (x, y) is masked out.
    std::function<bool(int x, int y)> masked;
};

inline void putRows(Bytes& out, int width, int height, unsigned bitCount, bool topDown,
                    const std::function<std::uint32_t(int, int)>& value)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
            switch (bitCount) {
            case 1:
            case 4:
                line[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bitCount - bit % 8));
                break;
            default:
                for (unsigned b = 0; b < bitCount / 8; ++b)
                    line[bit / 8 + b] = static_cast<std::uint8_t>(v >> (8 * b));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
}

// The info header, masks, colour table and rows, as a bitmap resource holds them.
inline Bytes makeDib(const DibShape& s)
{
    const bool icon = static_cast<bool>(s.masked);
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(s.width));
    const int storedHeight = icon ? 2 * s.height : s.height;
    put32(out, static_cast<std::uint32_t>(s.topDown ? -storedHeight : storedHeight));
    put16(out, 1);
    put16(out, s.bitCount);
    put32(out, s.compression);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, s.colorsUsed);
    put32(out, 0);
    for (std::uint32_t mask : s.masks)
        put32(out, mask);
    for (std::uint32_t rgb : s.palette)
        put32(out, rgb & 0xFFFFFF);
    putRows(out, s.width, s.height, s.bitCount, s.topDown, s.value);
    if (icon)
        putRows(out, s.width, s.height, 1, false, [&](int x, int y) { return s.masked(x, y) ? 1u : 0u; });
    return out;
}

// A .bmp file: the 14-byte file header in front of the DIB.
inline Bytes makeBmpFile(const DibShape& s)
{
    const Bytes dib = makeDib(s);
    const std::uint32_t bitsOffset = 14 + 40 + static_cast<std::uint32_t>((s.masks.size() + s.palette.size()) * 4);
    Bytes out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    put32(out, 0);
    put32(out, bitsOffset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

struct IconImage {
    DibShape shape;
    unsigned hotspotX = 0; // cursors only
    unsigned hotspotY = 0;
};

// An .ico (type 1) or .cur (type 2) file listing the images in order.
inline Bytes makeIconFile(const std::vector<IconImage>& images, bool cursor)
{
    Bytes out;
    put16(out, 0);
    put16(out, cursor ? 2 : 1);
    put16(out, static_cast<unsigned>(images.size()));
    std::vector<Bytes> dibs;
    for (const IconImage& image : images)
        dibs.push_back(makeDib(image.shape));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const DibShape& s = images[i].shape;
        put8(out, static_cast<unsigned>(s.width & 0xFF));
        put8(out, static_cast<unsigned>(s.height & 0xFF));
        put8(out, s.bitCount < 8 ? 1u << s.bitCount : 0u);
        put8(out, 0);
        put16(out, cursor ? images[i].hotspotX : 1);
        put16(out, cursor ? images[i].hotspotY : s.bitCount);
        put32(out, static_cast<std::uint32_t>(dibs[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const Bytes& dib : dibs)
        out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace fixtures
