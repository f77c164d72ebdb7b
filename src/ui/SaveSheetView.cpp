/*
 * Draws one sheet of items, a stash page or a character's places, and turns mouse, keyboard and
 * drag events into signals. A point goes through the geometry to a spot, and the spot through the
 * sheet to an item index, with -1 for none. The page, the selected spot, the pointed item and the
 * state of a drag decide what is painted, and changes to them ask for a repaint. The sheet itself
 * is only read: a drop, a removal or an activation is announced, and the change is left to the
 * listener, who shows a new sheet through setSheet.
 */
#include "ui/SaveSheetView.h"

#include "saves/SaveContents.h"
#include "saveview/ItemTint.h"
#include "saveview/Navigation.h"
#include "ui/SavePictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace vandrel::ui {

using namespace saveview;

namespace {

// Near the game's panel: a dark brown ground, slots almost black with a
// bronze edge, and the blue the game lays under an item's cells.
const QColor Ground(34, 27, 20);
const QColor Slot(12, 10, 8);
const QColor Edge(92, 76, 50);
const QColor Occupied(26, 34, 62);
// The alpha of 110 out of 255 lets the slots and item pictures show through, as this colour is
// laid over them.
const QColor Lit(70, 170, 70, 110);
const QColor PutHere(130, 235, 130);
const QColor ReplaceHere(240, 200, 80);
const QColor Selected(250, 220, 120);
const QColor SelectedUnfocused(150, 140, 120);
const QColor ClearedSign(230, 50, 40);
const QColor EditedSign(240, 200, 80);

QColor outlineColour(Outline o)
{
    switch (o) {
    case Outline::Red: return QColor(230, 50, 40);
    case Outline::Blue: return QColor(128, 128, 255);
    case Outline::White: break;
    }
    return QColor(232, 228, 216);
}

void drawPlace(QPainter& p, const QRect& r)
{
    p.fillRect(r, Slot);
    p.setPen(Edge);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's right and bottom, so both are pulled
    // in to keep neighbouring places from overlapping.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void outline(QPainter& p, const QRect& r, const QColor& colour, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, 2, style);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The two-pixel pen is centred on its path, so an inset of one keeps the whole stroke inside
    // `r`.
    p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
}

} // namespace

