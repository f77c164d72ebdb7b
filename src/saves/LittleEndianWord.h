#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Word access for the save codec, whose blocks are always whole 64 bytes:
// no bounds to check, so none of ByteView's cost per word.  Outside bytes
// of unknown length go through ByteView instead.
namespace vandrel::saves {

inline std::uint32_t loadLittleEndian(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

inline void storeLittleEndian(std::uint8_t* p, std::uint32_t v)
{
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, sizeof v);
}

} // namespace vandrel::saves
