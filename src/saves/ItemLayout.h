#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace vandrel::saves {

// Where the games keep a hero's items: seven body slots, a grid of 10 x 4
// cells, eight belt slots; and the port's stash, pages of 10 x 10 cells.
enum class Area { Body, Inventory, Belt, Stash };

inline constexpr int BodySlots = 7;
inline constexpr int InventoryColumns = 10;
inline constexpr int InventoryRows = 4;
inline constexpr int InventoryCells = InventoryColumns * InventoryRows;
inline constexpr int BeltSlots = 8;
inline constexpr int StashColumns = 10;
inline constexpr int StashRows = 10;
inline constexpr int StashPages = 100; // page numbers 0..99
inline constexpr int CellPixels = 28;  // a cell on screen, as the game draws it

// The body slots in the games' order, as slot names use them ("body/head").
inline constexpr std::array<const char*, BodySlots> BodySlotNames{
    "head", "left-ring", "right-ring", "amulet", "left-hand", "right-hand", "chest",
};
enum BodySlot { Head, LeftRing, RightRing, Amulet, LeftHand, RightHand, Chest };
std::optional<int> bodySlotNamed(QStringView name);

// The names `save list` gives the places: "body/head", "inventory/3",
// "belt/0", "stash/12" (the stash's item, whatever its page).
QString slotName(Area area, int index);

// A place for an item, as the command line names it: an area, and within it
// a slot, an item's index, a cell or a stash page, each when given.
struct Place {
    Area area = Area::Inventory;
    std::optional<int> index; // body or belt slot; the item of inventory/N or stash/N
    std::optional<int> x, y;  // inventory@X,Y: the top-left cell, from 0 (also a stash page's, with `page`)
    std::optional<int> page;  // stash@PAGE, from 0
    friend bool operator==(const Place&, const Place&) = default;
};

// Reads a place: "inventory", "inventory@X,Y", "belt", "belt/N", "body/NAME",
// "stash", "stash@PAGE", and the slots of listed items ("inventory/N",
// "stash/N").  Says in one line why not, e.g. "belt/8 is not a slot (0 to 7)".
std::variant<Place, QString> parsePlace(const QString& text);
// Only the slots `save list` names: inventory/N, belt/N, body/NAME, stash/N.
std::variant<Place, QString> parseSlot(const QString& text);
QString placeName(const Place& place);

// An item's place in a grid, in cells: its top-left cell and its size.
struct CellRect {
    int x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The cells an item covers in the inventory or the stash: its inventory
// picture's size in cells, for the save's game.  Nothing for a picture the
// game has no inventory picture for.
struct Footprint {
    int width = 1, height = 1;
    friend bool operator==(const Footprint&, const Footprint&) = default;
};
std::optional<Footprint> footprintOf(QByteArrayView record, bool hellfire);

// Which cells of a grid are taken, and where an item fits: the first place
// counts rows from the top and each row from the left, as the games fill it.
class CellGrid {
public:
    CellGrid(int columns, int rows) : m_columns(columns), m_rows(rows), m_taken(std::size_t(columns * rows), false) {}

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    bool isTaken(int x, int y) const { return m_taken[std::size_t(y * m_columns + x)]; }
    bool fits(int x, int y, Footprint size) const;
    std::optional<CellRect> firstFit(Footprint size) const;
    void take(const CellRect& rect, bool taken = true);

private:
    int m_columns, m_rows;
    std::vector<bool> m_taken;
};

// The inventory grid of the `game` and `hero` files: 40 signed cells, row by
// row; +n on the bottom-left cell of inventory item n - 1, -n on the other
// cells it covers, 0 where nothing is.
using InventoryGrid = std::array<std::int8_t, InventoryCells>;

// Each live item's cells as the grid gives them (the cells marked with its
// number, as one rectangle); nothing for an item the grid does not show.
// Cells that name no live item are ignored, as the games ignore them.
std::vector<std::optional<CellRect>> inventoryRects(const InventoryGrid& grid, int count);
CellGrid takenCells(const InventoryGrid& grid, int count);

// Marks item `index` (from 0) on the grid as the games do, or clears its
// cells; the other cells stay as they are.
void markInventory(InventoryGrid& grid, int index, const CellRect& rect);
void clearInventory(InventoryGrid& grid, int index);

} // namespace vandrel::saves