SaveSheetView::SaveSheetView(SavePictures& pictures, QWidget* parent) : QWidget(parent), m_pictures(pictures)
{
    setObjectName(QStringLiteral("SaveSheet"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only while a button is held, and the item under the
    // pointer could not be followed.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt no longer clears the background, so paintEvent must cover the whole widget itself, even
    // without a sheet.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize SaveSheetView::sizeHint() const { return m_geometry.size(); }

void SaveSheetView::setSheet(const SaveSheet* sheet)
{
    // A sheet read again keeps the selection where it was.
    const bool first = !m_sheet;
    // The sheet is kept by pointer, not copied: it must outlive its use here, until another sheet
    // or null is set. Item indices belong to the old sheet, so the pointed and pressed ones are
    // dropped.
    m_sheet = sheet;
    m_pointed = -1;
    m_pressedItem = -1;
    if (sheet) {
        m_geometry = SheetGeometry::forSheet(*sheet);
        setFixedSize(m_geometry.size());
        if (first)
            m_selection = firstSpot(*sheet, sheet->areas().front(), m_page);
    }
    lightStanding();
    update();
}

void SaveSheetView::setStandingLight(std::optional<DragInfo> info)
{
    m_standing = std::move(info);
    lightStanding();
    update();
}

void SaveSheetView::lightStanding()
{
    // Run again whenever the sheet, the page or the standing item changes. Otherwise the old
    // result stays behind, and lit() keeps it from being drawn.
    if (m_standing && m_sheet)
        m_standingLit = litPlaces(*m_sheet, m_geometry, m_standing->dragged, m_page, m_standing->whyNot);
}

const LitPlaces* SaveSheetView::lit() const
{
    // A drag over this view takes precedence; once it ends, the standing light shows again.
    if (m_drag)
        return &m_lit;
    return m_standing && m_sheet ? &m_standingLit : nullptr;
}

void SaveSheetView::setDragHandlers(DragReader reader, DragWriter writer)
{
    m_readDrag = std::move(reader);
    m_writeDrag = std::move(writer);
}

void SaveSheetView::setPage(int page)
{
    // Pages count from 0. Clamping first makes a step past either end equal to the current page,
    // so it returns below without a signal.
    page = std::clamp(page, 0, saves::StashPages - 1);
    if (page == m_page)
        return;
    m_page = page;
    // The selected spot of a stash may mean nothing on the new page, so the selection starts
    // afresh there; on other sheets it stays.
    if (m_sheet && m_sheet->isStash())
        m_selection = firstSpot(*m_sheet, Area::Stash, m_page);
    lightStanding();
    setPointed(-1);
    update();
    emit pageChanged(m_page);
    emit selectionChanged();
}

void SaveSheetView::select(const Spot& spot)
{
    if (spot == m_selection)
        return;
    m_selection = spot;
    update();
    emit selectionChanged();
}

int SaveSheetView::selectedItem() const { return m_sheet ? m_sheet->itemAt(m_selection, m_page) : -1; }

int SaveSheetView::itemUnder(QPoint point) const
{
    const auto hit = m_geometry.hitTest(point);
    return m_sheet && hit ? m_sheet->itemAt(*hit, m_page) : -1;
}

void SaveSheetView::setPointed(int item)
{
    if (item == m_pointed)
        return;
    m_pointed = item;
    update();
    emit pointedAt(item);
}

void SaveSheetView::drawItem(QPainter& p, const SheetItem& item, const QRect& r)
{
    p.fillRect(r, Occupied);
    const QByteArray& record = item.saved.record;
    // The slot's size is part of the request, so a larger picture comes back shrunk to fit, and a
    // smaller one is centred below.
    const QPixmap& picture = m_pictures.picture(saves::cursorOf(record), item.red, r.size());
    if (!picture.isNull())
        p.drawPixmap(r.left() + (r.width() - picture.width()) / 2, r.top() + (r.height() - picture.height()) / 2, picture);
    // A small corner mark, so that the picture stays the game's own: red for
    // an item the game would clear, yellow for an edited one.
    if (item.sign != Sign::None) {
        // In a cell covering x 0 to 27, right() is 27 and the mark starts at 20, just inside the
        // right edge.
        const QRect mark(r.right() - 7, r.top() + 2, 6, 6);
        p.setPen(Qt::black);
        p.setBrush(item.sign == Sign::Cleared ? ClearedSign : EditedSign);
        p.drawEllipse(mark);
        p.setBrush(Qt::NoBrush);
    }
}

void SaveSheetView::drawEmptySlots(QPainter& p)
{
    // What each body slot is for, in the bronze of the edges, the largest
    // that fits: the game's panel shows it by its drawing.
    static const char* const Labels[saves::BodySlots] = {
        QT_TR_NOOP("Head"), QT_TR_NOOP("Ring"), QT_TR_NOOP("Ring"), QT_TR_NOOP("Amulet"),
        QT_TR_NOOP("Hand"), QT_TR_NOOP("Hand"), QT_TR_NOOP("Chest"),
    };
    p.setPen(Edge);
    for (const BodySlotPlace& place : bodySlotPlaces()) {
        if (m_sheet->itemAt(Spot::body(place.slot)) >= 0)
            continue;
        const QRect r = m_geometry.slotRect(Area::Body, place.slot).adjusted(2, 2, -2, -2);
        // The labels are only marked for translation in the table; the lookup happens here, at
        // each painting, so it follows the current language.
        const QString label = tr(Labels[place.slot]);
        QFont font = p.font();
        // Tries 11 pixels down to 6 and stops at the first size that fits; when none does, 6
        // remains set.
        for (int size = 11; size >= 6; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(label) <= r.width())
                break;
        }
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, label);
    }
}

void SaveSheetView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Ground);
    if (!m_sheet)
        return;

    // Every place, empty first; then the items over them.
    for (const Area area : m_sheet->areas()) {
        if (area == Area::Body) {
            for (const BodySlotPlace& place : bodySlotPlaces())
                drawPlace(p, m_geometry.slotRect(area, place.slot));
        } else if (area == Area::Belt) {
            for (int slot = 0; slot < saves::BeltSlots; ++slot)
                drawPlace(p, m_geometry.slotRect(area, slot));
        } else {
            const QSize cells = m_geometry.gridCells(area);
            for (int y = 0; y < cells.height(); ++y)
                for (int x = 0; x < cells.width(); ++x)
                    drawPlace(p, m_geometry.spotRect(Spot::cell(area, x, y)));
        }
    }
    if (!m_sheet->isStash())
        drawEmptySlots(p);
    for (const SheetItem& item : m_sheet->items()) {
        // Stash items of all pages are in one list, so those of other pages are passed over;
        // without this they would be painted on top of each other.
        if (item.area == Area::Stash && item.page != m_page)
            continue;
        if (const auto r = m_geometry.itemRect(item))
            drawItem(p, item, *r);
    }

    // The light comes after the items, so that it also covers occupied places. In this grid a
    // "taken" cell means a lit one, and it belongs to the stash or, on other sheets, to the
    // inventory.
    if (const LitPlaces* lit = this->lit()) {
        for (int y = 0; y < lit->cells.rows(); ++y)
            for (int x = 0; x < lit->cells.columns(); ++x)
                if (lit->cells.isTaken(x, y))
                    p.fillRect(m_geometry.spotRect(Spot::cell(m_sheet->isStash() ? Area::Stash : Area::Inventory, x, y)), Lit);
        for (const Spot& slot : lit->slotsLit)
            p.fillRect(m_geometry.spotRect(slot), Lit);
    }
    if (m_drag) {
        if (m_target.kind != Drop::Kind::Nothing) {
            // Over a grid the outline spans all the cells of the target; a body or belt slot is
            // outlined as itself.
            const QRect r = m_target.spot.isCell() ? m_geometry.cellsRect(m_target.spot.area, m_target.cells)
                                                   : m_geometry.spotRect(m_target.spot);
            outline(p, r, m_target.kind == Drop::Kind::Put ? PutHere : ReplaceHere);
        }
        // During a drag the target's outline stands alone: the pointed and selected outlines are
        // left out.
        return;
    }

    if (m_pointed >= 0) {
        const SheetItem& item = m_sheet->item(m_pointed);
        if (const auto r = m_geometry.itemRect(item))
            outline(p, *r, outlineColour(outlineOf(item.saved.record, item.red)));
    }
    const int selected = selectedItem();
    const auto selectedRect = selected >= 0 ? m_geometry.itemRect(m_sheet->item(selected)) : std::nullopt;
    // Growing by two pixels puts the dotted line just outside the item or empty spot, so it does
    // not cover the pointed item's outline, which lies just inside.
    outline(p, selectedRect.value_or(m_geometry.spotRect(m_selection)).adjusted(-2, -2, 2, 2),
            hasFocus() ? Selected : SelectedUnfocused, Qt::DotLine);
}

