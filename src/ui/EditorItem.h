#pragma once

#include "form/Editor.h"

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <optional>

class QMimeData;
class QWidget;

namespace vandrel::ui {

// The editor's current item on its way into a saved game: dragged from a
// picture of it, and turned into the record the save's game holds.
inline constexpr char EditorItemMimeType[] = "application/x-vandrel-editor-item";

QMimeData* editorItemMime();
bool carriesEditorItem(const QMimeData* data);

// Lets the user drag the editor's item from a widget that shows its picture.
// The drag shows the item's own picture, without the box round it.
class EditorItemDrag : public QObject {
    Q_OBJECT
public:
    // Watches `picture`, and is deleted with it.
    EditorItemDrag(QWidget* picture, Editor& ed);

    // What the drag shows: the editor's picture of the item, what it draws of it.
    static QPixmap look(Editor& ed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_picture;
    Editor& m_ed;
    std::optional<QPoint> m_pressedAt;
};

// The item in the fields as a record of the given game as they hold it now,
// without a question or a repair: what a drag needs to light the places the
// item fits.  The drop itself asks the questions of a save.
std::optional<QByteArray> editorRecordAsItIs(Editor& ed, bool hellfire);

} // namespace vandrel::ui
