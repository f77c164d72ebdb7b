#pragma once

#include "Canvas.h"

#include <string>

namespace makedll {

// Writes the canvas as an uncompressed 256-colour Windows bitmap file.
void writeBmp(const Canvas& canvas, const std::string& path);

} // namespace makedll