void SaveSheetView::mousePressEvent(QMouseEvent* event)
{
    if (!m_sheet)
        return;
    if (const auto hit = m_geometry.hitTest(event->position().toPoint())) {
        const int item = m_sheet->itemAt(*hit, m_page);
        // A press on any cell of an item selects the item's own spot, so that every cell of a
        // large item gives the same selection. An empty place is selected as it was hit.
        select(item >= 0 ? m_sheet->spotOf(item).value_or(*hit) : *hit);
        if (event->button() == Qt::LeftButton && item >= 0) {
            m_pressedAt = event->position().toPoint();
            m_pressedItem = item;
        }
    }
    setFocus(Qt::MouseFocusReason);
}

void SaveSheetView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The distance is the sum of both axes: with a threshold of 10, moving 6 across and 4 down
    // starts the drag, while a smaller tremble of the hand stays a click.
    if ((event->buttons() & Qt::LeftButton) && m_pressedItem >= 0 && m_pressedAt
        && (at - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // The press is forgotten before the drag starts, because exec() runs its own event loop
        // and a later move must not start a second drag from the same press.
        const int item = m_pressedItem;
        m_pressedItem = -1;
        m_pressedAt.reset();
        startDrag(item);
        return;
    }
    setPointed(itemUnder(at));
}

void SaveSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Disarms the drag, so that a slight move during the double click does not pick the item up.
    m_pressedItem = -1;
    if (const int item = itemUnder(event->position().toPoint()); item >= 0)
        emit activated(item);
}

void SaveSheetView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setPointed(-1);
}

void SaveSheetView::startDrag(int item)
{
    if (!m_writeDrag)
        return;
    // Qt deletes the drag object when the drag is over, and the drag owns its mime data, so
    // neither is freed here.
    auto* drag = new QDrag(this);
    drag->setMimeData(m_writeDrag(item));
    const SheetItem& it = m_sheet->item(item);
    if (const auto r = m_geometry.itemRect(it)) {
        const QPixmap& picture = m_pictures.picture(saves::cursorOf(it.saved.record), it.red, r->size());
        if (!picture.isNull()) {
            drag->setPixmap(picture);
            // Holds the picture by its centre, whatever cell was pressed.
            drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        }
    }
    // The result is not used: what a drop changes is settled by the listener of `dropped`.
    drag->exec(Qt::MoveAction);
}

