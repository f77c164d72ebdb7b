#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vandrel::saves {

// The name hashing and table encryption of the games' archives.  Both depend
// on one table of 1280 words that every archive program computes the same way.

enum class NameHash : unsigned {
    Slot = 0,  // where a name's walk through the hash table starts
    NameA = 1, // the two hashes a hash entry stores to recognise the name
    NameB = 2,
    Key = 3,   // the key of the two tables, from their fixed names
};

// The hash of a name, letters upper-cased as the games do.
std::uint32_t hashName(std::string_view name, NameHash kind);

inline constexpr std::uint32_t HashTableKey = 0xC3AF3770;  // hashName("(hash table)", Key)
inline constexpr std::uint32_t BlockTableKey = 0xEC83B3A3; // hashName("(block table)", Key)

// The tables' encryption, word by word in place.  The walk's running value
// follows the plain words, so the two directions differ only in which of the
// two words feeds it.
void encryptWords(std::span<std::uint32_t> words, std::uint32_t key);
void decryptWords(std::span<std::uint32_t> words, std::uint32_t key);

} // namespace vandrel::saves
