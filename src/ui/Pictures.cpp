/*
 * Converts pictures between the program's own pixel buffer and QImage, and supplies the images
 * built into the window. The two conversions copy 32-bit ARGB rows and are each other's reverse.
 * The design pictures come from resources, with a drawn panel when loading fails, and the program
 * icon is painted from shapes at whatever size is asked.
 */
#include "ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace vandrel::ui {

namespace {

// A plain stand-in for a design-time picture whose file the build did not
// find: a light panel with a thin frame.
QImage neutralPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(QColor(224, 224, 224));
    QPainter p(&img);
    p.setPen(QColor(160, 160, 160));
    // With a one-pixel pen drawRect reaches x + width, so one is taken off: for 62 x 90 the frame
    // ends on column 61 and row 89.
    p.drawRect(0, 0, width - 1, height - 1);
    return img;
}

QImage designPicture(const char* resource, int width, int height)
{
    // The width and height given count for the fallback alone; a picture that loads keeps its own
    // size.
    const QImage img(QString::fromLatin1(resource));
    return img.isNull() ? neutralPicture(width, height) : img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage toImage(const Picture& picture)
{
    // A buffer shorter than width x height would be read past its end below, so it gives a null
    // image; a longer one is accepted and its tail ignored.
    if (picture.isNull() || picture.argb.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return {};
    QImage img(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(img.scanLine(y), picture.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width),
                    static_cast<size_t>(picture.width) * sizeof(std::uint32_t));
    return img;
}

Picture toPicture(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    Picture out;
    out.width = img.width();
    out.height = img.height();
    out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // Goes row by row because a QImage's rows may be padded, while the buffer's rows follow each
    // other without gaps.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width), img.constScanLine(y),
                    static_cast<size_t>(out.width) * sizeof(std::uint32_t));
    return out;
}

QImage designItemPicture()
{
    return designPicture(":/design/placeholder_item.bmp", 62, 90);
}

QImage designSpellPicture()
{
    return designPicture(":/design/placeholder_spell.bmp", 47, 47);
}

QImage programIconImage(int size)
{
    // Our own drawing: a sword on a dark red shield, designed on 32 x 32.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes and pen widths grow together: at size 64 the factor is 2 and the 1.5 outline becomes
    // 3 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    QPainterPath shield;
    shield.moveTo(4, 3);
    shield.lineTo(28, 3);
    shield.lineTo(28, 15);
    shield.quadTo(28, 25, 16, 30);
    shield.quadTo(4, 25, 4, 15);
    shield.closeSubpath();
    p.setPen(QPen(QColor(60, 10, 10), 1.5));
    p.setBrush(QColor(140, 20, 20));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 235));
    p.drawPolygon(QPolygonF({{15, 6}, {17, 6}, {17, 21}, {15, 21}})); // blade
    p.setBrush(QColor(210, 170, 60));
    p.drawRect(QRectF(11, 20, 10, 2.5)); // guard
    p.drawRect(QRectF(15, 22.5, 2, 4));  // grip
    return img;
}

QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(programIconImage()));
}

} // namespace vandrel::ui
