#pragma once

#include "saves/ItemLayout.h"
#include "saves/SaveCheck.h"
#include "saves/SaveContents.h"
#include "saveview/ItemTint.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vandrel::saveview {

using saves::Area;
using saves::CellGrid;
using saves::CellRect;
using saves::Footprint;

// A place in a save's window: a body or belt slot, or a cell of the
// inventory or of the stash page in view.
struct Spot {
    Area area = Area::Inventory;
    int slot = 0;     // a body or belt slot
    int x = 0, y = 0; // a grid's cell

    static Spot body(int slot) { return {Area::Body, slot, 0, 0}; }
    static Spot belt(int slot) { return {Area::Belt, slot, 0, 0}; }
    static Spot cell(Area grid, int x, int y) { return {grid, 0, x, y}; }
    bool isCell() const { return area == Area::Inventory || area == Area::Stash; }
    friend bool operator==(const Spot&, const Spot&) = default;
};

// The hero the items belong to, as the save's heading names it.
struct Hero {
    QString name;
    int level = 0;
    int heroClass = 0;
    Stats base = {}; // strength, magic and dexterity without the items
};
// "Warrior", "Rogue", "Sorcerer", and Hellfire's "Monk", "Bard", "Barbarian".
QString className(int heroClass);

// The small sign on an item's picture: the game would clear the item on
// load, or it is not the item the game makes of its seed.
enum class Sign { None, Edited, Cleared };

// One item where the window draws it.
struct SheetItem {
    saves::SavedItem saved;
    Area area = Area::Inventory;
    int index = 0;                 // its slot's number: body or belt slot, inventory or stash item
    std::optional<CellRect> cells; // a grid item's cells; none when its grid does not show it
    int page = -1;                 // a stash item's page
    bool red = false;              // drawn in the game's red: the hero cannot use it
    Sign sign = Sign::None;
};

// A save as its window shows it: the hero (none for a stash), the gold, and
// every item in its area, grid items over the cells the grid gives them.
class SaveSheet {
public:
    SaveSheet() = default;
    SaveSheet(const saves::SaveContents& contents, std::optional<Hero> hero, bool stash);

    bool isStash() const { return m_stash; }
    bool hellfire() const { return m_hellfire; }
    qint64 gold() const { return m_gold; }
    const std::optional<Hero>& hero() const { return m_hero; }
    const std::vector<SheetItem>& items() const { return m_items; }
    const SheetItem& item(int i) const { return m_items[std::size_t(i)]; }

    // Which items are drawn red.  As read, each as its record's flag says,
    // as the original games draw a save they load until the hero's worn
    // items change.  tintForHero works the flags out as the port does when
    // it loads a save; tintAgainst measures every item against a hero's
    // stats (none: nothing is red), for a stash.
    void tintForHero();
    void tintAgainst(const std::optional<Stats>& stats);
    // Signs the items with what a check of the save found: clearing weighs
    // more than an edit.
    void signFindings(const std::vector<saves::Finding>& findings);

    // The hero's stats with the worn items that count; none for a stash.
    std::optional<Stats> heroStats() const;

    // The areas the window draws, in the order Tab walks them.
    std::vector<Area> areas() const;

    // The item drawn at a spot (stash cells on `page`), or -1.
    int itemAt(const Spot& spot, int page = 0) const;
    // The spot an item is drawn from: its slot, or its top-left cell.
    std::optional<Spot> spotOf(int item) const;
    // The item in a slot named as `save list` names it ("inventory/3"), or -1.
    int itemNamed(const QString& slot) const;
    // Items the window cannot draw: grid items whose grid does not show them.
    std::vector<int> unplaced() const;
    // The stash pages that hold an item, in order.
    std::vector<int> pagesWithItems() const;

    // A grid's cells that items cover; `except` leaves one item's cells free
    // (the item being moved).
    CellGrid takenCells(Area grid, int page, int except = -1) const;

private:
    std::array<QByteArray, saves::BodySlots> body() const;

    bool m_stash = false;
    bool m_hellfire = false;
    qint64 m_gold = 0;
    std::optional<Hero> m_hero;
    std::vector<SheetItem> m_items;
};

} // namespace vandrel::saveview
