#pragma once

#include <cstdint>
#include <vector>

namespace vandrel {

// An image that owns its pixels: what the resource library hands out and a
// picture box shows.  Pixels are 0xAARRGGBB, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool isNull() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace vandrel
