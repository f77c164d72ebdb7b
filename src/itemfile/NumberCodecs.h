#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

namespace vandrel::itemfile {

// The three number codecs of the item record.  Positions are 1-based, as the
// byte at file offset f is at position f + 1 of the contents; a position past
// the end gives nothing instead of reading outside the data.

// The signed 32-bit value of the four bytes at Start..Start+3, least
// significant first.
std::optional<double> Get_Number(QByteArrayView Data, long long Start);

// The unsigned 32-bit value of the same four bytes.
std::optional<double> Get_GoldNumber(QByteArrayView Data, long long Start);

// The four bytes of a value rounded to a whole number, least significant
// first.  Nothing when the rounded value lies outside -16777216..16777215,
// the stretch every field encoded this way is kept in by its range check.
std::optional<std::array<char, 4>> Get_LongNum(double Data);

} // namespace vandrel::itemfile
