#include "saves/XSha1.h"

#include "bytes/ByteView.h"

namespace vandrel::saves {

std::uint32_t smearRotate(std::uint32_t x, int n)
{
    if (x & 0x80000000u)
        return (0xFFFFFFFFu << n) | (x >> (32 - n));
    return (x << n) | (x >> (32 - n));
}

XSha1::XSha1() : m_h{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

XSha1::XSha1(const Digest& start) : m_h(start) {}

void XSha1::absorb(const std::uint8_t* block)
{
    std::array<std::uint32_t, 80> w{};
    const bytes::ByteView words(block, BlockSize);
    for (int i = 0; i < 16; ++i)
        w[i] = words.u32(4 * std::size_t(i)).value_or(0);
    for (int t = 16; t < 80; ++t)
        w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

    std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f = 0, k = 0;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t temp = smearRotate(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = smearRotate(b, 30);
        b = a;
        a = temp;
    }
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
    m_h[4] += e;
}

} // namespace vandrel::saves
