#include "ui/SavePictures.h"

#include "app/GamePictures.h"
#include "saveview/ItemTint.h"
#include "ui/Pictures.h"

namespace vandrel::ui {

void SavePictures::setSource(Source source)
{
    m_source = std::move(source);
    m_decoded.clear();
    m_drawn.clear();
}

const QPixmap& SavePictures::picture(int graphic, bool red, QSize box)
{
    const auto key = std::tuple(graphic, red, box.width(), box.height());
    if (const auto drawn = m_drawn.find(key); drawn != m_drawn.end())
        return drawn->second;

    auto decoded = m_decoded.find(graphic);
    if (decoded == m_decoded.end()) {
        ++m_asked;
        decoded = m_decoded.emplace(graphic, m_source ? m_source(graphic) : Picture{}).first;
    }
    Picture p = decoded->second;
    if (!p.isNull() && (p.width > box.width() || p.height > box.height()))
        p = app::fitIntoBox(p, box.width(), box.height());
    if (red)
        p = saveview::redTinted(p);
    return m_drawn.emplace(key, p.isNull() ? QPixmap() : QPixmap::fromImage(toImage(p))).first->second;
}

} // namespace vandrel::ui
