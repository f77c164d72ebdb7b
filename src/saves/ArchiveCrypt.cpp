/*
 * Builds a table of 1280 words at compile time and draws on it for both name hashes and the word
 * cipher. Its first four runs of 256 words belong to the four hash kinds, and the fifth, from word
 * 1024, to the cipher.
 */
#include "saves/ArchiveCrypt.h"

#include <array>

namespace vandrel::saves {

namespace {

using CryptTable = std::array<std::uint32_t, 1280>;

constexpr CryptTable makeCryptTable()
{
    CryptTable table{};
    std::uint32_t seed = 0x00100001;
    // The seed passes through all five runs for one i before i moves on, so swapping the two loops
    // would give a different table.
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 5; ++j) {
            seed = (seed * 125 + 3) % 0x2AAAAB;
            const std::uint32_t high = seed & 0xFFFF;
            seed = (seed * 125 + 3) % 0x2AAAAB;
            const std::uint32_t low = seed & 0xFFFF;
            table[j * 256 + i] = high << 16 | low;
        }
    }
    return table;
}

constexpr CryptTable Crypt = makeCryptTable();

constexpr std::uint32_t nextKey(std::uint32_t key) { return ((~key << 21) + 0x11111111u) | (key >> 11); }

} // namespace

std::uint32_t hashName(std::string_view name, NameHash kind)
{
    const unsigned offset = static_cast<unsigned>(kind) * 256;
    std::uint32_t a = 0x7FED7FED;
    std::uint32_t b = 0xEEEEEEEE;
    for (const char ch : name) {
        std::uint32_t c = static_cast<unsigned char>(ch);
        // Only ASCII letters are folded. The unsigned cast above keeps bytes from 0x80 up from
        // becoming huge indexes where char is signed.
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        a = Crypt[offset + c] ^ (a + b);
        b = c + a + b + (b << 5) + 3;
    }
    return a;
}

void encryptWords(std::span<std::uint32_t> words, std::uint32_t key)
{
    std::uint32_t b = 0xEEEEEEEE;
    for (std::uint32_t& w : words) {
        b += Crypt[1024 + (key & 0xFF)];
        const std::uint32_t plain = w;
        w = plain ^ (key + b);
        key = nextKey(key);
        b = plain + b + (b << 5) + 3;
    }
}

void decryptWords(std::span<std::uint32_t> words, std::uint32_t key)
{
    std::uint32_t b = 0xEEEEEEEE;
    for (std::uint32_t& w : words) {
        b += Crypt[1024 + (key & 0xFF)];
        const std::uint32_t plain = w ^ (key + b);
        w = plain;
        key = nextKey(key);
        b = plain + b + (b << 5) + 3;
    }
}

} // namespace vandrel::saves
