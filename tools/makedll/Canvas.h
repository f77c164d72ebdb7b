#pragma once

#include "Palette.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace makedll {

struct Point {
    int x, y;
};

// An 8-bit picture with a few drawing operations.  Integer arithmetic only,
// so the same program draws the same pixels on every machine.  Drawing is
// clipped to the canvas and shifted by the current origin.
class Canvas {
public:
    Canvas(int width, int height, Color background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::uint8_t at(int x, int y) const;

    // Later drawing coordinates are relative to this point.
    void setOrigin(int x, int y) { m_ox = x; m_oy = y; }

    void plot(int x, int y, Color c);
    void fillRect(int x, int y, int w, int h, Color c);
    void frame(int x, int y, int w, int h, Color c);
    // A line drawn with a square pen of the given size.
    void line(int x0, int y0, int x1, int y1, Color c, int pen = 1);
    void fillCircle(int cx, int cy, int r, Color c);
    void ring(int cx, int cy, int outer, int inner, Color c);
    void fillEllipse(int cx, int cy, int rx, int ry, Color c);
    // Only the rows from top to bottom (inclusive) of the ellipse.
    void fillEllipseRows(int cx, int cy, int rx, int ry, int top, int bottom, Color c);
    // Even-odd filling sampled at pixel centres.
    void fillPolygon(const std::vector<Point>& points, Color c);
    void fillPolygon(const std::vector<Point>& points, const std::function<Color(int x, int y)>& paint);
    void outline(const std::vector<Point>& points, Color c);

private:
    int m_width;
    int m_height;
    int m_ox = 0;
    int m_oy = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace makedll
