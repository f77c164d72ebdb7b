#pragma once

#include "form/Picture.h"

#include <QIcon>
#include <QImage>

namespace vandrel::ui {

QImage toImage(const Picture& picture);
Picture toPicture(const QImage& image);

// The pictures the two picture boxes hold until the first preview replaces
// them: 62 x 90 for the item, 47 x 47 for the spell.
QImage designItemPicture();
QImage designSpellPicture();

// The 32 x 32 icon of both windows.
QImage programIconImage(int size = 32);
QIcon programIcon();

} // namespace vandrel::ui
