// A save's window without the window: items over the cells their grid gives
// them, what lies under each pixel, the keyboard's moves, where a dragged
// item fits, and the red tint.

#include "saves/GameFile.h"
#include "saves/StashFile.h"
#include "saveview/DropFit.h"
#include "saveview/ItemTint.h"
#include "saveview/Navigation.h"
#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"
#include "support/SaveBuilder.h"

#include <QTest>

using namespace vandrel;
using namespace vandrel::saveview;
using vandrel::test::GameFileBuilder;
using vandrel::test::itemRecord;

// Builds game and stash files byte by byte in memory, reads them through the real parsers into a
// SaveSheet, and checks what the saveview functions answer about it. SheetGeometry turns spots
// into pixels and back, so the tests take their points from it and compare the results as spots,
// cells or text pictures of the grid. The table-driven tests carry Spot values in their columns,
// hence these declarations, which must stand at global scope and ahead of the tests that use them.
// Sheets are built anew inside the test functions, so no test relies on another having run first.
Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(std::optional<Spot>)

namespace {

constexpr int DiabloGridAt = 18371; // the inventory grid in a decoded 1.09 `game` file

// An item whose picture is `cursor`: the picture gives its size in cells.
QByteArray itemWithPicture(int cursor, const char* name = "Thing", int statFlag = 1)
{
    QByteArray r = itemRecord(368, name);
    // The replacement must be four bytes long like the stretch it overwrites: a different length
    // would shift what follows, and the flag at 356 and the quality at 60 are set by fixed offset.
    r.replace(192, 4, GameFileBuilder::le(cursor));
    r.replace(356, 4, GameFileBuilder::le(statFlag));
    r[60] = 0; // a normal item
    return r;
}
// Cursors of each size: 1x1, 1x2, 1x3, 2x2, 2x3.
constexpr int Ring = 12, Potion1x2 = 50, Staff1x3 = 56, Helm2x2 = 80, Armour2x3 = 110;

// Each number becomes one signed byte, so -5 is stored as 0xFB. Values must stay within -128 to
// 127, or the cast changes them.
QByteArray gridBytes(std::initializer_list<int> cells)
{
    QByteArray b;
    for (const int c : cells)
        b += char(std::int8_t(c));
    return b;
}

// A hero with a ring, a belt potion, and five inventory items of every size
// whose grid is written cell by cell as the games mark it (+n bottom-left,
// -n elsewhere), with item 6 missing from it and a stray cell naming an item
// past the live ones.
SaveSheet heroSheet()
{
    GameFileBuilder game("RETL");
    game.hero("Aldric").gold(1234).body(saves::LeftRing, itemWithPicture(Ring, "Ring")).belt(2, itemWithPicture(Ring, "Potion"));
    // The position in this list is the item's inventory number, and the grid below names it by
    // that number plus one: the 2x3 armour is inventory/4 and appears in the grid as 5 and -5.
    const int cursors[] = {Ring, Potion1x2, Staff1x3, Helm2x2, Armour2x3, Ring};
    for (int i = 0; i < 6; ++i)
        game.inventory(i, itemWithPicture(cursors[i]));
    // With six live items the grid may name 1 to 6. That makes the 12 in its last row a stray, and
    // 6, which it never mentions, the item without a place.
    game.inventoryCount(6);
    // The grid is patched into the finished bytes, so this has to come after the last builder
    // call. Forty bytes replace forty, 10 columns by 4 rows, and nothing behind them moves.
    QByteArray plain = game.bytes();
    // clang-format off
    plain.replace(DiabloGridAt, 40, gridBytes({
         1,  0, -2,  0,  0,  0,  0,  0,  0,  0,
         0,  0,  2,  0,  0,  0, -5, -5,  0, -3,
         0,  0,  0,  0, -4, -4, -5, -5,  0, -3,
         0,  0,  0,  0,  4, -4,  5, -5, 12,  3,
    }));
    // clang-format on
    const auto contents = saves::parseGameFile(plain);
    return SaveSheet(std::get<saves::SaveContents>(contents), Hero{QStringLiteral("Aldric"), 12, 0, {}}, false);
}

// An item worn or carried: what it adds to strength, magic and dexterity,
// what it needs of them, and whether it shows what it adds.
QByteArray statItem(Stats adds, Stats needs, bool identified = true, char quality = 1)
{
    // All bytes start at zero, the usable flag at 356 included. A test that reads that flag as set
    // must write it itself, as the bow in tintFollowsTheStats does.
    QByteArray r(368, '\0');
    r.replace(256, 4, GameFileBuilder::le(adds.strength));
    r.replace(260, 4, GameFileBuilder::le(adds.magic));
    r.replace(264, 4, GameFileBuilder::le(adds.dexterity));
    // What an item needs takes one byte for each stat, while what it adds takes four. The needs
    // used in these tests go up to 80 and fit a signed char.
    r[352] = char(needs.strength);
    r[353] = char(needs.magic);
    r[354] = char(needs.dexterity);
    // The identified flag matters together with the quality: with the default quality of 1 an
    // unidentified item keeps its bonus back, while one of quality 0 gives it regardless.
    r.replace(56, 4, GameFileBuilder::le(identified ? 1 : 0));
    r[60] = quality;
    return r;
}

// A save that takes anything in its grid, and rings on fingers only.
WhyNot rings()
{
    // An empty optional means the save accepts the spot, and a text is the reason it does not. The
    // second argument is ignored, so the answer depends on the spot alone. Belt slots are not
    // cells and get the finger text too.
    return [](const Spot& s, bool) -> std::optional<QString> {
        if (s.isCell() || (s.area == Area::Body && (s.slot == saves::LeftRing || s.slot == saves::RightRing)))
            return std::nullopt;
        return QStringLiteral("a ring goes on a finger");
    };
}

// A stash with a 2x3 item on page 0 and a ring on page 7.
SaveSheet stashSheet()
{
    saves::StashFile stash = saves::StashFile::empty(false);
    // The rectangle is column, row, width and height: columns 3 and 4, rows 4 to 6. The number
    // before it is the page.
    stash.add(itemWithPicture(Armour2x3), 0, {3, 4, 2, 3});
    stash.add(itemWithPicture(Ring), 7, {9, 9, 1, 1});
    // The stash goes through its file bytes and back, so the sheet shows what the parser reads,
    // not what add() was handed.
    const auto contents = saves::parseStashFile(stash.bytes(), false);
    return SaveSheet(std::get<saves::SaveContents>(contents), std::nullopt, true);
}

// A grid as text, row by row: each cell the number of the item drawn there
// (its inventory or stash number), `.` where none is.
QStringList cellsOf(const SaveSheet& sheet, Area grid, int page = 0)
{
    // The size comes from the geometry that fits the sheet, so the same helper serves the 10 by 4
    // inventory and the 10 by 10 stash page.
    const QSize size = SheetGeometry::forSheet(sheet).gridCells(grid);
    QStringList rows;
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        for (int x = 0; x < size.width(); ++x) {
            // itemAt answers with the sheet's own index, which runs over worn, belt and inventory
            // items together, or with a negative number for an empty cell. It has to be turned
            // into the item's number within its area before it is printed.
            const int i = sheet.itemAt(Spot::cell(grid, x, y), page);
            // One character for one cell keeps the columns aligned, which holds for item numbers 0
            // to 9. A fixture with more items would run past the digits.
            row += i < 0 ? QChar('.') : QChar('0' + sheet.item(i).index);
        }
        rows << row;
    }
    return rows;
}

