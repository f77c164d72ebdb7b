// Packing a sector: the longest earlier match at each place, found along
// chains of the places where the same two bytes stood before, with one place
// of look-ahead before a match is taken (a literal first, when the next place
// starts a longer one).  The chains and the look-ahead are bounded, so the
// time per byte is bounded whatever the input.

#include "saves/Implode.h"

#include "saves/PkwareCodes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vandrel::saves {

namespace {

using namespace pkware;

constexpr int DictionaryBits = LargestDictionaryBits;
constexpr int Window = 64 << DictionaryBits; // the farthest a match may reach back
// Enough to find the matches that pay on a save's sectors; a bound on the
// work for inputs that repeat themselves everywhere.
constexpr int MaxChainSteps = 64;
constexpr int LongEnough = 128;

constexpr std::array<std::uint8_t, LongestMatch + 1> SymbolOfLength = [] {
    std::array<std::uint8_t, LongestMatch + 1> symbols{};
    for (int s = 0; s < LengthSymbols; ++s)
        for (int n = 0; n < (1 << LengthExtraBits[s]) && LengthBase[s] + n <= LongestMatch; ++n)
            symbols[LengthBase[s] + n] = std::uint8_t(s);
    return symbols;
}();

class BitWriter {
public:
    explicit BitWriter(qsizetype expected) { m_out.reserve(expected); }

    void put(std::uint32_t value, int bits)
    {
        m_buffer |= std::uint64_t(value) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_out.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    void put(Code code) { put(code.pattern, code.bits); }

    QByteArray finish()
    {
        if (m_count > 0)
            m_out.append(char(m_buffer & 0xFF));
        return std::move(m_out);
    }

private:
    QByteArray m_out;
    std::uint64_t m_buffer = 0;
    int m_count = 0;
};

using Position = std::ptrdiff_t;

struct Match {
    int length = 0;
    int distance = 0;
};

class MatchFinder {
public:
    MatchFinder(const std::uint8_t* data, Position size) : m_data(data), m_size(size), m_previous(std::size_t(size), -1) {}

    // The longest match for the bytes at `at` among the places before it.
    Match longestAt(Position at)
    {
        while (m_inserted < at)
            insert(m_inserted++);
        Match best;
        if (at + ShortestMatch > m_size)
            return best;
        const int longest = int(std::min<Position>(LongestMatch, m_size - at));
        const std::uint8_t* here = m_data + at;
        int steps = 0;
        for (Position candidate = m_head[key(at)]; candidate >= 0 && steps < MaxChainSteps;
             candidate = m_previous[std::size_t(candidate)], ++steps) {
            const Position distance = at - candidate;
            if (distance > Window)
                break;
            const std::uint8_t* there = m_data + candidate;
            // Only a longer match is of use: look first where it must differ.
            if (best.length > 0 && there[best.length] != here[best.length])
                continue;
            int length = ShortestMatch; // the chain's two bytes
            while (length < longest && there[length] == here[length])
                ++length;
            if (length == ShortestMatch && distance > LongestDistanceForTwo)
                continue;
            if (length > best.length) {
                best = {length, int(distance)};
                if (length >= std::min(longest, LongEnough))
                    break;
            }
        }
        return best;
    }

private:
    int key(Position at) const { return m_data[at] | m_data[at + 1] << 8; }

    void insert(Position at)
    {
        if (at + 1 >= m_size)
            return;
        m_previous[std::size_t(at)] = m_head[key(at)];
        m_head[key(at)] = at;
    }

    const std::uint8_t* m_data;
    Position m_size;
    Position m_inserted = 0;
    std::vector<Position> m_head = std::vector<Position>(1 << 16, -1);
    std::vector<Position> m_previous;
};

void putLiteral(BitWriter& out, std::uint8_t byte)
{
    out.put(0, 1);
    out.put(byte, 8);
}

void putLength(BitWriter& out, int length)
{
    const int symbol = length == EndMarker ? LengthSymbols - 1 : SymbolOfLength[length];
    out.put(1, 1);
    out.put(LengthCodes[symbol]);
    out.put(std::uint32_t(length - LengthBase[symbol]), LengthExtraBits[symbol]);
}

void putMatch(BitWriter& out, Match m)
{
    putLength(out, m.length);
    const int lowBits = m.length == ShortestMatch ? 2 : DictionaryBits;
    const std::uint32_t back = std::uint32_t(m.distance - 1);
    out.put(DistanceCodes[back >> lowBits]);
    out.put(back & ((1u << lowBits) - 1), lowBits);
}

} // namespace

QByteArray implode(QByteArrayView data)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    const Position size = data.size();
    BitWriter out(size / 2 + 16);
    out.put(BinaryMode, 8);
    out.put(DictionaryBits, 8);

    MatchFinder finder(bytes, size);
    Position at = 0;
    Match current = finder.longestAt(0);
    while (at < size) {
        if (current.length < ShortestMatch) {
            putLiteral(out, bytes[at]);
            current = finder.longestAt(++at);
            continue;
        }
        if (current.length < LongEnough && at + 1 < size) {
            const Match next = finder.longestAt(at + 1);
            if (next.length > current.length) {
                putLiteral(out, bytes[at]);
                ++at;
                current = next;
                continue;
            }
        }
        putMatch(out, current);
        at += current.length;
        current = finder.longestAt(at);
    }
    putLength(out, EndMarker);
    return out.finish();
}

} // namespace vandrel::saves
