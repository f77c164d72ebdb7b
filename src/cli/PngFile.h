#pragma once

#include "form/Picture.h"

#include <QByteArray>

namespace vandrel::cli {

// The picture as a PNG file: 8-bit RGBA, alpha kept, uncompressed deflate
// (the pictures are a few kilobytes; no image library needed without a
// window).
QByteArray pngFile(const Picture& picture);

} // namespace vandrel::cli
