/*
 * Turns left-button movement over the editor's picture into a copy drag, and encodes the fields as
 * a record. The event filter remembers where the button went down, waits until the pointer has
 * moved far enough, then runs a drag whose data is only a marker: the item itself stays in the
 * editor. Presses, releases and short moves still reach the widget.
 */
#include "ui/EditorItem.h"

#include "app/GamePictures.h"
#include "itemfile/RecordCodec.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace vandrel::ui {

QMimeData* editorItemMime()
{
    auto* data = new QMimeData;
    // The empty payload is enough, since carriesEditorItem tests for the format and not for bytes.
    data->setData(QString::fromLatin1(EditorItemMimeType), QByteArray());
    return data;
}

bool carriesEditorItem(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(EditorItemMimeType));
}

EditorItemDrag::EditorItemDrag(QWidget* picture, Editor& ed) : QObject(picture), m_picture(picture), m_ed(ed)
{
    picture->installEventFilter(this);
}

QPixmap EditorItemDrag::look(Editor& ed)
{
    // The box centres a small picture on undrawn pixels: those stay behind.
    const Picture drawn = app::trimmed(ed.f.GraphicImage.picture());
    return drawn.isNull() ? QPixmap() : QPixmap::fromImage(toImage(drawn));
}

bool EditorItemDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_picture)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            m_pressedAt = e->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressedAt.reset();
    } else if (event->type() == QEvent::MouseMove && m_pressedAt) {
        auto* e = static_cast<QMouseEvent*>(event);
        // With a start distance of 10, a press at (10, 10) and a move to (16, 15) give 6 + 5 = 11
        // and start the drag.
        if ((e->buttons() & Qt::LeftButton) && (e->position().toPoint() - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            // Forgotten before exec, which does not return until the drag ends, so the same press
            // cannot start a second one.
            m_pressedAt.reset();
            auto* drag = new QDrag(m_picture);
            drag->setMimeData(editorItemMime());
            if (const QPixmap shown = look(m_ed); !shown.isNull()) {
                drag->setPixmap(shown);
                drag->setHotSpot(QPoint(shown.width() / 2, shown.height() / 2));
            }
            drag->exec(Qt::CopyAction);
            return true;
        }
    }
    return false;
}

std::optional<QByteArray> editorRecordAsItIs(Editor& ed, bool hellfire)
{
    const auto loading = ed.s.LoadingFields;
    ed.s.LoadingFields = 3;
    auto record = itemfile::encodeRecord(ed, hellfire);
    // Put back before the result is examined, so success and failure both leave this field as it
    // was found.
    ed.s.LoadingFields = loading;
    if (auto* r = std::get_if<QByteArray>(&record))
        return std::move(*r);
    return std::nullopt;
}

} // namespace vandrel::ui
