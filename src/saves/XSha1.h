#pragma once

#include <array>
#include <cstdint>

namespace vandrel::saves {

// The games' save codec hashes with a home-made variant of SHA-1 and depends
// on every one of its differences from the real thing: words are read
// little-endian, the message schedule never rotates, there is no padding or
// length block, and the rotate treats its input as a signed number (see
// smearRotate).  Only this exact variant opens a real save.
class XSha1 {
public:
    using Digest = std::array<std::uint32_t, 5>;
    static constexpr int BlockSize = 64;

    XSha1();                              // the standard starting words
    explicit XSha1(const Digest& start);  // carries on from a state

    // Absorbs exactly one 64-byte block; it need not be aligned.
    void absorb(const std::uint8_t* block);

    const Digest& state() const { return m_h; }

private:
    Digest m_h;
};

// The games rotate with a signed shift: when the top bit is set, the bits
// that should wrap round come in as ones instead, so the upper 32 - n bits
// of the result are all ones.  The arithmetic right shift does exactly that
// without a branch.  n is 1..31.
constexpr std::uint32_t smearRotate(std::uint32_t x, int n)
{
    return (x << n) | std::uint32_t(std::int32_t(x) >> (32 - n));
}

} // namespace vandrel::saves
