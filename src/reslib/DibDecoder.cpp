/*
 * Turns a bitmap that starts at its info header into 32-bit ARGB pixels, top row first. The header
 * is read into one layout record, and unsupported formats and excessive sizes are refused before
 * pixels are allocated; a decoder then reads the palette once and converts the rows. A plain
 * bitmap uses its whole stored height. An icon image uses half of it, because a one-bit mask
 * follows the colour rows, and takes its transparency from the alpha bytes or else from that mask.
 */
#include "DibDecoder.h"

#include "RleExpander.h"

#include <array>
#include <bit>
#include <cstdint>

namespace vandrel::dib {

namespace {

using bytes::ByteView;

constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionRle8 = 1;
constexpr std::uint32_t CompressionRle4 = 2;
constexpr std::uint32_t CompressionMasks = 3;
constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;
// Far beyond any picture box, small enough that the pixels stay affordable.
constexpr std::int64_t MaxSide = 1 << 15;
// Needed besides the side limit: 32768 by 32768 passes that one but has 64 times too many pixels,
// while 32768 by 512 just fits and takes 64 MiB decoded.
constexpr std::int64_t MaxPixels = 1 << 24;

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows stored, always positive
    bool topDown = false;
    unsigned bitCount = 0;
    std::uint32_t compression = CompressionNone;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
    // This and bitsOffset count from the start of the bitmap data, header included.
    std::size_t paletteOffset = 0;
    std::size_t paletteEntries = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t bitsOffset = 0;
};

std::optional<Header> readHeader(ByteView dib)
{
    const auto headerSize = dib.u32(0);
    if (!headerSize)
        return std::nullopt;
    Header h;
    std::uint32_t colorsUsed = 0;
    if (*headerSize == CoreHeaderSize) {
        // The old OS/2 layout: 16-bit sizes and 3-byte colour entries.
        const auto width = dib.u16(4), height = dib.u16(6), bits = dib.u16(10);
        if (!width || !height || !bits)
            return std::nullopt;
        // These sizes are unsigned, so this layout cannot express a top-down image.
        h.width = *width;
        h.height = *height;
        h.bitCount = *bits;
        h.paletteEntrySize = 3;
    } else if (*headerSize >= InfoHeaderSize && dib.contains(0, *headerSize)) {
        // The branch condition guarantees at least 40 bytes, so the fields read here, the last
        // ending at byte 35, can be dereferenced without a test.
        h.width = *dib.i32(4);
        // Widened to 64 bits before the sign is turned, since the lowest 32-bit value has no
        // positive counterpart in 32 bits.
        const std::int64_t height = *dib.i32(8);
        h.topDown = height < 0;
        h.height = h.topDown ? -height : height;
        h.bitCount = *dib.u16(14);
        h.compression = *dib.u32(16);
        colorsUsed = *dib.u32(32);
    } else {
        return std::nullopt;
    }

    std::size_t afterHeader = *headerSize;
    if (h.compression == CompressionMasks) {
        // The masks follow a plain info header and sit inside the longer ones.
        const std::size_t at = *headerSize >= InfoHeaderSize + 12 ? InfoHeaderSize : afterHeader;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto mask = dib.u32(at + 4 * i);
            if (!mask)
                return std::nullopt;
            h.masks[i] = *mask;
        }
        // After a 40-byte header the masks fill bytes 40 to 51, so what follows starts at 52. In a
        // header of 52 bytes or more they are already counted in its size.
        if (at == afterHeader)
            afterHeader += 12;
    } else if (h.bitCount == 16) {
        // Without masks of its own a 16-bit pixel has five bits per colour, red highest, and its
        // top bit is ignored.
        h.masks = {0x7C00, 0x03E0, 0x001F};
    }

    if (h.bitCount <= 8) {
        const std::size_t full = std::size_t{1} << h.bitCount;
        // Zero stands for a full table: 16 entries at 4 bits, 256 at 8. More than 256 is refused,
        // as one index byte could not reach them.
        h.paletteEntries = colorsUsed == 0 ? full : colorsUsed;
        if (h.paletteEntries > 256)
            return std::nullopt;
    } else {
        // An optional colour table that deep pixels do not use.
        if (colorsUsed > dib.size())
            return std::nullopt;
        // Counted all the same, because the pixels start after the table.
        h.paletteEntries = colorsUsed;
    }
    h.paletteOffset = afterHeader;
    // An 8-bit image with a 40-byte header and a full table has its pixels at 40 + 256 * 4 = 1064;
    // with the 12-byte header, at 12 + 256 * 3 = 780.
    h.bitsOffset = afterHeader + h.paletteEntries * h.paletteEntrySize;
    return h;
}

bool runLengthEncoded(const Header& h)
{
    return h.compression == CompressionRle8 || h.compression == CompressionRle4;
}

bool supported(const Header& h)
{
    switch (h.bitCount) {
    case 1:
    case 24:
        return h.compression == CompressionNone;
    // Run-length encoded rows are always stored bottom-up.
    case 4:
        return h.compression == CompressionNone || (h.compression == CompressionRle4 && !h.topDown);
    case 8:
        return h.compression == CompressionNone || (h.compression == CompressionRle8 && !h.topDown);
    case 16:
    case 32:
        return h.compression == CompressionNone || h.compression == CompressionMasks;
    default:
        return false;
    }
}

