/*
 * Composes the finished item and spell pictures, and the placeholders for both, on canvases of
 * fixed size. Each picture is painted from back to front: background and bands first, then the
 * code, the pictogram or school sign, and the label last. The pictogram and sign use coordinates
 * of their own, so the canvas origin is moved for them and put back before the label. A label that
 * does not fit or an unknown school throws, and no canvas is returned.
 */
#include "Pictures.h"

#include "PixelFont.h"

#include <stdexcept>

namespace makedll {

namespace {

// Rows of an item picture: header 0 to 12, coloured rule 13, pictogram 15 to 66, then label lines
// at 69, 76 and 83. The third line ends at row 87, just above the bottom frame at 89, so a taller
// part anywhere pushes the label into the frame.
constexpr int HeaderHeight = 13;
constexpr int PictogramTop = 15;
constexpr int LabelTop = 69;
constexpr int LineStep = GlyphHeight + 2;

void drawLabel(Canvas& c, int width, int margin, int top, int maxLines, const std::string& label, Color color)
{
    // The margin counts on both sides: an item line holds (62 - 6) / 4 = 14 characters, a spell
    // line (47 - 2) / 4 = 11.
    const auto lines = wrapText(label, static_cast<std::size_t>((width - 2 * margin) / GlyphAdvance));
    if (lines.size() > static_cast<std::size_t>(maxLines))
        throw std::runtime_error("\"" + label + "\" needs more than " + std::to_string(maxLines) + " lines");
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawTextCentered(c, width / 2, top + static_cast<int>(i) * LineStep, lines[i], color);
}

// The item's inventory cells in miniature, so its size shows at a glance.
void drawFootprint(Canvas& c, int right, int top, int wide, int high)
{
    // Cells are 3 pixels with a 1 pixel gap, set flush right. With right at 59 and two cells, they
    // start at 52 and 56. Three cells from row 2 end at row 12, the last row of the header.
    for (int j = 0; j < high; ++j)
        for (int i = 0; i < wide; ++i)
            c.fillRect(right - (wide - i) * 4 + 1, top + j * 4, 3, 3, LightGrey);
}

struct School {
    Color dark, mid, bright;
};

// Also the check on school names: drawSchoolSign draws the "none" sign for any name it does not
// know, so this has to run first.
School schoolOf(const std::string& name)
{
    if (name == "fire")
        return {FireDark, RedDark, Orange};
    if (name == "lightning")
        return {LightningDark, BlueDark, BlueLight};
    if (name == "magic")
        return {MagicDark, PurpleDark, PurpleLight};
    if (name == "none")
        return {NoneDark, DimGrey, MidGrey};
    throw std::runtime_error("unknown spell school " + name);
}

// The shapes lie in a box of about 28 pixels whose top left corner is the canvas origin, centred
// near (14, 13).
void drawSchoolSign(Canvas& c, const std::string& school)
{
    if (school == "fire") {
        const std::vector<Point> outer{{14, 0}, {19, 7}, {24, 5}, {25, 14}, {27, 20}, {21, 27}, {7, 27}, {1, 20}, {3, 12}, {8, 15}, {9, 6}};
        c.fillPolygon(outer, Orange);
        c.outline(outer, RedDark);
        c.fillPolygon({{14, 9}, {18, 15}, {20, 21}, {16, 26}, {11, 26}, {8, 21}, {11, 16}}, Yellow);
    } else if (school == "lightning") {
        const std::vector<Point> bolt{{17, 0}, {6, 15}, {13, 15}, {9, 27}, {23, 10}, {15, 10}, {21, 0}};
        c.fillPolygon(bolt, BlueLight);
        c.outline(bolt, White);
    } else if (school == "magic") {
        const std::vector<Point> star{{14, 0}, {17, 10}, {27, 13}, {17, 16}, {14, 27}, {11, 16}, {1, 13}, {11, 10}};
        c.fillPolygon(star, PurpleLight);
        c.outline(star, White);
        c.fillCircle(14, 13, 3, White);
    } else {
        c.ring(14, 13, 10, 7, MidGrey);
        c.line(7, 20, 21, 6, MidGrey, 3);
    }
}

} // namespace

Canvas drawItemPicture(int code, const ItemLook& look, const std::string& label)
{
    Canvas c(ItemWidth, ItemHeight, Panel);
    const Color frame = categoryColor(look.kind);
    c.fillRect(0, 0, ItemWidth, HeaderHeight, PanelLight);
    c.fillRect(0, HeaderHeight, ItemWidth, 1, frame);
    c.frame(0, 0, ItemWidth, ItemHeight, frame);
    drawText(c, 3, 2, std::to_string(code), Text, 2);
    drawFootprint(c, ItemWidth - 3, 2, look.cellsWide, look.cellsHigh);

    // Centres the 52 pixel pictogram in the 62 pixel width, starting at x = 5. Without the reset
    // below, the label would be shifted too.
    c.setOrigin((ItemWidth - PictogramSize) / 2, PictogramTop);
    drawPictogram(c, look);
    c.setOrigin(0, 0);

    drawLabel(c, ItemWidth, 3, LabelTop, 3, label, Text);
    return c;
}

Canvas drawSpellPicture(int code, const std::string& school, const std::string& label)
{
    const School colors = schoolOf(school);
    Canvas c(SpellSize, SpellSize, colors.dark);
    c.fillCircle(SpellSize / 2, 16, 14, colors.mid);
    c.frame(0, 0, SpellSize, SpellSize, colors.bright);
    drawText(c, 3, 3, std::to_string(code), Text);
    // Puts the sign's centre (14, 13) at (23, 16), the centre of the disc drawn above.
    c.setOrigin(SpellSize / 2 - 14, 3);
    drawSchoolSign(c, school);
    c.setOrigin(0, 0);
    drawLabel(c, SpellSize, 1, 33, 2, label, Text);
    return c;
}

Canvas drawItemPlaceholder()
{
    Canvas c(ItemWidth, ItemHeight, Panel);
    c.frame(0, 0, ItemWidth, ItemHeight, DimGrey);
    // Dashes of 2 pixels with gaps of 2, inset by 4; the last one starts at 56 and ends on the
    // right-hand dashed column, 57.
    for (int x = 4; x < ItemWidth - 4; x += 4) {
        c.fillRect(x, 4, 2, 1, DimGrey);
        c.fillRect(x, ItemHeight - 5, 2, 1, DimGrey);
    }
    for (int y = 4; y < ItemHeight - 4; y += 4) {
        c.fillRect(4, y, 1, 2, DimGrey);
        c.fillRect(ItemWidth - 5, y, 1, 2, DimGrey);
    }
    drawTextCentered(c, ItemWidth / 2, ItemHeight / 2 - 3, "ITEM", MidGrey);
    return c;
}

Canvas drawSpellPlaceholder()
{
    Canvas c(SpellSize, SpellSize, Panel);
    c.frame(0, 0, SpellSize, SpellSize, DimGrey);
    c.ring(SpellSize / 2, SpellSize / 2, 17, 16, DimGrey);
    drawTextCentered(c, SpellSize / 2 + 1, SpellSize / 2 - 2, "SPELL", MidGrey);
    return c;
}

} // namespace makedll
