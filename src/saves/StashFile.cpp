/*
 * Takes a decoded stash apart into pages, item records and a tail, changes it, lists it and puts
 * it back together as bytes. Pages and records are tied by number alone: a cell holds an item's
 * index + 1, and 0 means free, so add and remove have to keep both sides in step. read checks only
 * the version and the lengths; faults in page numbers and cells are left for damage, to be asked
 * before a change.
 */
#include "saves/StashFile.h"

#include "saves/GameFile.h"
#include "saves/ItemNumbering.h"

#include "bytes/ByteView.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vandrel::saves {

namespace {

constexpr qsizetype HeadSize = 9; // version, gold, page count
// A page's number, then two bytes for each cell: 4 + 10 * 10 * 2 = 204 bytes.
constexpr qsizetype PageSize = 4 + StashColumns * StashRows * 2;
constexpr int CellsPerPage = StashColumns * StashRows;

// Every caller has checked the stash holds the number.
std::uint32_t u32At(QByteArrayView b, qsizetype at) { return bytes::ByteView(b).u32(std::size_t(at)).value_or(0); }

void appendU32(QByteArray& b, std::uint32_t v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}

} // namespace

std::variant<StashFile, QString> StashFile::read(QByteArrayView plain, bool hellfire, bool shareware)
{
    if (plain.size() < HeadSize)
        return QStringLiteral("the stash is too short to hold anything");
    if (plain[0] != 0)
        return QStringLiteral("the stash is of a version this program does not know (%1)").arg(int(static_cast<unsigned char>(plain[0])));

    StashFile stash;
    stash.m_hellfire = hellfire;
    stash.m_shareware = shareware;
    stash.m_gold = u32At(plain, 1);
    const std::uint32_t pages = u32At(plain, 5);
    qsizetype at = HeadSize;
    // Compared by division so that no product of a stranger's counts can wrap.
    if (pages > quint64(plain.size() - at) / PageSize)
        return QStringLiteral("the stash is cut short: it claims %1 pages").arg(pages);
    // Sized only after the check above, so a false page count cannot ask for a huge allocation. A
    // stash of 213 bytes has room for (213 - 9) / 204 = 1 page.
    stash.m_pages.resize(pages);
    for (Page& p : stash.m_pages) {
        p.number = u32At(plain, at);
        for (int c = 0; c < CellsPerPage; ++c)
            p.cells[std::size_t(c)] = bytes::ByteView(plain).u16(std::size_t(at + 4 + 2 * c)).value_or(0);
        at += PageSize;
    }
    if (plain.size() - at < 4)
        return QStringLiteral("the stash is cut short before its item count");
    const std::uint32_t count = u32At(plain, at);
    at += 4;
    const int size = stash.recordSize();
    if (count > quint64(plain.size() - at) / size)
        return QStringLiteral("the stash is cut short: it claims %1 items").arg(count);
    stash.m_items.reserve(count);
    // The records are copied out, since the view's bytes belong to the caller and the stash may
    // outlive them.
    for (std::uint32_t i = 0; i < count; ++i, at += size)
        stash.m_items.push_back(plain.sliced(at, size).toByteArray());
    stash.m_tail = plain.sliced(at).toByteArray();
    return stash;
}

StashFile StashFile::empty(bool hellfire, bool shareware)
{
    StashFile stash;
    stash.m_hellfire = hellfire;
    stash.m_shareware = shareware;
    stash.m_tail = QByteArray(4, '\0'); // page 0 shown
    return stash;
}

// The bytes do not say which size applies. With the wrong Hellfire flag, read would cut the
// records at the wrong places.
int StashFile::recordSize() const { return m_hellfire ? 372 : 368; }

// The mirror of read, field for field. One page, two Diablo records and a four-byte tail come to 9
// + 204 + 4 + 2 * 368 + 4 = 957 bytes.
QByteArray StashFile::bytes() const
{
    QByteArray b(1, '\0');
    appendU32(b, m_gold);
    appendU32(b, std::uint32_t(m_pages.size()));
    for (const Page& p : m_pages) {
        appendU32(b, p.number);
        for (const std::uint16_t cell : p.cells) {
            char bytes[2];
            qToLittleEndian(cell, bytes);
            b.append(bytes, 2);
        }
    }
    appendU32(b, std::uint32_t(m_items.size()));
    // Appended without a length check: a record given to add or replace must be recordSize() bytes
    // long, or those after it are read back shifted.
    for (const QByteArray& r : m_items)
        b += r;
    return b + m_tail;
}

