#pragma once

#include "saveview/DropFit.h"
#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

namespace vandrel::ui {

class SavePictures;

// A save's items drawn as the game draws them: the body slots, the
// inventory grid and the belt of a hero, or one page of a stash, each item
// with its picture over its cells.  The mouse points at items and drags
// them, the keyboard moves a selection; what that means for the save is the
// window's business, told through the signals.
class SaveSheetView : public QWidget {
    Q_OBJECT
public:
    // What a drag carries: the item's size and the item it is when moved
    // inside the window, and why a place does not take it.  Nothing for a
    // drag the view does not take.
    struct DragInfo {
        saveview::Dragged dragged;
        saveview::WhyNot whyNot;
        QString source; // what the window makes of the drop: whose item it is
    };
    using DragReader = std::function<std::optional<DragInfo>(const QMimeData*)>;
    // The data a drag of one of the window's items carries.
    using DragWriter = std::function<QMimeData*(int item)>;

    SaveSheetView(SavePictures& pictures, QWidget* parent = nullptr);

    void setSheet(const saveview::SaveSheet* sheet);
    void setDragHandlers(DragReader reader, DragWriter writer);

    int page() const { return m_page; }
    void setPage(int page);

    const saveview::Spot& selection() const { return m_selection; }
    void select(const saveview::Spot& spot);
    // The item the selection is on, and the one the mouse points at; -1 for none.
    int selectedItem() const;
    int pointedItem() const { return m_pointed; }

    // Lights the places an item fits without a drag, as a drag would, until
    // it is taken back with nothing: where the editor's item can go while the
    // window waits to put it.  The light follows the page and the sheet.
    void setStandingLight(std::optional<DragInfo> info);
    bool hasStandingLight() const { return m_standing.has_value(); }

    // The places lit for the drag over the view, else the standing light;
    // nothing when neither is on.
    const saveview::LitPlaces* lit() const;
    // While a drag is over the view: where it would land.
    const saveview::Drop& target() const { return m_target; }

    QSize sizeHint() const override;

signals:
    void pointedAt(int item);
    void selectionChanged();
    void activated(int item);
    void removeAsked(int item);
    void menuAsked(int item, QPoint globalPos);
    void pageChanged(int page);
    // Told once the drop is over, so that the window may ask questions.
    void dropped(const saveview::Drop& drop, const QString& source);
    // While an item is dragged over the view, and when it is dropped where
    // nothing happens: what the places under it make of it, in a line.
    void dragNote(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int itemUnder(QPoint point) const;
    void setPointed(int item);
    void startDrag(int item);
    void endDrag();
    void drawItem(QPainter& painter, const saveview::SheetItem& item, const QRect& rect);
    void lightStanding();
    void drawEmptySlots(QPainter& painter);
    void noteTarget(const saveview::Drop& target, bool dropped);

    SavePictures& m_pictures;
    const saveview::SaveSheet* m_sheet = nullptr;
    saveview::SheetGeometry m_geometry = saveview::SheetGeometry::forHero();
    int m_page = 0;
    saveview::Spot m_selection;
    int m_pointed = -1;
    std::optional<QPoint> m_pressedAt;
    int m_pressedItem = -1;
    DragReader m_readDrag;
    DragWriter m_writeDrag;
    std::optional<DragInfo> m_drag;
    saveview::LitPlaces m_lit;
    std::optional<DragInfo> m_standing;
    saveview::LitPlaces m_standingLit;
    saveview::Drop m_target;
};

} // namespace vandrel::ui