// Draws the lit cells in the same row-by-row form as cellsOf. The grid type is shared with
// occupancy, so isTaken here means "lit": a `#` marks a cell the dragged item could cover, not one
// that is occupied.
QStringList litOf(const LitPlaces& lit)
{
    QStringList rows;
    for (int y = 0; y < lit.cells.rows(); ++y) {
        QString row;
        for (int x = 0; x < lit.cells.columns(); ++x)
            row += lit.cells.isTaken(x, y) ? QChar('#') : QChar('.');
        rows << row;
    }
    return rows;
}

// QRect::center rounds down, so for a cell of 28 pixels the middle is 13 pixels in from its left
// and top edge. The drop tests add their offsets to that.
QPoint middleOf(const SheetGeometry& g, const Spot& s) { return g.spotRect(s).center(); }

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name without the ending, which then runs once for
// each row.
class TestSaveView : public QObject {
    Q_OBJECT

private slots:
    void itemsLieWhereTheirGridSays()
    {
        // The picture shows item numbers, one less than the grid's. A tall item's cells all count:
        // -2 at the top and 2 below it both become 1. The stray 12 in column 8 of the last row
        // reads as an empty cell.
        const SaveSheet sheet = heroSheet();
        QCOMPARE(cellsOf(sheet, Area::Inventory), (QStringList{
                                                       "0.1.......",
                                                       "..1...44.2",
                                                       "....3344.2",
                                                       "....3344.2",
                                                   }));
        // Item 5 is not on the grid: the window lists it apart.
        const auto unplaced = sheet.unplaced();
        // Exactly one entry: the stray grid cell must not add a second one for an item that does
        // not exist.
        QCOMPARE(unplaced.size(), std::size_t(1));
        QCOMPARE(sheet.item(unplaced[0]).saved.slot, QStringLiteral("inventory/5"));
        QCOMPARE(sheet.itemAt(Spot::body(saves::LeftRing)), sheet.itemNamed(QStringLiteral("body/left-ring")));
        QCOMPARE(sheet.itemAt(Spot::body(saves::RightRing)), -1);
        QCOMPARE(sheet.itemAt(Spot::belt(2)), sheet.itemNamed(QStringLiteral("belt/2")));
        // A spot is the item's top left cell, although the grid marks the bottom left one. The
        // armour's 5 stands at column 6, row 3, and being three cells high it starts at row 1.
        QCOMPARE(sheet.spotOf(sheet.itemNamed(QStringLiteral("inventory/4"))), std::optional(Spot::cell(Area::Inventory, 6, 1)));
        QCOMPARE(sheet.hero()->name, QStringLiteral("Aldric"));
        QCOMPARE(sheet.gold(), 1234);

        const SaveSheet stash = stashSheet();
        // A sheet made from a stash offers no body, belt or inventory, and its page list names
        // just the pages that hold something, in rising order.
        QCOMPARE(stash.areas(), std::vector<Area>{Area::Stash});
        QCOMPARE(stash.pagesWithItems(), (std::vector<int>{0, 7}));
        // Rows 3 to 7 are cut out, one more on either side than the item covers, so an item drawn
        // too tall or a row off would show.
        QCOMPARE(cellsOf(stash, Area::Stash, 0).mid(3, 5), (QStringList{"..........", "...00.....", "...00.....", "...00.....", ".........."}));
        // The same cell is asked for on two pages: the ring, second item added, answers on page 7
        // alone.
        QCOMPARE(stash.itemAt(Spot::cell(Area::Stash, 9, 9), 7), 1);
        QCOMPARE(stash.itemAt(Spot::cell(Area::Stash, 9, 9), 0), -1);
    }

