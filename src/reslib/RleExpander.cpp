/*
 * Expands run-length encoded bitmap rows into one index byte per pixel. A loop reads the data two
 * bytes at a time: a nonzero count starts a run, and a zero count makes the second byte a code or
 * the length of a literal stretch. A position in the data and a pixel position are shared by all
 * steps and move on with them, and pixels are written only after fits has accepted the whole
 * stretch.
 */
#include "RleExpander.h"

namespace vandrel::dib {

namespace {

constexpr std::uint8_t Escape = 0;
constexpr std::uint8_t EndOfLine = 0;
constexpr std::uint8_t EndOfBitmap = 1;
constexpr std::uint8_t Delta = 2;

class Expander {
public:
    Expander(bytes::ByteView bits, std::int64_t width, std::int64_t height, unsigned bitsPerIndex)
        : m_bits(bits), m_width(width), m_height(height), m_rle4(bitsPerIndex == 4),
          m_indices(static_cast<std::size_t>(width * height), 0)
    {
    }

    std::optional<std::vector<std::uint8_t>> run()
    {
        for (;;) {
            const auto count = next(), value = next();
            if (!count || !value)
                return std::move(m_indices); // ended early: what was there
            if (*count != Escape) {
                // An encoded run: one index repeated, or two alternating.
                const std::uint8_t first = m_rle4 ? *value >> 4 : *value;
                const std::uint8_t second = m_rle4 ? *value & 0x0F : *value;
                if (!fits(*count))
                    return std::nullopt;
                // With 4 bits per index, count 5 and value 0x3A give the indices 3, A, 3, A, 3.
                for (unsigned i = 0; i < *count; ++i)
                    put(i % 2 == 0 ? first : second);
                continue;
            }
            switch (*value) {
            case EndOfLine:
                m_x = 0;
                // The row is not checked here, so an end of line after the last row is accepted;
                // pixels placed there are refused by fits.
                ++m_y;
                break;
            case EndOfBitmap:
                return std::move(m_indices);
            case Delta: {
                const auto dx = next(), dy = next();
                if (!dx || !dy)
                    return std::move(m_indices);
                m_x += *dx;
                m_y += *dy;
                // Standing exactly at m_width or m_height is allowed, as fits refuses any pixel
                // put there.
                if (m_x > m_width || m_y > m_height)
                    return std::nullopt;
                break;
            }
            default:
                if (!absolute(*value))
                    return std::nullopt;
                if (m_ended)
                    return std::move(m_indices);
            }
        }
    }

private:
    std::optional<std::uint8_t> next() { return m_bits.u8(m_at++); }

    bool fits(unsigned count) const { return m_y < m_height && m_x + count <= m_width; }

    void put(std::uint8_t index)
    {
        m_indices[static_cast<std::size_t>(m_y * m_width + m_x)] = index;
        ++m_x;
    }

    // `count` indices stored as they are, padded to a whole 16-bit word.
    bool absolute(unsigned count)
    {
        if (!fits(count))
            return false;
        const std::size_t bytes = m_rle4 ? (count + 1) / 2 : count;
        for (unsigned i = 0; i < count; ++i) {
            const auto byte = m_bits.u8(m_at + (m_rle4 ? i / 2 : i));
            // Running out of data is no damage: the indices already put are kept, and m_ended
            // tells run to stop and return them.
            if (!byte) {
                m_ended = true;
                return true;
            }
            put(m_rle4 ? (i % 2 == 0 ? *byte >> 4 : *byte & 0x0F) : *byte);
        }
        // Five 4-bit indices take 3 bytes and one of padding, so m_at moves by 4.
        m_at += bytes + bytes % 2;
        return true;
    }

    bytes::ByteView m_bits;
    std::int64_t m_width;
    std::int64_t m_height;
    bool m_rle4;
    std::vector<std::uint8_t> m_indices;
    std::size_t m_at = 0;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    bool m_ended = false;
};

} // namespace

std::optional<std::vector<std::uint8_t>> expandRle(bytes::ByteView bits, std::int64_t width, std::int64_t height,
                                                   unsigned bitsPerIndex)
{
    return Expander(bits, width, height, bitsPerIndex).run();
}

} // namespace vandrel::dib
