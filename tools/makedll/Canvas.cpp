/*
 * Draws shapes into a buffer of one byte per pixel, held row by row. Every shape ends in plot, the
 * one place that adds the origin and clips, so the shape methods work in unshifted coordinates and
 * may run past the edges. Circles and ellipses share one row-limited fill, polygons are filled
 * scan line by scan line, and lines step from pixel to pixel.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace makedll {

Canvas::Canvas(int width, int height, Color background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), background)
{
}

// Takes canvas coordinates, not origin-relative ones; outside the canvas it answers Black.
std::uint8_t Canvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Black;
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

void Canvas::plot(int x, int y, Color c)
{
    x += m_ox;
    y += m_oy;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y * m_width + x)] = c;
}

void Canvas::fillRect(int x, int y, int w, int h, Color c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            plot(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, Color c)
{
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c, int pen)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Pen 3 is centred on the line; pen 2 reaches one pixel right and down.
    const int lead = (pen - 1) / 2;
    int error = dx + dy;
    for (;;) {
        fillRect(x0 - lead, y0 - lead, pen, pen, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the error from before the step, so one pass may move diagonally: (0,0) to
        // (2,1) visits (1,1) on the way.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillCircle(int cx, int cy, int r, Color c) { fillEllipse(cx, cy, r, r, c); }

void Canvas::ring(int cx, int cy, int outer, int inner, Color c)
{
    for (int y = -outer; y <= outer; ++y)
        for (int x = -outer; x <= outer; ++x) {
            // Adding the radius to its square stands for half a pixel more. An inner radius of 0
            // still leaves the centre pixel open.
            const int d = x * x + y * y;
            if (d <= outer * outer + outer && d > inner * inner + inner)
                plot(cx + x, cy + y, c);
        }
}

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, Color c) { fillEllipseRows(cx, cy, rx, ry, cy - ry, cy + ry, c); }

void Canvas::fillEllipseRows(int cx, int cy, int rx, int ry, int top, int bottom, Color c)
{
    // The half-pixel slack rounds the outline the way one would draw it by hand.
    const long long limit = static_cast<long long>(rx) * rx * ry * ry + static_cast<long long>(rx) * ry * std::max(rx, ry);
    // The row limits are drawing coordinates, cut here to the ellipse's own extent.
    for (int y = std::max(-ry, top - cy); y <= std::min(ry, bottom - cy); ++y)
        for (int x = -rx; x <= rx; ++x) {
            const long long d = static_cast<long long>(x) * x * ry * ry + static_cast<long long>(y) * y * rx * rx;
            if (d <= limit)
                plot(cx + x, cy + y, c);
        }
}

void Canvas::fillPolygon(const std::vector<Point>& points, Color c)
{
    fillPolygon(points, [c](int, int) { return c; });
}

void Canvas::fillPolygon(const std::vector<Point>& points, const std::function<Color(int x, int y)>& paint)
{
    if (points.size() < 3)
        return;
    int top = points[0].y;
    int bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Work in doubled coordinates so pixel centres (2x + 1) stay integers.
    std::vector<int> crossings;
    for (int y = top; y < bottom; ++y) {
        const int yc = 2 * y + 1;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % points.size()];
            const int ya = 2 * a.y;
            const int yb = 2 * b.y;
            // Vertices lie at even and scan lines at odd values, so no line meets a vertex, level
            // edges never count and crossings come in pairs.
            if ((ya <= yc && yb > yc) || (yb <= yc && ya > yc)) {
                const int num = (yc - ya) * (2 * b.x - 2 * a.x);
                // For the edge (0,0) to (4,2) and row 0 this gives 0 + 8 / 4 = 2, which is x = 1.
                crossings.push_back(2 * a.x + num / (yb - ya));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // The range is a pixel wider on both sides because halving truncates; the test then
        // includes the left crossing and excludes the right, so adjoining shapes do not overlap.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = crossings[i] / 2 - 1; x <= crossings[i + 1] / 2 + 1; ++x)
                if (2 * x + 1 >= crossings[i] && 2 * x + 1 < crossings[i + 1])
                    plot(x, y, paint(x, y));
    }
}

void Canvas::outline(const std::vector<Point>& points, Color c)
{
    // The remainder joins the last point back to the first.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        line(a.x, a.y, b.x, b.y, c);
    }
}

} // namespace makedll
