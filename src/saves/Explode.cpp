// Unpacking a sector, for the check that a written save reads back.  The
// stream comes from a file on disk, so every step is checked: the header,
// each code, each distance against what has been written so far, and each
// length against the room left.  Every step takes at least one bit, so the
// work is bounded by the stream's length.

#include "saves/Implode.h"

#include "bytes/ByteView.h"
#include "saves/PkwareCodes.h"

#include <array>
#include <cstdint>

namespace vandrel::saves {

namespace {

using namespace pkware;

struct Entry {
    std::uint8_t symbol = 0;
    std::uint8_t bits = 0; // 0: no code starts with these bits
};

// Every code is at most 8 bits long and none is the start of another, so the
// next 8 bits name the symbol.
template <std::size_t Symbols>
constexpr std::array<Entry, 256> decodeTable(const std::array<Code, Symbols>& codes)
{
    std::array<Entry, 256> table{};
    for (std::size_t s = 0; s < Symbols; ++s) {
        const int step = 1 << codes[s].bits;
        for (int next = codes[s].pattern; next < 256; next += step)
            table[std::size_t(next)] = {std::uint8_t(s), codes[s].bits};
    }
    return table;
}

constexpr auto LengthTable = decodeTable(LengthCodes);
constexpr auto DistanceTable = decodeTable(DistanceCodes);

class BitReader {
public:
    BitReader(bytes::ByteView in, std::size_t from) : m_in(in), m_next(from) {}

    std::optional<std::uint32_t> take(int bits)
    {
        if (!fill(bits))
            return std::nullopt;
        const std::uint32_t value = m_buffer & ((1u << bits) - 1);
        m_buffer >>= bits;
        m_count -= bits;
        return value;
    }

    std::optional<int> decode(const std::array<Entry, 256>& table)
    {
        fill(8); // fewer near the end: the code may still be complete
        const Entry e = table[m_buffer & 0xFF];
        if (e.bits == 0 || e.bits > m_count)
            return std::nullopt;
        m_buffer >>= e.bits;
        m_count -= e.bits;
        return e.symbol;
    }

private:
    bool fill(int bits)
    {
        while (m_count < bits && m_next < m_in.size()) {
            m_buffer |= std::uint32_t(m_in.data()[m_next++]) << m_count;
            m_count += 8;
        }
        return m_count >= bits;
    }

    bytes::ByteView m_in;
    std::size_t m_next;
    std::uint32_t m_buffer = 0;
    int m_count = 0;
};

} // namespace

std::optional<QByteArray> explode(QByteArrayView packed, qsizetype size)
{
    const bytes::ByteView in(packed);
    if (size < 0 || in.size() < 2 || in.data()[0] != BinaryMode)
        return std::nullopt;
    const int dictionaryBits = in.data()[1];
    if (dictionaryBits < 4 || dictionaryBits > LargestDictionaryBits)
        return std::nullopt;

    QByteArray out(size, Qt::Uninitialized);
    auto* to = reinterpret_cast<std::uint8_t*>(out.data());
    qsizetype at = 0;
    BitReader bits(in, 2);
    for (;;) {
        const auto isMatch = bits.take(1);
        if (!isMatch)
            return std::nullopt;
        if (*isMatch == 0) {
            const auto literal = bits.take(8);
            if (!literal || at == size)
                return std::nullopt;
            to[at++] = std::uint8_t(*literal);
            continue;
        }
        const auto symbol = bits.decode(LengthTable);
        const auto extra = symbol ? bits.take(LengthExtraBits[std::size_t(*symbol)]) : std::nullopt;
        if (!extra)
            return std::nullopt;
        const int length = LengthBase[std::size_t(*symbol)] + int(*extra);
        if (length == EndMarker)
            break;
        const int lowBits = length == ShortestMatch ? 2 : dictionaryBits;
        const auto high = bits.decode(DistanceTable);
        const auto low = high ? bits.take(lowBits) : std::nullopt;
        if (!low)
            return std::nullopt;
        const qsizetype distance = (qsizetype(*high) << lowBits | qsizetype(*low)) + 1;
        if (distance > at || length > size - at)
            return std::nullopt;
        // One byte at a time: a match may overlap the bytes it makes.
        for (int i = 0; i < length; ++i, ++at)
            to[at] = to[at - distance];
    }
    if (at != size)
        return std::nullopt;
    return out;
}

} // namespace vandrel::saves
