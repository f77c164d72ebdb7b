#pragma once

#include "bytes/ByteView.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vandrel::dib {

// The palette indices of a run-length encoded bitmap (BI_RLE8 with 8 bits
// per index, BI_RLE4 with 4), one byte per pixel, rows bottom-up as stored.
// Pixels that the data skips (a delta, an early end of line or of the
// bitmap) keep index 0, and data that ends without its end-of-bitmap code
// leaves the rest at index 0 too.  Nothing when a run or a delta leaves the
// image: such data is damaged, not merely short.
std::optional<std::vector<std::uint8_t>> expandRle(bytes::ByteView bits, std::int64_t width, std::int64_t height,
                                                   unsigned bitsPerIndex);

} // namespace vandrel::dib
