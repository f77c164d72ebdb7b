#pragma once

#include "form/Editor.h"

namespace vandrel::app {

inline constexpr char PictureLibraryName[] = "Vandrel.dll";

// Show the picture of the Graphic (1000 + code) and SpellName (2001 + code)
// entries from the picture library.  The library is loaded afresh for every
// picture, so a library deleted while the program runs blanks the picture.
void Show_GraphicPicture(Editor& ed);
void Show_SpellPicture(Editor& ed);

// The item graphic with this code as the window's boxes would show it, from
// the game's data or the picture library; a null picture when there is none.
Picture graphicPicture(Editor& ed, int code, Game game);
// The same from the picture library alone.
Picture libraryGraphicPicture(Editor& ed, int code);
// Only the drawing of the item from the library's picture, without the code
// above it and the name under it: what a box too small for the whole
// picture shows, larger than the whole would be.
Picture libraryGraphicCloseUp(Editor& ed, int code);

} // namespace vandrel::app
