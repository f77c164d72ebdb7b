/*
 * Draws and measures text in a small built-in font and breaks labels into lines. Text is handled
 * byte by byte: glyphFor finds the bitmap for a character and drawText paints each set bit as a
 * square of scale pixels. Centring relies on textWidth, which must use the same advance as
 * drawText.
 */
#include "PixelFont.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace makedll {

namespace {

struct Glyph {
    char ch;
    std::array<std::uint8_t, GlyphHeight> rows; // bit 2 is the left column
};

// Each number is one row, top to bottom. The A reads 2, 5, 7, 5, 5: a dot in the middle, two at
// the sides, a full bar, then the sides twice.
constexpr Glyph Glyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'\'', {2, 2, 0, 0, 0}}, {'-', {0, 0, 7, 0, 0}}, {'/', {1, 1, 2, 4, 4}}, {'?', {6, 1, 2, 0, 2}},
    {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {'#', {5, 7, 5, 7, 5}}, {'&', {2, 5, 2, 5, 3}},
    {'!', {2, 2, 2, 0, 2}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {':', {0, 2, 0, 2, 0}},
    {'+', {0, 2, 7, 2, 0}}, {' ', {0, 0, 0, 0, 0}},
};

const Glyph& glyphFor(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : Glyphs)
        if (g.ch == ch)
            return g;
    // Anything not in the table becomes a question mark. The '?' entry must stay there, or this
    // call would never end.
    return glyphFor('?');
}

} // namespace

int textWidth(const std::string& text, int scale)
{
    if (text.empty())
        return 0;
    // The gap after the last character is not counted: two characters at scale 2 give (2 * 4 - 1)
    // * 2 = 14.
    return (static_cast<int>(text.size()) * GlyphAdvance - 1) * scale;
}

void drawText(Canvas& canvas, int x, int y, const std::string& text, Color c, int scale)
{
    for (char ch : text) {
        const Glyph& g = glyphFor(ch);
        for (int row = 0; row < GlyphHeight; ++row)
            for (int col = 0; col < GlyphWidth; ++col)
                if (g.rows[static_cast<std::size_t>(row)] & (4 >> col))
                    canvas.fillRect(x + col * scale, y + row * scale, scale, scale, c);
        x += GlyphAdvance * scale;
    }
}

void drawTextCentered(Canvas& canvas, int centerX, int y, const std::string& text, Color c, int scale)
{
    drawText(canvas, centerX - textWidth(text, scale) / 2, y, text, c, scale);
}

// With maxChars 10, "red potion of fire" gives "red potion" (3 + 1 + 6 just fits) and "of fire".
// Blank parts add no line, so "a||b" gives two lines and an empty text none.
std::vector<std::string> wrapText(const std::string& text, std::size_t maxChars)
{
    std::vector<std::string> lines;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '|')) {
        std::stringstream words(part);
        std::string word;
        std::string line;
        while (words >> word) {
            if (word.size() > maxChars)
                throw std::runtime_error("\"" + word + "\" is too long for a line; break it with |");
            // The 1 is the blank that would join the word to the line. Words are never cut, which
            // is why an overlong one is refused above.
            if (!line.empty() && line.size() + 1 + word.size() > maxChars) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // The last line of a part is still pending here; storing it before the next part is what
        // makes "|" force a break.
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace makedll
