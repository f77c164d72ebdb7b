#include "saves/XSha1.h"

#include "saves/LittleEndianWord.h"

namespace vandrel::saves {

namespace {

// One round, with the words renamed by the caller instead of moved: the
// sum lands in e, which the next round calls a.
template <typename Mix>
[[gnu::always_inline]] inline void oneRound(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                                            std::uint32_t& e, Mix mix, std::uint32_t kw)
{
    e += smearRotate(a, 5) + mix(b, c, d) + kw;
    b = smearRotate(b, 30);
}

// Twenty rounds with one mixing function and constant, five at a time so
// that the words come back to their names.  Forced inline: left to itself
// GCC keeps the twice-used parity rounds out of line, a tenth slower.
template <typename Mix>
[[gnu::always_inline]] inline void twentyRounds(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                                                std::uint32_t& e, const std::uint32_t* w, Mix mix, std::uint32_t k)
{
    for (int t = 0; t < 20; t += 5) {
        oneRound(a, b, c, d, e, mix, k + w[t]);
        oneRound(e, a, b, c, d, mix, k + w[t + 1]);
        oneRound(d, e, a, b, c, mix, k + w[t + 2]);
        oneRound(c, d, e, a, b, mix, k + w[t + 3]);
        oneRound(b, c, d, e, a, mix, k + w[t + 4]);
    }
}

} // namespace

XSha1::XSha1() : m_h{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

XSha1::XSha1(const Digest& start) : m_h(start) {}

void XSha1::absorb(const std::uint8_t* block)
{
    std::uint32_t w[80]; // each word is written before it is read
    for (int i = 0; i < 16; ++i)
        w[i] = loadLittleEndian(block + 4 * i);
    for (int t = 16; t < 80; ++t)
        w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

    const auto choose = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return d ^ (b & (c ^ d)); };
    const auto parity = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; };
    const auto majority = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return (b & c) | (d & (b | c)); };

    std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4];
    twentyRounds(a, b, c, d, e, w, choose, 0x5A827999u);
    twentyRounds(a, b, c, d, e, w + 20, parity, 0x6ED9EBA1u);
    twentyRounds(a, b, c, d, e, w + 40, majority, 0x8F1BBCDCu);
    twentyRounds(a, b, c, d, e, w + 60, parity, 0xCA62C1D6u);
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
    m_h[4] += e;
}

} // namespace vandrel::saves
