#pragma once

#include "bytes/ByteView.h"
#include "form/Picture.h"

#include <optional>

namespace vandrel::dib {

// A device-independent bitmap as a bitmap resource stores it: the info
// header, the colour table and the pixel rows, without a file header.
// Uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel (16 and 32 also with
// colour masks), rows bottom-up or top-down; 8 and 4 bits per pixel also
// run-length encoded (BI_RLE8, BI_RLE4).  The result is opaque.  Nothing
// when the bitmap is damaged, compressed otherwise or implausibly large.
std::optional<Picture> decodeBitmap(bytes::ByteView dib);

// The image of an icon or cursor: a DIB of twice the image's height holding
// the colour rows and then the 1-bit mask whose set bits are transparent.
// A 32-bit image with any alpha in it is taken by its alpha instead.
std::optional<Picture> decodeIconImage(bytes::ByteView dib);

} // namespace vandrel::dib
