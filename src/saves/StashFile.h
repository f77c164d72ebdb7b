#pragma once

#include "saves/ItemLayout.h"
#include "saves/SaveContents.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vandrel::saves {

// The modern port's stash, decoded: a version byte (0), the stash's gold,
// its pages (each its number and a 10 x 10 grid of cells stored column by
// column, every cell an item covers holding that item's index + 1), the
// item records, and the page last shown.  Its records are Hellfire records
// when the stash was written in Hellfire mode, and numbered as the shareware
// version numbers them when it was written in shareware mode, which only the
// file's name tells.
class StashFile {
public:
    struct Page {
        std::uint32_t number = 0;
        std::array<std::uint16_t, StashColumns * StashRows> cells{}; // x * 10 + y
    };

    static std::variant<StashFile, QString> read(QByteArrayView plain, bool hellfire, bool shareware = false);
    static StashFile empty(bool hellfire, bool shareware = false);

    QByteArray bytes() const;
    bool hellfire() const { return m_hellfire; }
    bool shareware() const { return m_shareware; }
    int recordSize() const;
    std::uint32_t gold() const { return m_gold; }
    const std::vector<Page>& pages() const { return m_pages; }
    // The records as stored, in the stash's own numbering.
    const std::vector<QByteArray>& items() const { return m_items; }

    // The listing, each item with its page and cells, numbered as item files
    // number it.
    SaveContents contents() const;

    // What stops a change: page numbers past 99 or twice, cells naming no
    // item.  The listing reads past these; a change would build on them.
    std::optional<QString> damage() const;
    // The first of those faults of its pages alone: a number past 99 or twice.
    std::optional<QString> pageDamage() const;

    // The first page holding the item, and its cells there.
    std::optional<std::pair<int, CellRect>> placeOf(int index) const;
    CellGrid takenCells(int pageNumber) const;

    // Adds an item on a page (made when the stash has no such page yet),
    // replaces one in place, or takes one out (later items move down one).
    void add(const QByteArray& record, int pageNumber, const CellRect& cells);
    void replace(int index, const QByteArray& record) { m_items[std::size_t(index)] = record; }
    void remove(int index);

private:
    Page* page(int number);
    const Page* page(int number) const;

    bool m_hellfire = false;
    bool m_shareware = false;
    std::uint32_t m_gold = 0;
    std::vector<Page> m_pages;
    std::vector<QByteArray> m_items;
    QByteArray m_tail; // the page last shown and anything after it, kept as it is
};

// Lists a decoded stash, or says in one line why it cannot.
std::variant<SaveContents, QString> parseStashFile(QByteArrayView plain, bool hellfire, bool shareware = false);

} // namespace vandrel::saves
