#pragma once

// The fixed codes of the PKWARE Data Compression Library's streams, shared by
// the packer and the unpacker so that both read the same table.
//
// A stream is two bytes (0 = binary literals, then the dictionary size as a
// power of two: 4, 5 or 6 for 1024, 2048 or 4096 bytes) and then bits, each
// byte's lowest first.  A 0 bit is followed by a literal byte in 8 bits; a 1
// bit by a length code with its extra bits and, unless the length is the end
// marker, a distance code with its low bits.

#include <array>
#include <cstdint>

namespace vandrel::saves::pkware {

inline constexpr int BinaryMode = 0;
inline constexpr int LargestDictionaryBits = 6; // 4096 bytes, what the games use for saves
inline constexpr int ShortestMatch = 2;
inline constexpr int LongestMatch = 518;
inline constexpr int EndMarker = 519; // a length that only ends the stream
inline constexpr int LongestDistanceForTwo = 256; // two-byte matches carry only two low bits

inline constexpr int LengthSymbols = 16;
inline constexpr int DistanceSymbols = 64;

// The length each length symbol starts from and the extra bits after it.
inline constexpr std::array<int, LengthSymbols> LengthBase{3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr std::array<int, LengthSymbols> LengthExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// A code as it goes into the stream: `bits` long, to be written lowest bit
// first.
struct Code {
    std::uint8_t bits = 0;
    std::uint8_t pattern = 0;
};

namespace detail {

// The code lengths in runs: high nibble = run length - 1, low nibble = length.
inline constexpr std::array<std::uint8_t, 6> LengthRuns{0x02, 0x23, 0x24, 0x35, 0x26, 0x17};
inline constexpr std::array<std::uint8_t, 7> DistanceRuns{0x02, 0x14, 0x35, 0xE6, 0xF7, 0x97, 0xF8};

// Canonical codes (shorter first, then by symbol), sent inverted and with the
// code's top bit first.
template <std::size_t Symbols, std::size_t Runs>
constexpr std::array<Code, Symbols> codesFrom(const std::array<std::uint8_t, Runs>& runs)
{
    std::array<int, Symbols> lengths{};
    std::size_t symbol = 0;
    for (std::uint8_t run : runs)
        for (int n = 0; n <= run >> 4; ++n)
            lengths[symbol++] = run & 15;
    std::array<Code, Symbols> codes{};
    int next = 0;
    for (int length = 1; length <= 8; ++length) {
        for (std::size_t s = 0; s < Symbols; ++s) {
            if (lengths[s] != length)
                continue;
            const int inverted = ~next & ((1 << length) - 1);
            int pattern = 0;
            for (int b = 0; b < length; ++b)
                pattern |= ((inverted >> (length - 1 - b)) & 1) << b;
            codes[s] = {std::uint8_t(length), std::uint8_t(pattern)};
            ++next;
        }
        next <<= 1;
    }
    return codes;
}

} // namespace detail

inline constexpr std::array<Code, LengthSymbols> LengthCodes = detail::codesFrom<LengthSymbols>(detail::LengthRuns);
inline constexpr std::array<Code, DistanceSymbols> DistanceCodes =
    detail::codesFrom<DistanceSymbols>(detail::DistanceRuns);

// The values every packer of these streams uses, as a check on the above.
static_assert(LengthCodes[0].bits == 2 && LengthCodes[0].pattern == 0x03);
static_assert(LengthCodes[1].bits == 3 && LengthCodes[1].pattern == 0x05);
static_assert(LengthCodes[15].bits == 7 && LengthCodes[15].pattern == 0x00);
static_assert(DistanceCodes[1].bits == 4 && DistanceCodes[1].pattern == 0x0D);
static_assert(DistanceCodes[63].bits == 8 && DistanceCodes[63].pattern == 0x00);

} // namespace vandrel::saves::pkware
