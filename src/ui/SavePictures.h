#pragma once

#include "form/Picture.h"

#include <QPixmap>
#include <QSize>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace vandrel::ui {

// The item pictures of one save's window.  Each picture is asked of its
// source once; what the window draws from it (fitted to a slot, tinted red)
// is kept as well, so drawing never decodes a picture again.
class SavePictures {
public:
    // The picture of an item's graphic at its own size; a null picture when
    // there is none.
    using Source = std::function<Picture(int graphic)>;

    explicit SavePictures(Source source = {}) : m_source(std::move(source)) {}

    // Forgets every picture, e.g. when the pictures come from elsewhere now.
    // `closeUp`, when there is one, gives a smaller picture of the item for
    // a box less than half the whole picture's width (an item one cell
    // wide): the whole would be shrunk past recognition there.
    void setSource(Source source, Source closeUp = {});

    // The picture to draw in a box of `box` pixels: at its own size, or
    // shrunk to fit when larger; tinted in the game's red when `red`.  A null
    // pixmap when there is no picture.
    const QPixmap& picture(int graphic, bool red, QSize box);

    // How many pictures the source has been asked for.
    int asked() const { return m_asked; }

private:
    const Picture& decoded(int graphic, bool closeUp);

    Source m_source;
    Source m_closeUp;
    std::map<std::pair<int, bool>, Picture> m_decoded;
    std::map<std::tuple<int, bool, int, int>, QPixmap> m_drawn;
    int m_asked = 0;
};

} // namespace vandrel::ui