    void hitTest_data()
    {
        // The column names and types must match the QFETCH lines of the test below exactly, since
        // Qt looks them up by name at run time.
        QTest::addColumn<bool>("stash");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<std::optional<Spot>>("spot");
        const SheetGeometry hero = SheetGeometry::forHero();
        const QRect grid = hero.gridRect(Area::Inventory);
        QTest::newRow("first cell's corner") << false << grid.topLeft() << std::optional(Spot::cell(Area::Inventory, 0, 0));
        // A cell is 28 pixels wide with one pixel of line after it, so cells repeat every 29.
        // Offset 27 is the last pixel of the first cell, 28 is the line, which still counts for
        // the cell before it, and 29 begins the next.
        QTest::newRow("last pixel of a cell") << false << grid.topLeft() + QPoint(27, 27) << std::optional(Spot::cell(Area::Inventory, 0, 0));
        QTest::newRow("the pixel between two cells") << false << grid.topLeft() + QPoint(28, 0) << std::optional(Spot::cell(Area::Inventory, 0, 0));
        QTest::newRow("the next cell") << false << grid.topLeft() + QPoint(29, 29) << std::optional(Spot::cell(Area::Inventory, 1, 1));
        // QRect::bottomRight is the last pixel inside the rectangle, so it still hits cell (9, 3),
        // and one pixel further right is already outside.
        QTest::newRow("last cell") << false << grid.bottomRight() << std::optional(Spot::cell(Area::Inventory, 9, 3));
        QTest::newRow("past the grid") << false << grid.bottomRight() + QPoint(1, 0) << std::optional<Spot>();
        for (int s = 0; s < saves::BodySlots; ++s)
            QTest::addRow("body %d", s) << false << middleOf(hero, Spot::body(s)) << std::optional(Spot::body(s));
        // This point is written as plain pixels, not taken from the geometry, so it has to be
        // chosen anew if the head or chest slot moves.
        QTest::newRow("between head and chest") << false << QPoint(150, 72) << std::optional<Spot>();
        QTest::newRow("belt 0") << false << hero.slotRect(Area::Belt, 0).topLeft() << std::optional(Spot::belt(0));
        QTest::newRow("belt 7") << false << hero.slotRect(Area::Belt, 7).bottomRight() << std::optional(Spot::belt(7));
        // Belt slots have real gaps: the pixel right after a slot hits nothing, unlike the line
        // between two grid cells.
        QTest::newRow("between belt slots") << false << hero.slotRect(Area::Belt, 0).topRight() + QPoint(1, 0) << std::optional<Spot>();
        QTest::newRow("outside") << false << QPoint(-1, 300) << std::optional<Spot>();
        const QRect page = SheetGeometry::forStash().gridRect(Area::Stash);
        QTest::newRow("stash corner") << true << page.topLeft() << std::optional(Spot::cell(Area::Stash, 0, 0));
        QTest::newRow("stash last cell") << true << page.bottomRight() << std::optional(Spot::cell(Area::Stash, 9, 9));
        // The point is the middle of the hero's belt slot, tried on the stash drawing. It must hit
        // nothing there, neither a belt nor a cell of the page.
        QTest::newRow("stash has no belt") << true << middleOf(hero, Spot::belt(0)) << std::optional<Spot>();
    }
    void hitTest()
    {
        QFETCH(bool, stash);
        QFETCH(QPoint, point);
        QFETCH(std::optional<Spot>, spot);
        QCOMPARE((stash ? SheetGeometry::forStash() : SheetGeometry::forHero()).hitTest(point), spot);
    }

