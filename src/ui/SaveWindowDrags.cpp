/*
 * Describes drags to the sheet view and turns a finished drop into a change. The handlers set in
 * wireDrags() recognise three kinds of data, from the editor, the library and this save, and
 * answer each with a size, a test for every spot and a source string. dropped() gets that string
 * back and tells by it which way to go. placeOf() and whyNotFor() put the view's spots into the
 * save's terms, so the save itself decides what may go where.
 */
#include "ui/SaveWindow.h"

#include "ui/EditorItem.h"
#include "ui/SaveSheetView.h"

#include <QMessageBox>
#include <QMimeData>

namespace vandrel::ui {

using namespace saveview;

namespace {

constexpr char SaveItemMimeType[] = "application/x-vandrel-save-item";
const QString FromEditor = QStringLiteral("editor");
constexpr char LibraryItemMimeType[] = "application/x-vandrel-library-item";
const QString FromLibrary = QStringLiteral("library:");

} // namespace

// The first handler reads what is dragged over the view, and nullopt means that the window does
// not take it; the second makes the data for a drag that starts here.
void SaveWindow::wireDrags()
{
    m_view->setDragHandlers(
        [this](const QMimeData* data) -> std::optional<SaveSheetView::DragInfo> {
            if (carriesEditorItem(data))
                return editorItemDrag();
            if (data && data->hasFormat(QString::fromLatin1(LibraryItemMimeType))) {
                // "key\ngame\nrecord in hex": the record is this save's to take or refuse.
                const QList<QByteArray> what = data->data(QString::fromLatin1(LibraryItemMimeType)).split('\n');
                if (what.size() != 3)
                    return std::nullopt;
                // From any program that drags: only a whole record is looked at.
                const QByteArray record = QByteArray::fromHex(what[2]);
                // The length is measured after decoding, since fromHex() skips characters that are
                // not hex digits. A Hellfire record of 372 bytes comes as 744 digits.
                if (record.size() != (what[1] == "hellfire" ? 372 : 368))
                    return std::nullopt;
                const auto size = saves::footprintOf(record, m_save.hellfire()).value_or(Footprint{0, 0});
                saveview::WhyNot why = whyNotFor(record, -1);
                // An item of the other game is still recognised, but with a test that refuses
                // every spot with one text, so the view has a reason to give and not just silence.
                if ((what[1] == "hellfire") != m_save.hellfire())
                    why = [text = tr("an item of the other game: open it in the editor and put it from there")](
                              const saveview::Spot&, bool) -> std::optional<QString> { return text; };
                // Key 17 becomes "library:17"; dropped() cuts the prefix off and reads the number.
                return SaveSheetView::DragInfo{{size, -1}, why, FromLibrary + QString::fromLatin1(what[0])};
            }
            if (!data || !data->hasFormat(QString::fromLatin1(SaveItemMimeType)))
                return std::nullopt;
            const QStringList what = QString::fromUtf8(data->data(QString::fromLatin1(SaveItemMimeType))).split(QLatin1Char('\n'));
            // The path must be this window's own: an item dragged from another save's window gets
            // -1 and is not taken. The slot name is looked up in the sheet as it is now.
            const int item = what.size() == 3 && what[0] == path() ? m_sheet.itemNamed(what[1]) : -1;
            if (item < 0)
                return std::nullopt;
            const SheetItem& it = m_sheet.item(item);
            // An item lying on cells has its size in the sheet; for the others it is worked out
            // from the record.
            const Footprint size = it.cells ? Footprint{it.cells->width, it.cells->height}
                                            : saves::footprintOf(it.saved.record, m_save.hellfire()).value_or(Footprint{0, 0});
            return SaveSheetView::DragInfo{{size, item}, whyNotFor(it.saved.record, item), it.saved.slot};
        },
        [this](int item) { return itemMime(item); });
}

// Gives a place in one of three forms: a slot by its number, an item to be replaced by its index,
// or a free cell by x and y, with the page added for a stash. A cell to be replaced with nothing
// on it leaves the index empty.
saves::Place SaveWindow::placeOf(const Spot& spot, bool replace) const
{
    if (!spot.isCell())
        return saves::Place{spot.area, spot.slot, {}, {}, {}};
    if (replace) {
        const int there = m_sheet.itemAt(spot, page());
        return saves::Place{spot.area, there >= 0 ? std::optional(m_sheet.item(there).index) : std::nullopt, {}, {}, {}};
    }
    return saves::Place{spot.area, {}, spot.x, spot.y, spot.area == Area::Stash ? std::optional(page()) : std::nullopt};
}

WhyNot SaveWindow::whyNotFor(const QByteArray& record, int moving) const
{
    // A moved item still holds its own cells in the save: whether the grid
    // takes it is asked of its own place, the cells are the sheet's to tell.
    std::optional<QString> inGrid;
    // Asked once for the whole drag, as a replacement of the item by itself, so that its own cells
    // do not stand in its way.
    if (moving >= 0)
        inGrid = m_save.whyNot(record, saves::Place{m_sheet.item(moving).area, m_sheet.item(moving).index, {}, {}, {}}, true);
    // The test holds copies of the record and of `inGrid`, so it outlives this call. placeOf()
    // reads page() each time it is asked, so the answer follows a page turned during the drag.
    return [this, record, moving, inGrid](const Spot& spot, bool replace) -> std::optional<QString> {
        if (moving >= 0 && spot.isCell() && !replace)
            return inGrid;
        return m_save.whyNot(record, placeOf(spot, replace), replace);
    };
}

// This record serves to size the drag and test the spots; on a drop the item is taken anew through
// editorItem(), with its questions.
std::optional<SaveSheetView::DragInfo> SaveWindow::editorItemDrag()
{
    const auto record = editorRecordAsItIs(m_ed, m_save.hellfire());
    if (!record)
        return std::nullopt;
    const auto size = saves::footprintOf(*record, m_save.hellfire()).value_or(Footprint{0, 0});
    return SaveSheetView::DragInfo{{size, -1}, whyNotFor(*record, -1), FromEditor};
}

QMimeData* SaveWindow::itemMime(int item) const
{
    auto* data = new QMimeData;
    // The record with it: where it goes, the item must still be this one.
    const saves::SavedItem& saved = m_sheet.item(item).saved;
    data->setData(QString::fromLatin1(SaveItemMimeType),
                  (path() + QLatin1Char('\n') + saved.slot + QLatin1Char('\n')).toUtf8() + saved.record.toHex());
    return data;
}

QMimeData* SaveWindow::libraryItemMime(qint64 key, bool hellfire, const QByteArray& record)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(LibraryItemMimeType),
                  QByteArray::number(key) + '\n' + (hellfire ? "hellfire" : "diablo") + '\n' + record.toHex());
    return data;
}

