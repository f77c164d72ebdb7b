/*
 * Keeps two caches, one of pictures as the sources gave them and one of pixmaps ready to draw. A
 * request missing from the second is built from the first; changing the source empties both, which
 * also ends the references handed out.
 */
#include "ui/SavePictures.h"

#include "app/GamePictures.h"
#include "saveview/ItemTint.h"
#include "ui/Pictures.h"

namespace vandrel::ui {

void SavePictures::setSource(Source source, Source closeUp)
{
    m_source = std::move(source);
    m_closeUp = std::move(closeUp);
    m_decoded.clear();
    m_drawn.clear();
}

const Picture& SavePictures::decoded(int graphic, bool closeUp)
{
    auto found = m_decoded.find({graphic, closeUp});
    if (found == m_decoded.end()) {
        ++m_asked;
        const Source& source = closeUp ? m_closeUp : m_source;
        // A null picture is stored too, so a graphic without one is not asked for again.
        found = m_decoded.emplace(std::pair(graphic, closeUp), source ? source(graphic) : Picture{}).first;
    }
    return found->second;
}

const QPixmap& SavePictures::picture(int graphic, bool red, QSize box)
{
    const auto key = std::tuple(graphic, red, box.width(), box.height());
    if (const auto drawn = m_drawn.find(key); drawn != m_drawn.end())
        return drawn->second;

    Picture p = decoded(graphic, false);
    // For a box 28 wide, a picture 56 wide is kept and one 57 wide gives way to its close-up, if
    // that exists.
    if (m_closeUp && p.width > 2 * box.width())
        if (const Picture& near = decoded(graphic, true); !near.isNull())
            p = near;
    if (!p.isNull() && (p.width > box.width() || p.height > box.height()))
        p = app::fitIntoBox(p, box.width(), box.height());
    if (red)
        p = saveview::redTinted(p);
    return m_drawn.emplace(key, p.isNull() ? QPixmap() : QPixmap::fromImage(toImage(p))).first->second;
}

} // namespace vandrel::ui
