/*
 * Paints the held picture unscaled; without one it paints nothing of its own.
 */
#include "ui/PictureView.h"

#include <QPainter>

namespace vandrel::ui {

void PictureView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

} // namespace vandrel::ui
