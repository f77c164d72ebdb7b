/*
 * Paints a small picture of an item, chosen by its kind string from a table of painter functions.
 * Each painter lays down flat shapes in fixed coordinates relative to the canvas origin, so the
 * caller's origin decides where the picture lands. Later shapes cover earlier ones, which makes
 * the order of calls part of the picture: dark shape first, smaller lighter shape over it,
 * highlights last. Many painters turn the tint string into three related colours, while a few read
 * it as a size or a variant. The same table answers whether a kind can be drawn; the category
 * colours have a table of their own.
 */
#include "ItemPictograms.h"

#include "PixelFont.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace makedll {

namespace {

// Initialised by position throughout, so the order dark, base, light must not change.
struct Shade {
    Color dark, base, light;
};

// A tint that is not in the table yields the painter's own usual colours and raises no error, so a
// misspelt tint shows up only in the picture.
Shade shadeOf(const std::string& tint, Shade usual)
{
    // Built once, on the first call. Some rows borrow a neighbour's colour where the three do not
    // share a name, such as Yellow as the light tone of orange.
    static const std::map<std::string, Shade> shades{
        {"red", {RedDark, Red, RedLight}},          {"blue", {BlueDark, Blue, BlueLight}},
        {"purple", {PurpleDark, Purple, PurpleLight}}, {"orange", {OrangeDark, Orange, Yellow}},
        {"gold", {GoldDark, Gold, GoldLight}},       {"yellow", {GoldDark, Yellow, GoldLight}},
        {"cyan", {BlueDark, Cyan, White}},           {"green", {GreenDark, Green, GreenLight}},
        {"grey", {StoneDark, MidGrey, LightGrey}},   {"brown", {LeatherDark, Leather, LeatherLight}},
    };
    const auto found = shades.find(tint);
    return found == shades.end() ? usual : found->second;
}

// Both ends of a line are drawn, so the streak is h + 1 pixels high.
void shine(Canvas& c, int x, int y, int h) { c.line(x, y, x, y + h, White); }

// ---- potions and other small things ----

void flask(Canvas& c, const ItemLook& look, int radius)
{
    const Shade liquid = shadeOf(look.tint, {RedDark, Red, RedLight});
    // Works upward from the bottom: the outer circle has radius + 1 and so ends on row 50 for
    // either size. Radius 14 gives a centre at 35 and a neck top at 12; radius 18 gives 31 and 4.
    const int cy = 50 - radius - 1;
    const int neckTop = cy - radius - 9;
    c.fillRect(22, neckTop, 8, 10, GlassDark);
    c.fillRect(23, neckTop, 6, 10, Glass);
    c.fillRect(20, neckTop - 5, 12, 6, WoodDark);
    c.fillRect(21, neckTop - 4, 10, 4, Wood);
    c.fillCircle(26, cy, radius + 1, GlassDark);
    c.fillCircle(26, cy, radius, Glass);
    // The liquid is the same circle one pixel smaller, started a third of the radius above the
    // centre. For radius 14 it begins at row 35 - 4 = 31, and the darker sediment at 35 + 7 = 42.
    c.fillEllipseRows(26, cy, radius - 1, radius - 1, cy - radius / 3, cy + radius, liquid.base);
    c.fillEllipseRows(26, cy, radius - 1, radius - 1, cy + radius / 2, cy + radius, liquid.dark);
    // Lies on the first row of the liquid and marks its surface, so its row must follow the one
    // used for the fill.
    c.fillRect(26 - radius / 2, cy - radius / 3, radius, 1, liquid.light);
    c.fillEllipse(26 - radius / 2, cy - radius / 2, 2, 3, White);
}

void potion(Canvas& c, const ItemLook& look) { flask(c, look, 14); }
void bigPotion(Canvas& c, const ItemLook& look) { flask(c, look, 18); }

void elixir(Canvas& c, const ItemLook& look)
{
    const Shade liquid = shadeOf(look.tint, {GoldDark, Gold, GoldLight});
    const std::vector<Point> body{{16, 20}, {22, 14}, {30, 14}, {36, 20}, {36, 48}, {16, 48}};
    c.fillRect(22, 6, 8, 9, GlassDark);
    c.fillRect(23, 6, 6, 9, Glass);
    c.fillRect(21, 2, 10, 5, WoodDark);
    c.fillRect(22, 3, 8, 3, Wood);
    c.fillPolygon(body, Glass);
    // The paint function gets coordinates from before the origin is added, so these row limits
    // hold wherever the picture is placed: glass above row 24, base colour from 24 to 40, dark
    // below.
    c.fillPolygon(body, [&](int, int y) { return y < 24 ? Glass : (y > 40 ? liquid.dark : liquid.base); });
    c.outline(body, GlassDark);
    // Row 24 is where the liquid starts in the fill above; the two numbers change together.
    c.fillRect(17, 24, 19, 1, liquid.light);
    shine(c, 19, 18, 8);
}

void oil(Canvas& c, const ItemLook&)
{
    const std::vector<Point> body{{22, 18}, {30, 18}, {42, 46}, {10, 46}};
    c.fillRect(22, 6, 8, 13, GlassDark);
    c.fillRect(23, 6, 6, 13, Glass);
    c.fillRect(21, 2, 10, 5, Black);
    // Row 28 splits glass from oil, and the darker line drawn on that same row marks the surface.
    c.fillPolygon(body, [](int, int y) { return y < 28 ? Glass : Amber; });
    c.outline(body, GlassDark);
    c.fillRect(14, 28, 24, 1, GoldDark);
    shine(c, 24, 20, 6);
}

void scroll(Canvas& c, const ItemLook&)
{
    c.fillRect(11, 10, 30, 32, Parchment);
    c.frame(11, 10, 30, 32, ParchmentDark);
    // The last of the four lines is shorter, like the end of a paragraph.
    for (int y : {16, 21, 26, 31})
        c.fillRect(15, y, y == 31 ? 14 : 22, 2, MidGrey);
    // The rollers come after the sheet because they cover its ends: the sheet spans rows 10 to 41
    // and the upper roller rows 7 to 12.
    for (int y : {7, 42}) {
        c.fillRect(8, y, 36, 6, ParchmentDark);
        c.fillRect(9, y + 1, 34, 3, Parchment);
        c.fillCircle(8, y + 3, 3, ParchmentDark);
        c.fillCircle(44, y + 3, 3, ParchmentDark);
    }
    c.fillCircle(35, 36, 4, RedDark);
    c.fillCircle(35, 36, 3, Red);
}

// The bottom argument is the centre row of the lowest coin, not the lowest pixel. Each coin sits
// three rows higher and is drawn over the one before it, leaving only that one's rim in view.
// Three coins from row 40 have their centres at 40, 37 and 34.
void coinStack(Canvas& c, int cx, int bottom, int coins)
{
    for (int i = 0; i < coins; ++i) {
        const int y = bottom - i * 3;
        // The dark ellipse lies one row lower than the gold one of the same size, so its lower
        // edge remains as the rim.
        c.fillEllipse(cx, y, 8, 4, GoldDark);
        c.fillEllipse(cx, y - 1, 8, 4, Gold);
        c.fillEllipse(cx, y - 1, 5, 2, GoldLight);
        c.fillEllipse(cx, y - 1, 3, 1, Gold);
    }
}

void gold(Canvas& c, const ItemLook& look)
{
    // Here the tint is an amount. Anything but small or medium gives the large heap.
    if (look.tint == "small") {
        coinStack(c, 26, 40, 3);
    } else if (look.tint == "medium") {
        coinStack(c, 18, 42, 4);
        coinStack(c, 34, 44, 3);
    } else {
        coinStack(c, 14, 44, 4);
        coinStack(c, 38, 44, 5);
        // The tallest stack stands in front, so it is drawn last and overlaps both neighbours.
        coinStack(c, 26, 48, 7);
    }
}

void ringPicture(Canvas& c, const ItemLook& look)
{
    const Shade gem = shadeOf(look.tint, {RedDark, Red, RedLight});
    // The gold band is one pixel narrower on the inside and the outside, which leaves a dark edge
    // along both.
    c.ring(26, 32, 14, 8, GoldDark);
    c.ring(26, 32, 13, 9, Gold);
    c.ring(26, 31, 12, 11, GoldLight);
    // The setting spans rows 9 to 23 and hides the top of the band, which begins at row 18.
    c.fillCircle(26, 16, 7, GoldDark);
    c.fillCircle(26, 16, 5, gem.base);
    c.fillCircle(25, 15, 2, gem.light);
}

void amulet(Canvas& c, const ItemLook& look)
{
    const Shade gem = shadeOf(look.tint, {BlueDark, Blue, BlueLight});
    // Two strands of nine beads mirrored about column 26. At i = 8 both reach (26,28), which the
    // pendant, starting at row 27, then covers.
    for (int i = 0; i <= 8; ++i) {
        c.fillCircle(10 + i * 2, 4 + i * 3, 1, i % 2 ? Gold : GoldDark);
        c.fillCircle(42 - i * 2, 4 + i * 3, 1, i % 2 ? Gold : GoldDark);
    }
    c.fillCircle(26, 38, 11, GoldDark);
    c.fillCircle(26, 38, 9, Gold);
    c.fillCircle(26, 38, 6, gem.dark);
    c.fillCircle(26, 38, 5, gem.base);
    c.fillCircle(24, 36, 2, gem.light);
}

void gem(Canvas& c, const ItemLook& look)
{
    const Shade s = shadeOf(look.tint, {RedDark, Red, RedLight});
    const std::vector<Point> stone{{18, 10}, {34, 10}, {44, 22}, {26, 46}, {8, 22}};
    c.fillPolygon(stone, s.base);
    // The facets are laid over the full stone and share its corners, so moving a corner of the
    // stone means moving it here as well.
    c.fillPolygon({{18, 10}, {34, 10}, {30, 22}, {22, 22}}, s.light);
    c.fillPolygon({{30, 22}, {44, 22}, {26, 46}}, s.dark);
    // The outline comes after the facets, which would otherwise paint over parts of it.
    c.outline(stone, s.dark);
    c.line(8, 22, 44, 22, s.dark);
}

void ear(Canvas& c, const ItemLook&)
{
    c.fillEllipse(26, 26, 13, 19, SkinDark);
    c.fillEllipse(26, 26, 11, 17, Skin);
    c.fillEllipse(28, 22, 6, 10, SkinDark);
    c.fillEllipse(29, 22, 4, 8, Skin);
    // Covers the lower end of the ear, whose outer ellipse reaches row 45, with a straight red
    // edge.
    c.fillRect(18, 40, 12, 6, RedDark);
}

void brain(Canvas& c, const ItemLook&)
{
    c.fillEllipse(26, 28, 20, 15, PinkDark);
    c.fillEllipse(26, 27, 18, 13, Pink);
    c.line(26, 15, 26, 40, PinkDark);
    // The folds mirror each other about column 26, so columns 12 and 20 answer to 40 and 32, and
    // both sides slope down towards the middle.
    for (int y : {20, 27, 34}) {
        c.line(12, y, 20, y + 3, PinkDark);
        c.line(32, y + 3, 40, y, PinkDark);
    }
}

void mushroom(Canvas& c, const ItemLook&)
{
    c.fillRect(21, 24, 10, 22, ParchmentDark);
    c.fillRect(22, 24, 8, 22, Parchment);
    // Only the upper half of each ellipse is used. The inner one stops at row 25 and the outer at
    // 26, which leaves a black underside; the stem starts at row 24, so the cap covers its top.
    c.fillEllipseRows(26, 26, 21, 18, 8, 26, Black);
    c.fillEllipseRows(26, 26, 19, 16, 10, 25, PurpleDark);
    for (Point p : {Point{16, 18}, Point{26, 14}, Point{36, 19}, Point{21, 22}})
        c.fillCircle(p.x, p.y, 2, LightGrey);
}

void book(Canvas& c, const ItemLook& look)
{
    const Shade cover = shadeOf(look.tint, {StoneDark, MidGrey, LightGrey});
    // The pages are the same size as the cover but shifted three right and two down, so after the
    // cover is drawn they show only along the right and bottom edges.
    c.fillRect(13, 7, 30, 40, Parchment);
    c.fillRect(10, 5, 30, 40, cover.dark);
    c.fillRect(11, 6, 28, 38, cover.base);
    c.fillRect(11, 6, 5, 38, cover.dark);
    c.fillCircle(28, 25, 7, GoldDark);
    c.fillCircle(28, 25, 5, cover.light);
    c.fillCircle(28, 25, 2, GoldLight);
    for (int y : {45, 47})
        c.fillRect(14, y, 29, 1, ParchmentDark);
}

void sheet(Canvas& c, int right)
{
    // The right edge wavers by up to four pixels to look torn. Content must stay left of right - 4
    // to remain on the paper at its narrowest row.
    const std::vector<Point> paper{{10, 6}, {right, 6}, {right - 4, 16}, {right, 26}, {right - 3, 36}, {right, 46}, {10, 46}};
    c.fillPolygon(paper, Parchment);
    c.outline(paper, ParchmentDark);
}

void mapPicture(Canvas& c, const ItemLook&)
{
    sheet(c, 44);
    // The trail climbs in equal steps from (14,38) to (34,18), just short of the cross.
    for (int i = 0; i < 6; ++i)
        c.fillRect(14 + i * 4, 38 - i * 4, 2, 2, Red);
    c.line(36, 12, 40, 16, RedDark, 2);
    c.line(40, 12, 36, 16, RedDark, 2);
    for (Point p : {Point{16, 12}, Point{24, 20}, Point{30, 10}, Point{18, 30}})
        c.plot(p.x, p.y, BlueDark);
}

void note(Canvas& c, const ItemLook&)
{
    sheet(c, 40);
    for (int y : {12, 18, 24, 30, 36})
        c.fillRect(14, y, y == 36 ? 12 : 20, 2, MidGrey);
}

void rune(Canvas& c, const ItemLook& look)
{
    const Shade glow = shadeOf(look.tint, {RedDark, Red, RedLight});
    c.fillEllipse(26, 26, 16, 20, StoneDark);
    c.fillEllipse(26, 26, 14, 18, Stone);
    // The three strokes share one thick pen; only the upright then gets a thin bright core, one
    // pixel shorter at both ends so that the glow closes around it.
    c.line(26, 12, 26, 40, glow.base, 3);
    c.line(26, 18, 18, 26, glow.base, 3);
    c.line(26, 26, 34, 34, glow.base, 3);
    c.line(26, 13, 26, 39, glow.light);
}

// ---- weapons, drawn upright ----

void grip(Canvas& c, int top, int length)
{
    // The handle takes rows top to top + length - 1, centred on column 26 like the blade and
    // guard.
    c.fillRect(24, top, 4, length, WoodDark);
    c.fillRect(25, top, 2, length, Wood);
    c.fillCircle(26, top + length + 2, 3, GoldDark);
    c.fillCircle(26, top + length + 2, 2, Gold);
}

// Four rows high, so the callers start the grip at y + 4: the sword has its guard at 35 and its
// grip at 39.
void guard(Canvas& c, int y, int halfWidth)
{
    c.fillRect(26 - halfWidth, y, 2 * halfWidth, 4, GoldDark);
    c.fillRect(27 - halfWidth, y + 1, 2 * halfWidth - 2, 2, Gold);
}

// The point widens by one column for every two rows, so the shoulders lie at top + 2 * halfWidth:
// row 9 for the sword with top 1 and half width 4. The value of bottom must lie below that row or
// the shape folds over itself.
void blade(Canvas& c, int top, int bottom, int halfWidth)
{
    const std::vector<Point> shape{{26, top}, {26 + halfWidth, top + 2 * halfWidth}, {26 + halfWidth, bottom},
                                   {26 - halfWidth, bottom}, {26 - halfWidth, top + 2 * halfWidth}};
    c.fillPolygon(shape, Steel);
    // The left half is repainted lighter, as if lit from the left; the line down the middle then
    // covers the seam.
    c.fillPolygon({{26, top}, {26, bottom}, {26 - halfWidth, bottom}, {26 - halfWidth, top + 2 * halfWidth}}, SteelLight);
    c.outline(shape, SteelDark);
    c.line(26, top + 2 * halfWidth, 26, bottom - 2, SteelDark);
}

void dagger(Canvas& c, const ItemLook&)
{
    blade(c, 10, 32, 4);
    // Starts on the row where the blade ends, so the guard covers the lower edge of the blade's
    // outline.
    guard(c, 32, 9);
    grip(c, 36, 9);
}

void sword(Canvas& c, const ItemLook&)
{
    blade(c, 1, 35, 4);
    guard(c, 35, 11);
    grip(c, 39, 8);
}

void greatSword(Canvas& c, const ItemLook&)
{
    blade(c, 0, 33, 5);
    guard(c, 33, 15);
    grip(c, 37, 10);
}

void curvedSword(Canvas& c, const ItemLook&)
{
    const std::vector<Point> shape{{34, 1}, {33, 8}, {31, 16}, {30, 25}, {30, 35}, {22, 35}, {22, 25}, {24, 15}, {28, 7}};
    c.fillPolygon(shape, Steel);
    // Follows the left edge of the blade point by point, so a change of the curve has to be made
    // in both lists.
    c.fillPolygon({{34, 1}, {28, 7}, {24, 15}, {22, 25}, {22, 35}, {25, 35}, {25, 25}, {27, 16}}, SteelLight);
    c.outline(shape, SteelDark);
    guard(c, 35, 10);
    grip(c, 39, 8);
}

// The bottom row is exclusive, and five columns from 24 to 28 put the centre on 26.
void shaft(Canvas& c, int top, int bottom)
{
    c.fillRect(24, top, 5, bottom - top, WoodDark);
    c.fillRect(25, top, 3, bottom - top, Wood);
    c.fillRect(25, top, 1, bottom - top, WoodLight);
}

void mace(Canvas& c, const ItemLook& look)
{
    shaft(c, 14, 50);
    // The spikes go on before the head, which has radius 10 and hides all but their tips. The
    // diagonal ones use 9 and 9, about 12.7 long, to match the 13 of the straight ones.
    if (look.tint == "spiked")
        for (int i = 0; i < 8; ++i) {
            static constexpr Point Spikes[] = {{0, -13}, {9, -9}, {13, 0}, {9, 9}, {0, 13}, {-9, 9}, {-13, 0}, {-9, -9}};
            c.line(26, 13, 26 + Spikes[i].x, 13 + Spikes[i].y, SteelLight, 2);
        }
    c.fillCircle(26, 13, 10, SteelDark);
    c.fillCircle(26, 13, 8, Steel);
    c.fillCircle(23, 10, 3, SteelLight);
}

void club(Canvas& c, const ItemLook&)
{
    const std::vector<Point> shape{{24, 50}, {29, 50}, {36, 12}, {32, 3}, {20, 3}, {16, 12}};
    c.fillPolygon(shape, Wood);
    c.fillPolygon({{24, 50}, {26, 50}, {22, 12}, {26, 3}, {20, 3}, {16, 12}}, WoodLight);
    c.outline(shape, WoodDark);
    for (Point p : {Point{22, 10}, Point{30, 14}, Point{25, 22}, Point{29, 30}})
        c.fillCircle(p.x, p.y, 1, WoodDark);
}

void hammer(Canvas& c, const ItemLook&)
{
    shaft(c, 14, 50);
    c.fillRect(10, 4, 33, 16, SteelDark);
    c.fillRect(11, 5, 31, 14, Steel);
    c.fillRect(11, 5, 31, 3, SteelLight);
    // The band has the same columns as the shaft, so the handle seems to pass through the head.
    c.fillRect(24, 5, 5, 14, SteelDark);
}

void flail(Canvas& c, const ItemLook&)
{
    shaft(c, 30, 50);
    // Five links step from the top of the handle at (26,27) to (22,15), towards the ball. The
    // inner radius of 0 leaves a hole of one pixel in each link.
    for (int i = 0; i < 5; ++i)
        c.ring(26 - i, 27 - i * 3, 2, 0, i % 2 ? Steel : SteelDark);
    for (int i = 0; i < 8; ++i) {
        static constexpr Point Spikes[] = {{0, -11}, {8, -8}, {11, 0}, {8, 8}, {0, 11}, {-8, 8}, {-11, 0}, {-8, -8}};
        c.line(20, 9, 20 + Spikes[i].x, 9 + Spikes[i].y, SteelLight, 2);
    }
    c.fillCircle(20, 9, 7, SteelDark);
    c.fillCircle(20, 9, 5, Steel);
}

void axe(Canvas& c, const ItemLook&)
{
    shaft(c, 2, 51);
    // The head reaches column 25, over the shaft that begins at 24, so the shaft must be drawn
    // first.
    const std::vector<Point> head{{25, 8}, {15, 3}, {8, 12}, {7, 22}, {10, 30}, {17, 30}, {25, 22}};
    c.fillPolygon(head, Steel);
    c.fillPolygon({{15, 3}, {8, 12}, {7, 22}, {10, 30}, {12, 30}, {11, 22}, {12, 12}, {17, 5}}, SteelLight);
    c.outline(head, SteelDark);
    c.fillRect(28, 9, 5, 10, SteelDark);
}

void bow(Canvas& c, const ItemLook&)
{
    // The limbs follow a parabola from tip to tip.
    for (int y = 2; y <= 50; ++y) {
        // At row 26 the offset is 0 and x is 14; at rows 2 and 50 it is 576 * 18 / 576 = 18 and x
        // is 32, next to the string at 33. The multiplication has to come first, since dividing
        // first would give 0 for every row but the tips.
        const int x = 14 + (y - 26) * (y - 26) * 18 / 576;
        c.fillRect(x, y, 4, 1, WoodDark);
        c.fillRect(x + 1, y, 2, 1, Wood);
    }
    c.fillRect(15, 23, 4, 7, LeatherDark);
    c.line(33, 3, 33, 49, LightGrey);
    // The arrow lies on row 26, the axis of the curve, and covers both the grip and the string.
    c.line(8, 26, 44, 26, WoodLight, 2);
    c.fillPolygon({{43, 22}, {50, 26}, {43, 30}}, Steel);
    c.fillPolygon({{4, 22}, {10, 26}, {4, 30}, {7, 26}}, RedLight);
}

void staff(Canvas& c, const ItemLook& look)
{
    const Shade orb = shadeOf(look.tint, {PurpleDark, Purple, PurpleLight});
    shaft(c, 12, 51);
    for (int y : {22, 34, 44})
        c.fillRect(24, y, 5, 2, WoodDark);
    c.line(21, 14, 19, 6, WoodDark, 2);
    c.line(31, 14, 33, 6, WoodDark, 2);
    // Drawn after the two prongs so that the orb seems to sit between them.
    c.fillCircle(26, 7, 6, orb.dark);
    c.fillCircle(26, 7, 5, orb.base);
    c.fillCircle(24, 5, 2, orb.light);
}

// ---- shields and armour ----

void shield(Canvas& c, const ItemLook& look)
{
    const Shade field = shadeOf(look.tint, {RedDark, Red, RedLight});
    const std::vector<Point> outer{{6, 4}, {46, 4}, {46, 24}, {41, 36}, {26, 50}, {11, 36}, {6, 24}};
    // The inner outline follows the outer one a few pixels inside, and the strip between them
    // remains as the steel rim.
    const std::vector<Point> inner{{9, 7}, {43, 7}, {43, 24}, {38, 34}, {26, 46}, {14, 34}, {9, 24}};
    c.fillPolygon(outer, SteelDark);
    c.fillPolygon(inner, field.base);
    c.fillPolygon({{9, 7}, {26, 7}, {26, 46}, {14, 34}, {9, 24}}, field.dark);
    // The vertical bar covers columns 24 to 27 and with them the seam at 26 between the two halves
    // of the field.
    c.fillRect(24, 7, 4, 39, Steel);
    c.fillRect(9, 18, 34, 4, Steel);
    c.fillCircle(26, 20, 4, SteelLight);
}

void buckler(Canvas& c, const ItemLook&)
{
    c.fillCircle(26, 26, 22, SteelDark);
    c.fillCircle(26, 26, 20, Wood);
    c.ring(26, 26, 20, 17, Steel);
    for (int i = 0; i < 4; ++i)
        c.line(10 + i * 8, 12, 10 + i * 8, 40, WoodDark);
    // The boss goes over the plank lines and hides their crossing of the centre.
    c.fillCircle(26, 26, 7, SteelDark);
    c.fillCircle(26, 26, 5, Steel);
    c.fillCircle(24, 24, 2, SteelLight);
}

void helm(Canvas& c, const ItemLook&)
{
    // The dome ends on row 26, where the straight lower part begins, and both are 39 columns wide
    // there, so the outline runs on without a step.
    c.fillEllipseRows(26, 26, 19, 22, 4, 26, SteelDark);
    c.fillEllipseRows(26, 26, 17, 20, 6, 26, Steel);
    c.fillRect(7, 26, 39, 20, SteelDark);
    c.fillRect(9, 26, 35, 18, Steel);
    c.fillEllipseRows(19, 18, 4, 9, 10, 26, SteelLight);
    // The two black bars join into a T: the eye slit and a slot running down from it.
    c.fillRect(12, 28, 28, 4, Black);
    c.fillRect(24, 28, 4, 14, Black);
    for (int x : {12, 40})
        c.fillCircle(x, 38, 1, SteelLight);
}

void cap(Canvas& c, const ItemLook&)
{
    c.fillEllipseRows(26, 34, 19, 24, 10, 34, LeatherDark);
    c.fillEllipseRows(26, 34, 17, 22, 12, 34, Leather);
    c.fillEllipseRows(20, 26, 4, 10, 14, 30, LeatherLight);
    // The brim starts on the widest row of the dome and sticks out one pixel on either side.
    c.fillRect(6, 34, 41, 8, LeatherDark);
    c.fillRect(7, 35, 39, 6, Leather);
    for (int x = 10; x < 44; x += 6)
        c.fillRect(x, 37, 2, 2, SteelLight);
}

void crown(Canvas& c, const ItemLook&)
{
    const std::vector<Point> shape{{6, 40}, {6, 12}, {16, 26}, {26, 8}, {36, 26}, {46, 12}, {46, 40}};
    c.fillPolygon(shape, Gold);
    c.outline(shape, GoldDark);
    // The band is drawn after the points to cover the lower part of their outline, and the jewels
    // after the band.
    c.fillRect(6, 32, 41, 9, GoldDark);
    c.fillRect(7, 33, 39, 7, Gold);
    c.fillCircle(16, 36, 3, Red);
    c.fillCircle(26, 36, 3, Blue);
    c.fillCircle(36, 36, 3, Green);
    // One row above each tip of the shape.
    for (Point p : {Point{6, 11}, Point{26, 7}, Point{46, 11}})
        c.fillCircle(p.x, p.y, 2, GoldLight);
}

// The points run clockwise from the left of the neck. The leather painter replaces the elements at
// indices 8 and 9, the two hem corners, so no point may be added or moved ahead of them.
std::vector<Point> tunic(int bottom)
{
    return {{15, 6}, {21, 3}, {26, 7}, {31, 3}, {37, 6}, {47, 16}, {42, 23}, {38, 18}, {38, bottom}, {14, bottom}, {14, 18}, {10, 23}, {5, 16}};
}

void leather(Canvas& c, const ItemLook& look)
{
    const bool rags = look.tint == "rags";
    std::vector<Point> shape = tunic(48);
    if (rags) {
        // A torn hem instead of a straight one.
        shape.erase(shape.begin() + 8, shape.begin() + 10);
        // Seven points take the place of the two hem corners. They run from right to left to keep
        // the direction of the outline; in the other order its edges would cross.
        shape.insert(shape.begin() + 8, {{38, 44}, {34, 49}, {30, 42}, {25, 48}, {20, 42}, {17, 49}, {14, 43}});
    }
    c.fillPolygon(shape, rags ? ParchmentDark : Leather);
    c.outline(shape, LeatherDark);
    c.fillRect(14, 30, 24, 3, LeatherDark);
    // The studs start at row 12 and step by 6, so the fourth row falls on 30, the top of the belt,
    // and gets the brighter colour. The belt has to be drawn before them.
    if (!rags)
        for (int y = 12; y < 46; y += 6)
            for (int x = 18; x < 36; x += 6)
                c.fillRect(x, y, 2, 2, y == 30 ? GoldLight : LeatherLight);
}

void robe(Canvas& c, const ItemLook& look)
{
    const Shade cloth = shadeOf(look.tint, {PurpleDark, Purple, PurpleLight});
    const std::vector<Point> shape{{16, 5}, {21, 3}, {26, 7}, {31, 3}, {36, 5}, {46, 16}, {41, 21}, {37, 16},
                                   {44, 50}, {8, 50}, {15, 16}, {11, 21}, {6, 16}};
    c.fillPolygon(shape, cloth.base);
    // The right half, from the middle column outwards, is painted dark to suggest a fold.
    c.fillPolygon({{26, 7}, {26, 50}, {44, 50}, {37, 16}, {36, 5}, {31, 3}}, cloth.dark);
    c.outline(shape, cloth.dark);
    c.fillRect(14, 24, 25, 3, GoldDark);
    // Stops at row 23, directly above the sash that begins at 24.
    c.line(26, 7, 26, 23, cloth.light);
}

void mail(Canvas& c, const ItemLook&)
{
    const auto shape = tunic(48);
    // The light links repeat every four columns and shift by two from row to row. Row 0 runs
    // light, steel, dark, steel; row 1 runs steel, dark, light, dark.
    c.fillPolygon(shape, [](int x, int y) { return (x + 2 * y) % 4 == 0 ? SteelLight : ((x + y) % 2 ? Steel : SteelDark); });
    c.outline(shape, SteelDark);
    c.fillRect(14, 32, 24, 3, LeatherDark);
}

void plate(Canvas& c, const ItemLook&)
{
    const auto shape = tunic(48);
    c.fillPolygon(shape, Steel);
    c.outline(shape, SteelDark);
    for (int y : {20, 28, 36, 44})
        c.line(15, y, 37, y, SteelDark);
    c.line(26, 8, 26, 47, SteelDark);
    c.fillRect(18, 9, 3, 30, SteelLight);
    // The shoulder plates come last to cover the sleeves. The left one is lighter, in keeping with
    // the highlight on the left of the chest.
    c.fillCircle(10, 17, 5, SteelDark);
    c.fillCircle(42, 17, 5, SteelDark);
    c.fillCircle(10, 16, 4, SteelLight);
    c.fillCircle(42, 16, 4, Steel);
}

// ---- odd ones ----

void anvil(Canvas& c, const ItemLook&)
{
    const std::vector<Point> shape{{2, 14}, {14, 12}, {46, 12}, {46, 22}, {36, 24}, {34, 34}, {44, 44}, {8, 44}, {18, 34}, {16, 24}, {12, 22}};
    c.fillPolygon(shape, StoneDark);
    // Painted before the outline, which then redraws the top edge across it.
    c.fillRect(14, 12, 32, 3, MidGrey);
    c.outline(shape, Black);
    c.fillRect(8, 40, 36, 4, Black);
}

void sign(Canvas& c, const ItemLook&)
{
    c.line(14, 2, 14, 16, MidGrey);
    c.line(38, 2, 38, 16, MidGrey);
    // The board starts on row 16, where the two hanging lines end, and covers their last pixels.
    c.fillRect(6, 16, 41, 26, WoodDark);
    c.fillRect(8, 18, 37, 22, Wood);
    c.fillRect(20, 22, 10, 13, GoldLight);
    c.fillRect(20, 22, 10, 3, White);
    c.ring(32, 28, 4, 2, GoldLight);
}

void bear(Canvas& c, const ItemLook&)
{
    // Ears, body and head share one colour without outlines, so they merge into a single
    // silhouette; only the lighter and black parts drawn afterwards give it features.
    c.fillCircle(14, 8, 5, Leather);
    c.fillCircle(38, 8, 5, Leather);
    c.fillEllipse(26, 38, 14, 12, Leather);
    c.fillCircle(26, 17, 11, Leather);
    c.fillEllipse(26, 21, 5, 4, LeatherLight);
    c.fillCircle(22, 14, 1, Black);
    c.fillCircle(30, 14, 1, Black);
    c.fillRect(25, 19, 3, 2, Black);
    c.fillEllipse(26, 39, 7, 7, LeatherLight);
}

void unknown(Canvas& c, const ItemLook& look)
{
    // The inventory cells the item takes, as that much is known of it.
    constexpr int gap = 2;
    // The largest cell that fits in both directions, but at most 28 so that a single cell does not
    // fill the picture. The gaps come off before dividing: an item 2 wide and 3 high loses 2
    // pixels of width and 4 of height. Both counts are divisors and must be at least 1.
    const int cell = std::min({28, (PictogramSize - (look.cellsWide - 1) * gap) / look.cellsWide,
                               (PictogramSize - (look.cellsHigh - 1) * gap) / look.cellsHigh});
    const int w = look.cellsWide * cell + (look.cellsWide - 1) * gap;
    const int h = look.cellsHigh * cell + (look.cellsHigh - 1) * gap;
    // Whatever the whole-number division left over is split evenly, which centres the grid.
    const int left = (PictogramSize - w) / 2;
    const int top = (PictogramSize - h) / 2;
    for (int j = 0; j < look.cellsHigh; ++j)
        for (int i = 0; i < look.cellsWide; ++i) {
            c.fillRect(left + i * (cell + gap), top + j * (cell + gap), cell, cell, PanelLight);
            c.frame(left + i * (cell + gap), top + j * (cell + gap), cell, cell, DimGrey);
        }
    // The factor 3 is the same scale that is passed to the text call, and the backing plate adds
    // two rows above and below the mark so that it stays readable over the grid lines.
    const int mark = 3 * GlyphHeight;
    c.fillRect(PictogramSize / 2 - 7, PictogramSize / 2 - mark / 2 - 2, 14, mark + 4, Panel);
    drawTextCentered(c, PictogramSize / 2 + 1, PictogramSize / 2 - mark / 2, "?", Text, 3);
}

using Painter = void (*)(Canvas&, const ItemLook&);

// The one list of kinds that can be drawn. All painters share a signature so that they fit here,
// which is why some take a look they do not use. A new kind needs an entry here, and one in
// categoryColor unless grey suits it.
const std::map<std::string, Painter>& painters()
{
    static const std::map<std::string, Painter> table{
        {"potion", potion},   {"bigpotion", bigPotion}, {"elixir", elixir},       {"oil", oil},
        {"scroll", scroll},   {"gold", gold},           {"ring", ringPicture},    {"amulet", amulet},
        {"gem", gem},         {"ear", ear},             {"brain", brain},         {"mushroom", mushroom},
        {"book", book},       {"map", mapPicture},      {"note", note},           {"rune", rune},
        {"dagger", dagger},   {"sword", sword},         {"greatsword", greatSword}, {"curved", curvedSword},
        {"mace", mace},       {"club", club},           {"hammer", hammer},       {"flail", flail},
        {"axe", axe},         {"bow", bow},             {"staff", staff},         {"shield", shield},
        {"buckler", buckler}, {"helm", helm},           {"cap", cap},             {"crown", crown},
        {"leather", leather}, {"robe", robe},           {"mail", mail},           {"plate", plate},
        {"anvil", anvil},     {"sign", sign},           {"bear", bear},           {"unknown", unknown},
    };
    return table;
}

} // namespace

