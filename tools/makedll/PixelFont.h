#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace makedll {

// A 3 x 5 capital-letter font of our own, so the text in the pictures does
// not depend on the fonts of the machine that builds them.
constexpr int GlyphWidth = 3;
constexpr int GlyphHeight = 5;
constexpr int GlyphAdvance = GlyphWidth + 1;

int textWidth(const std::string& text, int scale = 1);
void drawText(Canvas& canvas, int x, int y, const std::string& text, Color c, int scale = 1);
void drawTextCentered(Canvas& canvas, int centerX, int y, const std::string& text, Color c, int scale = 1);

// Splits at "|" and wraps at blanks into lines of at most maxChars
// characters.  A word longer than a line is an error in the table.
std::vector<std::string> wrapText(const std::string& text, std::size_t maxChars);

} // namespace makedll
