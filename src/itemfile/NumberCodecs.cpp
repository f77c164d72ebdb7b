/*
 * Turns four bytes of a record into a number and back; both readers share one fetch and differ in
 * whether the top bit counts as a sign.
 */
#include "itemfile/NumberCodecs.h"

#include "bytes/ByteView.h"
#include "text/Numbers.h"

#include <cstdint>

namespace vandrel::itemfile {

namespace {

// `start` counts from 1.
std::optional<std::uint32_t> fourBytes(QByteArrayView data, long long start)
{
    // Zero or less would wrap to a huge offset in the cast below.
    if (start < 1)
        return std::nullopt;
    return bytes::ByteView(data).u32(static_cast<std::size_t>(start - 1));
}

} // namespace

std::optional<double> Get_Number(QByteArrayView Data, long long Start)
{
    const auto v = fourBytes(Data, Start);
    if (!v)
        return std::nullopt;
    return static_cast<double>(static_cast<std::int32_t>(*v));
}

std::optional<double> Get_GoldNumber(QByteArrayView Data, long long Start)
{
    const auto v = fourBytes(Data, Start);
    if (!v)
        return std::nullopt;
    return static_cast<double>(*v);
}

std::optional<std::array<char, 4>> Get_LongNum(double Data)
{
    const auto n = text::wholeInRange(text::roundHalfEven(Data), -16777216, 16777215);
    if (!n)
        return std::nullopt;
    const bool negative = *n < 0;
    // Adding 2^24 to a negative value leaves its low three bytes in two's complement, and the
    // fourth is pure sign: -2 gives 16777214, stored as FE FF FF FF.
    const auto low = static_cast<std::uint32_t>(negative ? *n + 16777216 : *n);
    return std::array<char, 4>{static_cast<char>(low & 0xFF), static_cast<char>((low >> 8) & 0xFF),
                               static_cast<char>(low >> 16), static_cast<char>(negative ? 0xFF : 0)};
}

} // namespace vandrel::itemfile