// `to` is filled by the kind of drop: the index of the item replaced, the number of a slot, or the
// cells the item lands on. The cells come from drop.cells, not from the spot as in placeOf().
void SaveWindow::dropped(const Drop& drop, const QString& source)
{
    saves::Place to;
    to.area = drop.spot.area;
    if (drop.kind == Drop::Kind::Replace && drop.spot.isCell())
        to.index = m_sheet.item(drop.replaced).index;
    else if (!drop.spot.isCell())
        to.index = drop.spot.slot;
    else {
        to.x = drop.cells.x;
        to.y = drop.cells.y;
        if (drop.spot.area == Area::Stash)
            to.page = page();
    }
    if (source == FromEditor) {
        const bool replace = drop.kind == Drop::Kind::Replace;
        // Only a replacement is confirmed here, as it costs the player an item. It is asked before
        // editorItem(), so a No spares the questions that one may ask.
        if (replace) {
            const SheetItem& old = m_sheet.item(drop.replaced);
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                tr("Replace %1 (%2) with the editor's item?\n\n%3").arg(saves::shownName(old.saved.record), old.saved.slot, beforeWriting()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        if (const auto record = editorItem())
            putRecord(*record, to, replace);
        return;
    }
    if (source.startsWith(FromLibrary)) {
        emit libraryItemDropped(source.mid(FromLibrary.size()).toLongLong(), to);
        return;
    }
    // What is left is the slot name of an item of this save, as the first handler gave it. A name
    // that is not a place changes nothing.
    const auto from = saves::parseSlot(source);
    if (const auto* place = std::get_if<saves::Place>(&from))
        change(tr("Move %1").arg(source), [&](const saves::Safety& safety) { return m_save.move(*place, to, safety); });
}

} // namespace vandrel::ui
