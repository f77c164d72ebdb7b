#include "app/PicturePreview.h"

#include "app/GamePictures.h"

#include "reslib/CResDll.h"
#include "text/Numbers.h"

#include <QDir>

namespace vandrel::app {

namespace {

// The list's code, or the first picture's code when it lies outside the
// pictures the library holds.
int codeOf(const ListField& list, int highest)
{
    const double v = text::roundHalfEven(text::valueOf(list.text()));
    return v < 0 || v > highest ? 0 : static_cast<int>(v);
}

Picture libraryPicture(Editor& ed, int id)
{
    if (!ed.s.ResLib)
        ed.s.ResLib = std::make_shared<CResDll>();
    ed.s.ResLib->setDllName(QDir(ed.programDir).filePath(QString::fromLatin1(PictureLibraryName)));
    return ed.s.ResLib->LoadDllPicture(id, CResDll::Bitmap).value_or(Picture{});
}

void show(Editor& ed, const ListField& list, int highest, int firstId, PictureBox& box)
{
    if (!ed.s.GraphicDllFound)
        return;
    box.setPicture(libraryPicture(ed, firstId + codeOf(list, highest)));
}

} // namespace

Picture graphicPicture(Editor& ed, int code, Game game)
{
    if (ed.hooks.Graphic_Picture)
        return ed.hooks.Graphic_Picture(code, game);
    return libraryGraphicPicture(ed, code);
}

Picture libraryGraphicPicture(Editor& ed, int code)
{
    if (!ed.s.GraphicDllFound || code < 0 || code > 226)
        return {};
    return libraryPicture(ed, 1000 + code);
}

Picture libraryGraphicCloseUp(Editor& ed, int code)
{
    // The library's item pictures are cards of the picture box's size: the
    // code in a band across the top, the drawing in a square 52 pixels wide
    // 15 pixels down, the name under it, all on the card's own ground.
    constexpr int Square = 52, SquareTop = 15;
    const Picture card = libraryGraphicPicture(ed, code);
    if (card.width != ItemBoxWidth || card.height != ItemBoxHeight)
        return card;
    const int left = (card.width - Square) / 2;
    Picture square{Square, Square, {}};
    square.argb.reserve(std::size_t(Square) * Square);
    for (int y = 0; y < Square; ++y)
        for (int x = 0; x < Square; ++x)
            square.argb.push_back(card.argb[std::size_t(SquareTop + y) * std::size_t(card.width) + std::size_t(left + x)]);
    const Picture drawing = trimmed(square, square.argb.front());
    return drawing.isNull() ? card : drawing;
}

void Show_GraphicPicture(Editor& ed)
{
    show(ed, ed.f.Graphic, 226, 1000, ed.f.GraphicImage);
}

void Show_SpellPicture(Editor& ed)
{
    show(ed, ed.f.SpellName, 51, 2001, ed.f.SpellGraphic);
}

} // namespace vandrel::app