// Asks the table that drawPictogram searches, so a kind that passes here will not make it throw
// for a missing painter. The string unknown counts as a known kind.
bool isKnownKind(const std::string& kind) { return painters().count(kind) != 0; }

// A kind without a painter throws before anything is drawn; there is no silent fallback to the
// question mark, which has to be requested as the kind unknown.
void drawPictogram(Canvas& canvas, const ItemLook& look)
{
    const auto found = painters().find(look.kind);
    if (found == painters().end())
        throw std::runtime_error("no pictogram for kind " + look.kind);
    found->second(canvas, look);
}

// Never throws. Kinds left out of the table, such as ear, brain, anvil and unknown, get MidGrey,
// and so does a string that is no kind at all.
Color categoryColor(const std::string& kind)
{
    static const std::map<std::string, Color> colors{
        {"potion", Red},      {"bigpotion", Red},  {"elixir", Red},     {"oil", Red},       {"scroll", Parchment},
        {"book", Parchment},  {"map", Parchment},  {"note", Parchment}, {"gold", Gold},     {"ring", Gold},
        {"amulet", Gold},     {"gem", Gold},       {"dagger", Steel},   {"sword", Steel},   {"greatsword", Steel},
        {"curved", Steel},    {"mace", Steel},     {"club", Steel},     {"hammer", Steel},  {"flail", Steel},
        {"axe", Steel},       {"bow", Steel},      {"staff", Steel},    {"shield", Leather}, {"buckler", Leather},
        {"helm", Leather},    {"cap", Leather},    {"crown", Leather},  {"leather", Leather}, {"robe", Leather},
        {"mail", Leather},    {"plate", Leather},  {"rune", Purple},
    };
    const auto found = colors.find(kind);
    return found == colors.end() ? MidGrey : found->second;
}

} // namespace makedll