    // The drawing holds every area without overlaps, and every item lies
    // over the cells it covers.
    void areasDoNotOverlap()
    {
        const SheetGeometry g = SheetGeometry::forHero();
        // The grid comes first, then the body slots, then the belt slots. A failure below prints
        // two positions in this list, so this order is what tells which areas collided.
        QList<QRect> rects{g.gridRect(Area::Inventory)};
        for (int s = 0; s < saves::BodySlots; ++s)
            rects << g.slotRect(Area::Body, s);
        for (int s = 0; s < saves::BeltSlots; ++s)
            rects << g.slotRect(Area::Belt, s);
        for (int i = 0; i < rects.size(); ++i) {
            QVERIFY(QRect(QPoint(0, 0), g.size()).contains(rects[i]));
            // Starting at i + 1 compares each pair once and keeps a rectangle from being compared
            // with itself.
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
        const SaveSheet sheet = heroSheet();
        // itemRect gives an optional, and taking its value is sound because inventory/4 has a
        // place in the grid. An item without one, such as inventory/5, would not do here.
        const QRect armour = *g.itemRect(sheet.item(sheet.itemNamed(QStringLiteral("inventory/4"))));
        QCOMPARE(armour, g.cellsRect(Area::Inventory, {6, 1, 2, 3}));
        // Two cells and the line between them make 28 + 1 + 28 = 57 pixels, and three cells with
        // two lines make 3 x 28 + 2 = 86.
        QCOMPARE(armour.size(), QSize(57, 86));
    }

    void litWhileDragged()
    {
        const SaveSheet sheet = heroSheet();
        const SheetGeometry g = SheetGeometry::forHero();
        // An item index of -1 means the dragged item comes from elsewhere, so no cells are freed
        // for it. Lit cells are the union of all places where the whole footprint fits. For 2x3
        // that is only columns 0 and 1 from row 1 down, since the ring at (0, 0) blocks a start at
        // row 0.
        LitPlaces lit = litPlaces(sheet, g, {Footprint{2, 3}, -1}, 0, rings());
        QCOMPARE(litOf(lit), (QStringList{"..........", "##........", "##........", "##........"}));
        QCOMPARE(lit.slotsLit, std::vector<Spot>{Spot::body(saves::RightRing)}); // the left one is taken
        // A reason is given only when nothing lights up.
        QVERIFY(lit.why.isEmpty());

        // Moving the 2x3 armour frees its own cells for it.
        lit = litPlaces(sheet, g, {Footprint{2, 3}, sheet.itemNamed(QStringLiteral("inventory/4"))}, 0, rings());
        // With columns 6 and 7 free, the armour fits at column 6 or 7, starting at row 0 or 1.
        // Those four places together cover columns 6 to 8 in all four rows. Column 9 stays dark
        // because item 2 fills it from row 1.
        QCOMPARE(litOf(lit), (QStringList{"......###.", "##....###.", "##....###.", "##....###."}));

        lit = litPlaces(sheet, g, {Footprint{1, 1}, -1}, 0, [](const Spot& s, bool) -> std::optional<QString> {
            return s.isCell() ? std::nullopt : std::optional(QStringLiteral("not worn"));
        });
        // For a 1x1 item the lit cells are simply the free ones. The cell with the stray 12,
        // column 8 of the last row, is among them.
        QCOMPARE(litOf(lit), (QStringList{".#.#######", "##.###..#.", "####....#.", "####....#."}));
        QVERIFY(lit.slotsLit.empty());

        // A save that takes the item nowhere lights nothing, and says why;
        // so does a grid with no room left.
        lit = litPlaces(sheet, g, {Footprint{1, 1}, -1}, 0, [](const Spot&, bool) { return std::optional(QStringLiteral("no items here")); });
        QVERIFY(lit.none());
        QCOMPARE(lit.why, QStringLiteral("no items here"));
        // A 2x4 item needs two neighbouring columns free from top to bottom. Columns 1, 3 and 8
        // are free, but none is next to another. The slots refuse with "not worn", yet the lack of
        // room is what gets reported, because the save did accept the cells.
        lit = litPlaces(sheet, g, {Footprint{2, 4}, -1}, 0, [](const Spot& s, bool) -> std::optional<QString> {
            return s.isCell() ? std::nullopt : std::optional(QStringLiteral("not worn"));
        });
        QVERIFY(lit.none());
        QCOMPARE(lit.why, QStringLiteral("the inventory has no room for an item of 2 x 4 cells"));
    }

    void dropAt_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("moving");
        QTest::addColumn<bool>("takesNothing"); // the save refuses the item everywhere
        // The kind travels as an int, so the enum needs no metatype of its own. The test casts the
        // result the same way before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<Spot>>("spot");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("why");
        const SheetGeometry g = SheetGeometry::forHero();
        // Gives the pixel that is pointed at, while `at` below gives the expected top left cell.
        // The two differ whenever the item is larger than one cell or lands on a taller one.
        const auto cell = [&](int x, int y) { return middleOf(g, Spot::cell(Area::Inventory, x, y)); };
        using K = Drop::Kind;
        const auto at = [](int x, int y) { return std::optional(Spot::cell(Area::Inventory, x, y)); };
        const std::optional<Spot> none;
        const QString inTheWay = "another item is in the way";
        QTest::newRow("1x1 on a free cell") << cell(1, 0) << 1 << 1 << "" << false << int(K::Put) << at(1, 0) << "" << "";
        // Held by its middle: a 2x2 item pointed at between four cells lands on them.
        QTest::newRow("2x2 by its middle") << cell(0, 2) + QPoint(15, -15) << 2 << 2 << "" << false << int(K::Put) << at(0, 1) << "" << "";
        // Centred on cell (0, 3) the item would stick out on the left and at the bottom. It is
        // pushed back inside: column 0, and row 1 as the last row from which three cells still fit
        // in four.
        QTest::newRow("2x3 near the edge stays inside") << cell(0, 3) << 2 << 3 << "" << false << int(K::Put) << at(0, 1) << "" << "";
        // The cell pointed at is free, but a second column must be 7 or 9, and both are occupied
        // from row 1 down. With no item under the pointer to replace, the answer is the general
        // one.
        QTest::newRow("2x3 where only part is free") << cell(8, 1) << 2 << 3 << "" << false << int(K::Nothing) << none << "" << inTheWay;
        // The pointer is on the lower half of the 1x2 potion, and the drop still reports the
        // potion's top cell, where the new item will start.
        QTest::newRow("same size on an item replaces it")
            << cell(2, 1) << 1 << 2 << "" << false << int(K::Replace) << at(2, 0) << "inventory/1" << "";
        QTest::newRow("another size on an item")
            << cell(2, 1) << 1 << 1 << "" << false << int(K::Nothing) << none << ""
            << "the item takes 1 x 1 cells and Thing (inventory/1) takes 1 x 2 cells: only an item of the same size takes another's place";
        QTest::newRow("moved to a free place") << cell(0, 3) << 1 << 1 << "inventory/0" << false << int(K::Put) << at(0, 3) << "" << "";
        QTest::newRow("moved onto itself") << cell(0, 0) << 1 << 1 << "inventory/0" << false << int(K::Nothing) << none << ""
                                           << "the item is there already";
        // An item moved within the save does not take another's place, so the sizes are not
        // discussed here as they are for an item brought in from outside.
        QTest::newRow("moved onto another item") << cell(9, 2) << 1 << 1 << "inventory/0" << false << int(K::Nothing) << none << ""
                                                 << inTheWay;
        QTest::newRow("ring on the free finger") << middleOf(g, Spot::body(saves::RightRing)) << 1 << 1 << "" << false << int(K::Put)
                                                << std::optional(Spot::body(saves::RightRing)) << "" << "";
        // Replacing works on a worn slot too. While dragging, this finger is not lit, because
        // litPlaces shows only free slots.
        QTest::newRow("ring on the ringed finger") << middleOf(g, Spot::body(saves::LeftRing)) << 1 << 1 << "" << false
                                                  << int(K::Replace) << std::optional(Spot::body(saves::LeftRing)) << "body/left-ring" << "";
        QTest::newRow("ring on the head") << middleOf(g, Spot::body(saves::Head)) << 1 << 1 << "" << false << int(K::Nothing) << none
                                         << "" << "a ring goes on a finger";
        QTest::newRow("moved ring onto the other ring") << middleOf(g, Spot::body(saves::LeftRing)) << 1 << 1 << "belt/2" << false
                                                       << int(K::Nothing) << none << ""
                                                       << "Ring (body/left-ring) is there: an item moves only to a free place";
        // A point on no spot at all gives nothing and no reason either, as there is no place to
        // explain.
        QTest::newRow("nowhere") << QPoint(2, 2) << 1 << 1 << "" << false << int(K::Nothing) << none << "" << "";
        // What the save refuses is never a place to drop on, free or not.
        QTest::newRow("free cell, refused") << cell(1, 0) << 1 << 1 << "" << true << int(K::Nothing) << none << "" << "no items here";
        QTest::newRow("same size, refused") << cell(2, 1) << 1 << 2 << "" << true << int(K::Nothing) << none << "" << "no items here";
        QTest::newRow("free finger, refused") << middleOf(g, Spot::body(saves::RightRing)) << 1 << 1 << "" << true << int(K::Nothing)
                                              << none << "" << "no items here";
    }
    void dropAt()
    {
        QFETCH(QPoint, point);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, moving);
        QFETCH(bool, takesNothing);
        QFETCH(int, kind);
        QFETCH(std::optional<Spot>, spot);
        QFETCH(QString, replaced);
        QFETCH(QString, why);
        const SaveSheet sheet = heroSheet();
        // Declared as WhyNot and not with auto, so that both branches of the conditional in the
        // call below have the same type.
        const WhyNot refusing = [](const Spot&, bool) { return std::optional(QStringLiteral("no items here")); };
        // The namespace has to be spelled out: inside the class the plain name finds this test
        // slot and hides the function under test.
        const Drop drop = saveview::dropAt(sheet, SheetGeometry::forHero(), point,
                                           {Footprint{width, height}, moving.isEmpty() ? -1 : sheet.itemNamed(moving)}, 0,
                                           takesNothing ? refusing : rings());
        QCOMPARE(int(drop.kind), kind);
        // With Nothing there is no place to speak of, so the spot is left unchecked. QCOMPARE
        // leaves the function when it fails, so from here on the kind is known to match the row.
        if (drop.kind != Drop::Kind::Nothing)
            QCOMPARE(std::optional(drop.spot), spot);
        QCOMPARE(drop.replaced < 0 ? QString() : sheet.item(drop.replaced).saved.slot, replaced);
        // For a drop on the grid the covered cells must start at the reported spot and have the
        // full footprint. Slots have no cells, which is why they are skipped.
        if (drop.kind == Drop::Kind::Put && spot->isCell())
            QCOMPARE(drop.cells, (CellRect{spot->x, spot->y, width, height}));
        QCOMPARE(drop.why, why);
    }

    void keyboard_data()
    {
        QTest::addColumn<Spot>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<Spot>("to");
        using D = Direction;
        const auto cell = [](int x, int y) { return Spot::cell(Area::Inventory, x, y); };
        QTest::newRow("one cell right") << cell(0, 0) << int(D::Right) << cell(1, 0);
        // A sideways step keeps its row: it lands on the item's lower cell at (2, 1) and does not
        // jump to the top at (2, 0).
        QTest::newRow("onto a tall item") << cell(1, 1) << int(D::Right) << cell(2, 1);
        // The 2x2 helm fills columns 4 and 5, so one step leaves the whole item and arrives at
        // column 6. Otherwise the key would seem to do nothing the first time.
        QTest::newRow("across a wide item") << cell(4, 2) << int(D::Right) << cell(6, 2);
        QTest::newRow("down past a tall item") << cell(2, 0) << int(D::Down) << cell(2, 2);
        // The neighbour above is (2, 1), the item's lower cell, but an upward step goes on to its
        // first row.
        QTest::newRow("up onto a tall item takes its top") << cell(2, 2) << int(D::Up) << cell(2, 0);
        QTest::newRow("stops at the edge") << cell(0, 3) << int(D::Left) << cell(0, 3);
        // The item covers rows 1 to 3, so the step past it would leave the grid. The spot then
        // stays as it was, not moved to the item's last row.
        QTest::newRow("down at the bottom of an item at the edge") << cell(9, 1) << int(D::Down) << cell(9, 1);
        QTest::newRow("head down to the chest") << Spot::body(saves::Head) << int(D::Down) << Spot::body(saves::Chest);
        QTest::newRow("head right to the amulet") << Spot::body(saves::Head) << int(D::Right) << Spot::body(saves::Amulet);
        QTest::newRow("chest left to the left hand") << Spot::body(saves::Chest) << int(D::Left) << Spot::body(saves::LeftHand);
        QTest::newRow("left hand down to its ring") << Spot::body(saves::LeftHand) << int(D::Down) << Spot::body(saves::LeftRing);
        QTest::newRow("right ring up to its hand") << Spot::body(saves::RightRing) << int(D::Up) << Spot::body(saves::RightHand);
        // Where nothing lies in the direction, the spot comes back unchanged. There is no wrapping
        // round, and the belt's end behaves alike.
        QTest::newRow("nothing left of the left hand") << Spot::body(saves::LeftHand) << int(D::Left) << Spot::body(saves::LeftHand);
        QTest::newRow("belt right") << Spot::belt(3) << int(D::Right) << Spot::belt(4);
        QTest::newRow("belt end") << Spot::belt(7) << int(D::Right) << Spot::belt(7);
        // Arrow keys do not leave their area. Crossing to another one is the job of nextArea.
        QTest::newRow("belt up stays") << Spot::belt(3) << int(D::Up) << Spot::belt(3);
    }
    void keyboard()
    {
        QFETCH(Spot, from);
        QFETCH(int, direction);
        QFETCH(Spot, to);
        const SaveSheet sheet = heroSheet();
        QCOMPARE(moved(sheet, SheetGeometry::forHero(), from, Direction(direction)), to);
    }

    void tabWalksTheAreas()
    {
        const SaveSheet sheet = heroSheet();
        // Each area's first item, or its first place when it holds none.
        QCOMPARE(nextArea(sheet, Spot::body(saves::Chest), false), std::optional(Spot::cell(Area::Inventory, 0, 0)));
        QCOMPARE(nextArea(sheet, Spot::cell(Area::Inventory, 5, 3), false), std::optional(Spot::belt(2)));
        // Past either end the answer is empty and does not wrap, so the caller can tell that the
        // walk is over.
        QCOMPARE(nextArea(sheet, Spot::belt(0), false), std::optional<Spot>());
        QCOMPARE(nextArea(sheet, Spot::cell(Area::Inventory, 5, 3), true), std::optional(Spot::body(saves::LeftRing)));
        QCOMPARE(nextArea(sheet, Spot::body(saves::Head), true), std::optional<Spot>());
        const SaveSheet stash = stashSheet();
        // The page decides: page 7 has its only item in the last cell, and page 3 is empty and
        // falls back to the first cell.
        QCOMPARE(firstSpot(stash, Area::Stash, 7), Spot::cell(Area::Stash, 9, 9));
        QCOMPARE(firstSpot(stash, Area::Stash, 3), Spot::cell(Area::Stash, 0, 0));
    }

    void redTint_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("outline");
        // Works on its own copy of the record and sets the quality, which itemWithPicture leaves
        // at 0. Without it the outline would be white for every usable item.
        const auto magic = [](QByteArray r, char quality) {
            r[60] = quality;
            return r;
        };
        using O = Outline;
        QTest::newRow("requirements met") << itemWithPicture(Ring, "Ring", 1) << false << int(O::White);
        QTest::newRow("not met") << itemWithPicture(Ring, "Ring", 0) << true << int(O::Red);
        // A 32-bit truth value: any bit set counts.
        QTest::newRow("a high bit only") << itemWithPicture(Ring, "Ring", 0x01000000) << false << int(O::White);
        // The flag takes bytes 356 to 359, so 358 bytes do not hold all of it. Such a record is
        // drawn as usable.
        QTest::newRow("cut short before the flag") << itemWithPicture(Ring).left(358) << false << int(O::White);
        QTest::newRow("magic") << magic(itemWithPicture(Ring), 1) << false << int(O::Blue);
        QTest::newRow("unique, outlined blue too") << magic(itemWithPicture(Ring), 2) << false << int(O::Blue);
        // Red goes before blue: an item that cannot be used is outlined red whatever its quality.
        QTest::newRow("unique out of reach") << magic(itemWithPicture(Ring, "Ring", 0), 2) << true << int(O::Red);
    }
    void redTint()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, red);
        QFETCH(int, outline);
        // All four bytes of the flag count. 0x01000000 has its only set bit in the highest byte,
        // so a look at the lowest one alone would call that item unusable.
        QCOMPARE(drawnInRed(record), red);
        QCOMPARE(int(outlineOf(record, drawnInRed(record))), outline);
    }

    // Worn items count while the hero meets their requirements, with what
    // the others that count add; an item given up takes its bonus along.
    void wornItemsCountWhileTheyStand_data()
    {
        QTest::addColumn<QList<QByteArray>>("body"); // head, left ring, right ring, amulet
        QTest::addColumn<QList<bool>>("usable");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("dexterity");
        // The rows start from 55 strength and 20 dexterity, so this helm, at 60 strength, is five
        // short without help.
        const QByteArray helm = statItem({}, {60, 0, 0});
        const QByteArray strengthRing = statItem({10, 0, 0}, {});
        // The ring raises 55 to 65, past the helm's 60. Empty slots are reported as not usable.
        QTest::newRow("a ring's strength lets the helm stand")
            << QList<QByteArray>{helm, strengthRing, {}, {}} << QList<bool>{true, true, false, false} << 65 << 20;
        // The ring itself is usable, as it needs nothing, but its bonus is not counted: strength
        // stays at 55 and the helm fails.
        QTest::newRow("an unidentified ring hides its strength")
            << QList<QByteArray>{helm, statItem({10, 0, 0}, {}, false), {}, {}} << QList<bool>{false, true, false, false} << 55 << 20;
        QTest::newRow("a normal item counts unidentified, once it stands")
            << QList<QByteArray>{{}, statItem({10, 0, 0}, {}, false, 0), {}, {}} << QList<bool>{false, true, false, false} << 65 << 20;
        // The ring needs 50 dexterity against 20 and drops out. Its 10 strength go with it, which
        // leaves 55 and brings the helm down in turn, so one pass over the items is not enough.
        QTest::newRow("a ring given up takes the helm along")
            << QList<QByteArray>{helm, statItem({10, 0, 0}, {0, 0, 50}), {}, {}} << QList<bool>{false, false, false, false} << 55 << 20;
        // Counting both gives 65 strength and 30 dexterity, enough for the needs of 60 and 25.
        // Starting from the bare 55 and 20 neither could ever be added, so the outcome requires
        // beginning with all items and taking away those that fail.
        QTest::newRow("two that hold each other up")
            << QList<QByteArray>{{}, statItem({0, 0, 10}, {60, 0, 0}), {}, statItem({10, 0, 0}, {0, 0, 25})}
            << QList<bool>{false, true, false, true} << 65 << 30;
        // 55 plus the ring's own 10 meets its need of 60.
        QTest::newRow("an item's own bonus counts for it")
            << QList<QByteArray>{{}, statItem({10, 0, 0}, {60, 0, 0}), {}, {}} << QList<bool>{false, true, false, false} << 65 << 20;
    }
    void wornItemsCountWhileTheyStand()
    {
        QFETCH(QList<QByteArray>, body);
        QFETCH(QList<bool>, usable);
        QFETCH(int, strength);
        QFETCH(int, dexterity);
        // Slots beyond the four in the table keep empty records, which stand for nothing worn.
        std::array<QByteArray, saves::BodySlots> wornItems;
        for (int s = 0; s < int(body.size()); ++s)
            wornItems[std::size_t(s)] = body[s];
        const Worn worn = wear({55, 30, 20}, wornItems);
        for (int s = 0; s < int(usable.size()); ++s)
            QCOMPARE(worn.usable[std::size_t(s)], usable[s]);
        // Magic is fixed at 30 because no item in the table adds any.
        QCOMPARE(worn.stats, (Stats{strength, 30, dexterity}));
    }

    // Worked out again, the red follows the hero's stats, not the flag the
    // record keeps; a stash follows the stats it is given, or none.
    void tintFollowsTheStats()
    {
        GameFileBuilder game("RETL");
        QByteArray sword = statItem({}, {40, 0, 0});
        sword.replace(356, 4, GameFileBuilder::le(0)); // flagged unusable
        QByteArray bow = statItem({}, {0, 0, 80});
        bow.replace(356, 4, GameFileBuilder::le(1));   // flagged usable
        game.hero("Aldric").body(saves::LeftRing, statItem({0, 0, 10}, {})).belt(0, sword).belt(1, bow);
        const auto contents = saves::parseGameFile(game.bytes());
        SaveSheet sheet(std::get<saves::SaveContents>(contents), Hero{QStringLiteral("Aldric"), 30, 0, {45, 10, 75}}, false);
        // Holds the sheet by reference and looks the item up at each call, so it sees the tint as
        // the latest call below left it.
        const auto red = [&](const char* slot) { return sheet.item(sheet.itemNamed(QLatin1String(slot))).red; };
        QVERIFY(red("belt/0") && !red("belt/1")); // as read: the flags
        // The sword needs 40 strength and the hero has 45. The bow needs 80 dexterity, which the
        // hero's 75 reach only with the ring's 10, so both results differ from or outlast the
        // flags in the records.
        sheet.tintForHero();
        QVERIFY(!red("belt/0") && !red("belt/1")); // 45 strength; 75 dexterity and 10 from the ring
        QCOMPARE(sheet.heroStats(), std::optional(Stats{45, 10, 85}));
        // With 30 strength and no dexterity both weapons fail. The ring needs nothing and is not
        // red, although the flag in its record is zero.
        sheet.tintAgainst(Stats{30, 0, 0});
        QVERIFY(red("belt/0") && red("belt/1") && !red("body/left-ring"));
        // Without stats there is nothing to measure against, and the red left by the call before
        // is cleared.
        sheet.tintAgainst(std::nullopt);
        QVERIFY(!red("belt/0") && !red("belt/1"));
    }

    void redTintKeepsShapeAndBrightness()
    {
        // One row of three pixels: an undrawn one, a dark blue one and white. The blue one has
        // unequal green and blue, so the check that they come out equal shows that its own hue is
        // gone.
        const Picture in{3, 1, {0x00000000u, 0xFF204080u, 0xFFFFFFFFu}};
        const Picture out = redTinted(in);
        QCOMPARE(out.argb[0], 0u); // undrawn stays undrawn
        for (const std::uint32_t p : {out.argb[1], out.argb[2]}) {
            // Shifts bind tighter than `&`, so these expressions take one channel each: alpha must
            // stay full, and green and blue must be equal and less than half of red.
            QCOMPARE(p >> 24, 0xFFu);
            QVERIFY((p >> 16 & 0xFF) > 2 * (p >> 8 & 0xFF)); // red above all
            QCOMPARE(p >> 8 & 0xFF, p & 0xFF);
        }
        QVERIFY((out.argb[2] >> 16 & 0xFF) > (out.argb[1] >> 16 & 0xFF)); // brighter stays brighter
    }
};

// Runs on a QCoreApplication, so no display is needed. The include after it brings in what moc
// generates for a Q_OBJECT class defined in a .cpp file, and it must follow the class.
QTEST_GUILESS_MAIN(TestSaveView)
#include "tst_saveview.moc"
