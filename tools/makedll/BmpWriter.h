#pragma once

#include "Canvas.h"

#include <string>

namespace makedll {

enum class Storage { Plain, Rle8WhenSmaller };

// Writes the canvas as a 256-colour Windows bitmap file, its rows stored
// plainly or, where that is smaller, run-length encoded.
void writeBmp(const Canvas& canvas, const std::string& path, Storage storage);

} // namespace makedll