SaveContents StashFile::contents() const
{
    SaveContents contents;
    contents.hellfire = m_hellfire;
    contents.shareware = m_shareware;
    contents.gold = m_gold;
    for (int i = 0; i < int(m_items.size()); ++i) {
        // Skipped in the listing, but still counted by i, so that the slot names of later items
        // keep matching their place in m_items.
        if (isEmptyRecord(m_items[std::size_t(i)]))
            continue;
        SavedItem item{slotName(Area::Stash, i), recordForItemFile(m_items[std::size_t(i)], SaveNumbering::of(contents)), -1,
                       std::nullopt};
        if (const auto place = placeOf(i)) {
            item.page = place->first;
            item.cells = place->second;
        }
        contents.items.push_back(item);
    }
    return contents;
}

std::optional<QString> StashFile::pageDamage() const
{
    std::vector<bool> seen(StashPages, false);
    for (const Page& p : m_pages) {
        // Has to come before the lookup in seen, which the page number indexes.
        if (p.number >= std::uint32_t(StashPages))
            return QStringLiteral("the stash has a page numbered %1; the port has pages 0 to %2").arg(p.number).arg(StashPages - 1);
        if (seen[p.number])
            return QStringLiteral("the stash has page %1 twice").arg(p.number);
        seen[p.number] = true;
    }
    return std::nullopt;
}

std::optional<QString> StashFile::damage() const
{
    if (auto pages = pageDamage())
        return pages;
    for (const Page& p : m_pages) {
        // With 3 items the cells may hold 0 to 3; a 4 would name index 3, which is not there.
        for (const std::uint16_t cell : p.cells)
            if (cell > m_items.size())
                return QStringLiteral("the stash's page %1 shows item %2, and it holds %3 items")
                    .arg(p.number)
                    .arg(cell - 1)
                    .arg(m_items.size());
    }
    return std::nullopt;
}

// Grows one rectangle around the cells that name the item, on the first page that has any. Cells
// 23, 24, 33 and 34 lie at (2,3), (2,4), (3,3) and (3,4), which gives x 2, y 3, width 2, height 2.
std::optional<std::pair<int, CellRect>> StashFile::placeOf(int index) const
{
    for (const Page& p : m_pages) {
        std::optional<CellRect> r;
        for (int c = 0; c < CellsPerPage; ++c) {
            if (p.cells[std::size_t(c)] != index + 1)
                continue;
            const int x = c / StashRows;
            const int y = c % StashRows;
            if (!r) {
                r = CellRect{x, y, 1, 1};
                continue;
            }
            // The far edges are taken before x and y move, because they are worked out from the
            // old corner.
            const int right = std::max(r->x + r->width, x + 1);
            const int bottom = std::max(r->y + r->height, y + 1);
            r->x = std::min(r->x, x);
            r->y = std::min(r->y, y);
            r->width = right - r->x;
            r->height = bottom - r->y;
        }
        if (r)
            return std::pair{int(p.number), *r};
    }
    return std::nullopt;
}

CellGrid StashFile::takenCells(int pageNumber) const
{
    CellGrid grid(StashColumns, StashRows);
    // A page the stash does not have yet counts as wholly free, which suits add, as it makes the
    // page.
    if (const Page* p = page(pageNumber))
        for (int c = 0; c < CellsPerPage; ++c)
            if (p->cells[std::size_t(c)] != 0)
                grid.take({c / StashRows, c % StashRows, 1, 1});
    return grid;
}

StashFile::Page* StashFile::page(int number)
{
    for (Page& p : m_pages)
        if (p.number == std::uint32_t(number))
            return &p;
    return nullptr;
}

const StashFile::Page* StashFile::page(int number) const { return const_cast<StashFile*>(this)->page(number); }

// The caller must pass cells that lie within the grid and are free: neither is checked, and a
// taken cell would simply be overwritten.
void StashFile::add(const QByteArray& record, int pageNumber, const CellRect& cells)
{
    // Stored first, so that the new size is the item's index + 1, the very number its cells need.
    m_items.push_back(record);
    Page* p = page(pageNumber);
    if (!p) {
        m_pages.push_back(Page{std::uint32_t(pageNumber), {}});
        p = &m_pages.back();
    }
    for (int x = cells.x; x < cells.x + cells.width; ++x)
        for (int y = cells.y; y < cells.y + cells.height; ++y)
            p->cells[std::size_t(x * StashRows + y)] = std::uint16_t(m_items.size());
}

// The index must be a valid one. Taking out index 1 of three items clears the cells holding 2 and
// turns those holding 3 into 2; cells holding 1 stay.
void StashFile::remove(int index)
{
    m_items.erase(m_items.begin() + index);
    for (Page& p : m_pages) {
        for (std::uint16_t& cell : p.cells) {
            if (cell == index + 1)
                cell = 0;
            else if (cell > index + 1)
                --cell;
        }
    }
}

std::variant<SaveContents, QString> parseStashFile(QByteArrayView plain, bool hellfire, bool shareware)
{
    auto stash = StashFile::read(plain, hellfire, shareware);
    if (const QString* why = std::get_if<QString>(&stash))
        return *why;
    return std::get<StashFile>(stash).contents();
}

} // namespace vandrel::saves