// Rows are padded to whole groups of four bytes: 5 pixels of 24 bits are 120 bits, which round up
// to 4 groups, or 16 bytes.
std::size_t rowStride(std::int64_t width, unsigned bitCount)
{
    return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

// One colour channel picked out by its mask and stretched to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    // The zero mask had to leave first: it has 32 trailing zeros, and a shift by 32 is undefined.
    // For the mask 0x03E0 the shift is 5 and top is 31, so a channel value of 16 becomes 16 * 255
    // / 31 = 131.
    const int shift = std::countr_zero(mask);
    const std::uint64_t top = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

class Decoder {
public:
    Decoder(const Header& header, ByteView dib) : m_h(header), m_dib(dib)
    {
        // Colours are looked up once per image, not once per pixel.
        for (std::size_t i = 0; i < m_palette.size(); ++i)
            m_palette[i] = readPaletteColor(i);
    }

    // Fills rgb (alpha set to 0xFF) for `rows` image rows from the bits at
    // bitsOffset; false when the bits do not fit in the resource.
    bool decode(std::int64_t rows, Picture& out) const
    {
        // Compressed rows have no fixed length, so the stride arithmetic below cannot find them.
        if (runLengthEncoded(m_h))
            return decodeRle(rows, out);
        const std::size_t stride = rowStride(m_h.width, m_h.bitCount);
        // Taking the whole block at once refuses a truncated image before any pixels are
        // allocated, and makes each row below complete.
        const auto bits = m_dib.sub(m_h.bitsOffset, stride * static_cast<std::size_t>(rows));
        if (!bits)
            return false;
        out.width = static_cast<int>(m_h.width);
        out.height = static_cast<int>(rows);
        out.argb.assign(static_cast<std::size_t>(m_h.width * rows), 0);
        for (std::int64_t y = 0; y < rows; ++y) {
            // Bottom-up images hold the last row first: of 3 rows, output row 0 comes from stored
            // row 2.
            const std::int64_t stored = m_h.topDown ? y : rows - 1 - y;
            const ByteView row = bits->sub(static_cast<std::size_t>(stored) * stride, stride).value_or(ByteView{});
            std::uint32_t* target = out.argb.data() + y * m_h.width;
            for (std::int64_t x = 0; x < m_h.width; ++x)
                target[x] = pixel(row, static_cast<std::size_t>(x));
        }
        return true;
    }

    // The alpha bytes of a 32-bit image, or nothing when all are zero.
    bool hasAlpha(std::int64_t rows) const
    {
        // With masks the fourth byte may belong to a colour, so only the uncompressed layout is
        // searched for alpha.
        if (m_h.bitCount != 32 || m_h.compression != CompressionNone)
            return false;
        const std::size_t stride = rowStride(m_h.width, 32);
        const auto bits = m_dib.sub(m_h.bitsOffset, stride * static_cast<std::size_t>(rows));
        // Rows of 32-bit pixels need no padding, so steps of four from byte 3 meet each pixel's
        // alpha and nothing else.
        for (std::size_t i = 3; bits && i < bits->size(); i += 4)
            if (bits->data()[i] != 0)
                return true;
        return false;
    }

    // Assumes bottom-up rows, which holds because the icon path refuses top-down images first.
    std::uint8_t alphaAt(std::int64_t rows, std::int64_t x, std::int64_t y) const
    {
        const std::size_t stride = rowStride(m_h.width, 32);
        const std::int64_t stored = rows - 1 - y;
        return m_dib.u8(m_h.bitsOffset + static_cast<std::size_t>(stored) * stride + static_cast<std::size_t>(x) * 4 + 3)
            .value_or(0xFF);
    }

private:
    bool decodeRle(std::int64_t rows, Picture& out) const
    {
        // The compressed length is not known here, so the expander gets everything from bitsOffset
        // on. Its result is read as one palette index per pixel, bottom row first.
        const auto indices = expandRle(m_dib.from(m_h.bitsOffset).value_or(ByteView{}), m_h.width, rows, m_h.bitCount);
        if (!indices)
            return false;
        out.width = static_cast<int>(m_h.width);
        out.height = static_cast<int>(rows);
        out.argb.resize(indices->size());
        for (std::int64_t y = 0; y < rows; ++y) {
            const std::uint8_t* row = indices->data() + (rows - 1 - y) * m_h.width;
            std::uint32_t* target = out.argb.data() + y * m_h.width;
            for (std::int64_t x = 0; x < m_h.width; ++x)
                target[x] = paletteColor(row[x]);
        }
        return true;
    }

    std::uint32_t paletteColor(std::size_t index) const { return index < m_palette.size() ? m_palette[index] : 0xFF000000u; }

    std::uint32_t readPaletteColor(std::size_t index) const
    {
        if (index >= m_h.paletteEntries)
            return 0xFF000000u; // out of the table: black, as the format leaves it undefined
        const std::size_t at = m_h.paletteOffset + index * m_h.paletteEntrySize;
        // Entries are stored blue, green, red, and a fourth byte is ignored: 10 20 30 in hex gives
        // 0xFF302010. An entry cut off by the end of the data turns black instead of failing the
        // image.
        const auto b = m_dib.u8(at), g = m_dib.u8(at + 1), r = m_dib.u8(at + 2);
        if (!b || !g || !r)
            return 0xFF000000u;
        return 0xFF000000u | (std::uint32_t{*r} << 16) | (std::uint32_t{*g} << 8) | *b;
    }

    // One pixel of a row the caller has checked holds the whole width.
    std::uint32_t pixel(ByteView row, std::size_t x) const
    {
        switch (m_h.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            return paletteColor((row.u8(x / 8).value_or(0) >> (7 - x % 8)) & 1);
        case 4:
            // The even pixel of a pair is in the high half of the byte, so x = 3 takes the low
            // half of byte 1.
            return paletteColor((row.u8(x / 2).value_or(0) >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
        case 8:
            return paletteColor(row.u8(x).value_or(0));
        case 16:
            return fromMasks(row.u16(2 * x).value_or(0));
        case 24:
            // Stored blue, green, red.
            return 0xFF000000u | (std::uint32_t{row.u8(3 * x + 2).value_or(0)} << 16)
                | (std::uint32_t{row.u8(3 * x + 1).value_or(0)} << 8) | row.u8(3 * x).value_or(0);
        default: {
            const std::uint32_t value = row.u32(4 * x).value_or(0);
            if (m_h.compression == CompressionMasks)
                return fromMasks(value);
            // The fourth byte is dropped here; an icon that uses it as alpha puts it back
            // afterwards.
            return 0xFF000000u | (value & 0x00FFFFFFu);
        }
        }
    }

    std::uint32_t fromMasks(std::uint32_t value) const
    {
        return 0xFF000000u | (channel(value, m_h.masks[0]) << 16) | (channel(value, m_h.masks[1]) << 8)
            | channel(value, m_h.masks[2]);
    }

    // Only a reference, so the header must outlive the decoder.
    const Header& m_h;
    ByteView m_dib;
    std::array<std::uint32_t, 256> m_palette{};
};

// Rows are passed separately because an icon has half the stored height. Testing both sides before
// multiplying keeps the product at 2^30 or less.
bool plausible(const Header& h, std::int64_t rows)
{
    return supported(h) && h.width > 0 && rows > 0 && h.width <= MaxSide && rows <= MaxSide
        && h.width * rows <= MaxPixels;
}

} // namespace

std::optional<Picture> decodeBitmap(ByteView dib)
{
    const auto header = readHeader(dib);
    if (!header || !plausible(*header, header->height))
        return std::nullopt;
    Picture picture;
    if (!Decoder(*header, dib).decode(header->height, picture))
        return std::nullopt;
    return picture;
}

std::optional<Picture> decodeIconImage(ByteView dib)
{
    auto header = readHeader(dib);
    // The stored height counts the colour rows and the mask rows, which
    // are never compressed.
    if (!header || header->topDown || runLengthEncoded(*header))
        return std::nullopt;
    // A stored height of 64 means 32 picture rows; a height of 1 gives none and is refused below.
    const std::int64_t rows = header->height / 2;
    if (!plausible(*header, rows))
        return std::nullopt;

    const Decoder decoder(*header, dib);
    Picture picture;
    if (!decoder.decode(rows, picture))
        return std::nullopt;

    // Any non-zero alpha byte settles transparency alone, and the mask is then neither read nor
    // required. When all are zero, using them would make the whole icon invisible, so the mask
    // decides.
    if (decoder.hasAlpha(rows)) {
        for (std::int64_t y = 0; y < rows; ++y)
            for (std::int64_t x = 0; x < header->width; ++x) {
                std::uint32_t& p = picture.argb[static_cast<std::size_t>(y * header->width + x)];
                p = (p & 0x00FFFFFFu) | (std::uint32_t{decoder.alphaAt(rows, x, y)} << 24);
            }
        return picture;
    }

    // The mask starts right after the colour rows: at 32 by 32 with 4 bits these take 16 * 32 =
    // 512 bytes, and the mask 4 * 32 = 128.
    const std::size_t colorBytes = rowStride(header->width, header->bitCount) * static_cast<std::size_t>(rows);
    const std::size_t maskStride = rowStride(header->width, 1);
    const auto mask = dib.sub(header->bitsOffset + colorBytes, maskStride * static_cast<std::size_t>(rows));
    if (!mask)
        return std::nullopt;
    for (std::int64_t y = 0; y < rows; ++y) {
        // The mask is bottom-up too, with its own stride. A set bit clears the pixel to fully
        // transparent; the others keep the opaque alpha from decoding.
        const std::uint8_t* row = mask->data() + static_cast<std::size_t>(rows - 1 - y) * maskStride;
        for (std::int64_t x = 0; x < header->width; ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1)
                picture.argb[static_cast<std::size_t>(y * header->width + x)] = 0;
    }
    return picture;
}

} // namespace vandrel::dib