void SaveSheetView::keyPressEvent(QKeyEvent* event)
{
    if (!m_sheet)
        return QWidget::keyPressEvent(event);
    const auto step = [&](Direction d) { select(moved(*m_sheet, m_geometry, m_selection, d, m_page)); };
    switch (event->key()) {
    case Qt::Key_Left: return step(Direction::Left);
    case Qt::Key_Right: return step(Direction::Right);
    case Qt::Key_Up: return step(Direction::Up);
    case Qt::Key_Down: return step(Direction::Down);
    case Qt::Key_PageUp:
        // The page keys are taken only on a stash, even at its first or last page. On other sheets
        // they go on to the base class, which leaves them for the parent widget, as do Enter and
        // Delete on an empty spot.
        if (m_sheet->isStash())
            return setPage(m_page - 1);
        break;
    case Qt::Key_PageDown:
        if (m_sheet->isStash())
            return setPage(m_page + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const int item = selectedItem(); item >= 0)
            return emit activated(item);
        break;
    case Qt::Key_Delete:
        if (const int item = selectedItem(); item >= 0)
            return emit removeAsked(item);
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

bool SaveSheetView::focusNextPrevChild(bool next)
{
    if (m_sheet && hasFocus()) {
        // Tab and Shift+Tab walk through the sheet's areas first; when there is no further area,
        // the base class moves the focus to another widget.
        if (const auto to = nextArea(*m_sheet, m_selection, !next, m_page)) {
            select(*to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void SaveSheetView::contextMenuEvent(QContextMenuEvent* event)
{
    int item = -1;
    // A menu opened from the keyboard concerns the selected item, wherever the pointer is; one
    // opened with the mouse first selects the item under it. An empty place opens no menu.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        item = selectedItem();
    } else if (m_sheet) {
        item = itemUnder(event->pos());
        if (item >= 0)
            select(m_sheet->spotOf(item).value_or(m_selection));
    }
    if (item >= 0)
        emit menuAsked(item, event->globalPos());
}

void SaveSheetView::dragEnterEvent(QDragEnterEvent* event)
{
    m_drag = m_sheet && m_readDrag ? m_readDrag(event->mimeData()) : std::nullopt;
    if (!m_drag) {
        event->ignore();
        return;
    }
    // Computed once on entering, since the lit places depend on the dragged item and not on the
    // pointer; moves only look up the target below it.
    m_lit = litPlaces(*m_sheet, m_geometry, m_drag->dragged, m_page, m_drag->whyNot);
    m_target = {};
    setPointed(-1);
    event->acceptProposedAction();
    update();
    // An old message (a change done a while ago) would only mislead now.
    emit dragNote(m_lit.none() ? tr("No place here takes the item: %1.").arg(m_lit.why) : tr("Drop the item on a lit place."));
}

void SaveSheetView::noteTarget(const Drop& target, bool dropped)
{
    // Replaces an earlier refusal once the pointer reaches a place that takes the item.
    if (target.kind != Drop::Kind::Nothing) {
        emit dragNote(tr("Drop the item on a lit place."));
        return;
    }
    if (dropped)
        emit dragNote(tr("Nothing was changed: %1.").arg(target.why.isEmpty() ? tr("drop the item on a lit place") : target.why));
    else if (m_lit.none())
        return; // the note at the start of the drag says why for every place
    else
        emit dragNote(target.why.isEmpty() ? tr("Drop the item on a lit place.") : tr("Not there: %1.").arg(target.why));
}

void SaveSheetView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_drag) {
        event->ignore();
        return;
    }
    const Drop target = dropAt(*m_sheet, m_geometry, event->position().toPoint(), m_drag->dragged, m_page, m_drag->whyNot);
    // Moves arrive for nearly every pixel, so a repaint is asked for only when the outline
    // changes, and a note sent only when the kind or reason does. update() merely queues the
    // painting, which therefore sees the target stored below.
    if (target.kind != m_target.kind || !(target.spot == m_target.spot))
        update();
    if (target.kind != m_target.kind || target.why != m_target.why)
        noteTarget(target, false);
    m_target = target;
    if (target.kind == Drop::Kind::Nothing)
        event->ignore();
    else
        event->acceptProposedAction();
}

void SaveSheetView::endDrag()
{
    // Clearing the drag is enough to hide its light, as lit() looks at `m_lit` only while a drag
    // is present.
    m_drag.reset();
    m_target = {};
    update();
}

void SaveSheetView::dragLeaveEvent(QDragLeaveEvent*)
{
    endDrag();
}

void SaveSheetView::dropEvent(QDropEvent* event)
{
    if (!m_drag) {
        event->ignore();
        return;
    }
    // The target is worked out again from the drop point instead of relying on the last move. It
    // and the source are copied out before endDrag, which clears the drag they come from.
    const Drop target = dropAt(*m_sheet, m_geometry, event->position().toPoint(), m_drag->dragged, m_page, m_drag->whyNot);
    const QString source = m_drag->source;
    endDrag();
    if (target.kind == Drop::Kind::Nothing) {
        noteTarget(target, true);
        event->ignore();
        return;
    }
    // Accepted before any listener has run, so the drag's own result cannot tell whether the item
    // was really moved. The queued call holds copies, and is cancelled if this view is destroyed
    // first.
    event->acceptProposedAction();
    // The drag ends first: questions and message boxes come after it.
    QTimer::singleShot(0, this, [this, target, source] { emit dropped(target, source); });
}

} // namespace vandrel::ui
