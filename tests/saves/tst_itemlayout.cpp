// Where the games keep items: places read from the inventory grid, where an
// item of a footprint fits, footprints from the pictures, and place names.

#include "saves/ItemLayout.h"

#include <QTest>

using namespace vandrel::saves;

// Checks how item places are read, marked, searched for and named, against small grids, records
// and texts written out by hand. The inventory is ten columns by four rows kept as one run of
// cells, so column x of row y is cell y * 10 + x. Two tests take their cases from tables, and an
// optional rectangle is a column in one of them, which is why that type is declared to Qt's
// meta-type system first. Each test builds its own data and needs no other to run before it.
Q_DECLARE_METATYPE(std::optional<CellRect>)

namespace {

// A grid written cell by cell: rows of ten numbers, as the games store them.
InventoryGrid gridOf(std::initializer_list<int> cells)
{
    // Starts as all zeros, so a list shorter than the grid leaves the remaining cells free. The
    // list must not be longer than the grid.
    InventoryGrid grid{};
    int i = 0;
    for (const int c : cells)
        grid[std::size_t(i++)] = std::int8_t(c);
    return grid;
}

// Sets only the picture number, low byte first: 200 is stored as C8 00. C8 is negative as a signed
// char, so the row for 200 also covers reading the byte back unsigned.
QByteArray recordWithGraphic(int graphic)
{
    QByteArray r(368, '\0');
    r[192] = char(graphic);
    r[193] = char(graphic >> 8);
    return r;
}

} // namespace

class TestItemLayout : public QObject {
    Q_OBJECT

private slots:
    // Three items marked as the games mark them (bottom-left +n, the rest
    // -n), a cell naming an item past the count and an item the grid does
    // not show.
    void placesFromTheGrid()
    {
        // clang-format off
        const InventoryGrid grid = gridOf({
             1,  0,  0, -2,  0,  0,  0,  0,  0,  9,
             0,  0,  0, -2,  0, -4, -4,  0,  0,  0,
             0,  0,  0,  2,  0, -4, -4,  0,  0,  0,
             0,  0,  0,  0,  0,  4, -4,  0,  0,  0,
        });
        // clang-format on
        const auto rects = inventoryRects(grid, 4);
        // One entry per item counted, not per item found, so the index of an entry stays the
        // item's own index.
        QCOMPARE(rects.size(), size_t(4));
        QCOMPARE(rects[0], std::optional(CellRect{0, 0, 1, 1}));
        // Cells hold the item's index plus one: 2 and -2 belong to item 1, here column 3 from row
        // 0 to row 2.
        QCOMPARE(rects[1], std::optional(CellRect{3, 0, 1, 3}));
        // No cell holds 3 or -3, so item 2 has no rectangle, yet item 3 keeps its position in the
        // list.
        QCOMPARE(rects[2], std::optional<CellRect>());
        QCOMPARE(rects[3], std::optional(CellRect{5, 1, 2, 3}));

        // Marking the same places again gives the same grid, bar the stray cell.
        InventoryGrid marked{};
        // Takes the index from 0 and writes index + 1 into the cells. Item 2 is left out because
        // the grid does not show it.
        markInventory(marked, 0, {0, 0, 1, 1});
        markInventory(marked, 1, {3, 0, 1, 3});
        markInventory(marked, 3, {5, 1, 2, 3});
        InventoryGrid expected = grid;
        // Cell 9 is column 9 of row 0, where the stray 9 stands; marking live items cannot bring
        // it back.
        expected[9] = 0;
        QCOMPARE(marked, expected);
        clearInventory(marked, 3);
        QCOMPARE(inventoryRects(marked, 4)[3], std::optional<CellRect>());

        // The stray cell names no live item, so it is free.
        QVERIFY(!takenCells(grid, 4).isTaken(9, 0));
        // This cell holds -4, so the negative cells of an item count as taken just like its
        // positive one.
        QVERIFY(takenCells(grid, 4).isTaken(6, 3));
    }

    void firstFit_data()
    {
        QTest::addColumn<QList<int>>("taken"); // x, y, w, h of items already there
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<std::optional<CellRect>>("fit");
        QTest::newRow("1x1, empty") << QList<int>{} << 1 << 1 << std::optional(CellRect{0, 0, 1, 1});
        QTest::newRow("1x1 after the first") << QList<int>{0, 0, 1, 1} << 1 << 1 << std::optional(CellRect{1, 0, 1, 1});
        QTest::newRow("1x3 beside a 2x3") << QList<int>{0, 0, 2, 3} << 1 << 3 << std::optional(CellRect{2, 0, 1, 3});
        // Rows 1 to 3 are exactly the three a height of 3 needs, so the fit touches the bottom
        // edge.
        QTest::newRow("2x3 under a full top row")
            << QList<int>{0, 0, 10, 1} << 2 << 3 << std::optional(CellRect{0, 1, 2, 3});
        QTest::newRow("1x3 does not fit two free rows") << QList<int>{0, 0, 10, 2} << 1 << 3 << std::optional<CellRect>();
        // Two items: one fills row 0 up to column 8, the other sits at column 0 of row 1. A search
        // going down the columns first would answer 0,2 instead of 9,0.
        QTest::newRow("rows from the top, each from the left")
            << QList<int>{0, 0, 9, 1, 0, 1, 1, 1} << 1 << 1 << std::optional(CellRect{9, 0, 1, 1});
        QTest::newRow("full grid") << QList<int>{0, 0, 10, 4} << 1 << 1 << std::optional<CellRect>();
    }
    void firstFit()
    {
        QFETCH(QList<int>, taken);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(std::optional<CellRect>, fit);
        CellGrid grid(InventoryColumns, InventoryRows);
        // Four numbers make one item, so a row's list must have a length that is a multiple of
        // four.
        for (qsizetype i = 0; i < taken.size(); i += 4)
            grid.take({taken[i], taken[i + 1], taken[i + 2], taken[i + 3]});
        QCOMPARE(grid.firstFit({width, height}), fit);
        if (fit)
            QVERIFY(grid.fits(fit->x, fit->y, {width, height}));
        // 9 + 2 is 11, past ten columns, and below 3 + 2 is 5, past four rows. Only rows that
        // leave those corner cells free put the edge check itself to the test.
        QVERIFY(!grid.fits(9, 0, {2, 1})); // past the right edge
        QVERIFY(!grid.fits(0, 3, {1, 2})); // past the bottom
    }

    void footprints()
    {
        QCOMPARE(footprintOf(recordWithGraphic(4), false), std::optional(Footprint{1, 1}));
        QCOMPARE(footprintOf(recordWithGraphic(56), false), std::optional(Footprint{1, 3}));
        QCOMPARE(footprintOf(recordWithGraphic(75), false), std::optional(Footprint{2, 2}));
        QCOMPARE(footprintOf(recordWithGraphic(100), true), std::optional(Footprint{2, 3}));
        // Hellfire's own pictures are not Diablo's.
        QCOMPARE(footprintOf(recordWithGraphic(200), true), std::optional(Footprint{1, 3}));
        // The same number gives 1x3 or nothing depending on the flag alone, so a caller must pass
        // the right game.
        QCOMPARE(footprintOf(recordWithGraphic(200), false), std::optional<Footprint>());
        // 100 bytes end before the picture number at 192; the answer is no footprint, not a read
        // past the end.
        QCOMPARE(footprintOf(QByteArray(100, '\0'), false), std::optional<Footprint>());
    }

    void placeNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // empty: read back as the same text
        QTest::newRow("inventory") << "inventory" << "";
        // The last cell, and 39 below is the same one as an index: 3 * 10 + 9.
        QTest::newRow("a cell") << "inventory@9,3" << "";
        QTest::newRow("an item") << "inventory/39" << "";
        QTest::newRow("belt") << "belt" << "";
        QTest::newRow("belt slot") << "belt/7" << "";
        QTest::newRow("body slot") << "body/left-ring" << "";
        QTest::newRow("stash") << "stash" << "";
        QTest::newRow("stash page") << "stash@99" << "";
        QTest::newRow("stash item") << "stash/1234" << "";
        QTest::newRow("belt/8") << "belt/8" << "belt/8 is not a slot (0 to 7)";
        QTest::newRow("inventory/40") << "inventory/40" << "inventory/40 is not a slot (0 to 39)";
        // Refused although 1 is in range, so each belt slot has a single spelling and names
        // survive the round trip unchanged.
        QTest::newRow("leading zero") << "belt/01" << "belt/01 is not a slot (0 to 7)";
        QTest::newRow("cell past the grid") << "inventory@10,0" << "is not a cell of the inventory";
        QTest::newRow("page 100") << "stash@100" << "is not a page of the stash";
        QTest::newRow("body alone") << "body" << "body needs its slot";
        // Only the start of the list of body slots is compared; the rest of the message can change
        // without breaking this row.
        QTest::newRow("no such body slot") << "body/hand" << "body/hand is not a slot (head,";
        QTest::newRow("belt with a cell") << "belt@1,1" << "is not a place";
        QTest::newRow("unknown") << "pocket" << "pocket is not a place";
    }
    void placeNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const auto place = parsePlace(text);
        if (error.isEmpty()) {
            // The message may be built even when the check passes, hence the second look at the
            // pointer before it is followed.
            const QString* why = std::get_if<QString>(&place);
            QVERIFY2(!why, qPrintable(why ? *why : QString()));
            QCOMPARE(placeName(std::get<Place>(place)), text);
        } else {
            QVERIFY(std::holds_alternative<QString>(place));
            QVERIFY2(std::get<QString>(place).contains(error), qPrintable(std::get<QString>(place)));
        }
    }

    // parseSlot is stricter than parsePlace: "inventory" and a stash page are places to put
    // something, but they do not point at one listed item.
    void slotsNameListedItemsOnly()
    {
        QVERIFY(std::holds_alternative<Place>(parseSlot("inventory/3")));
        QVERIFY(std::holds_alternative<Place>(parseSlot("body/chest")));
        QVERIFY(std::get<QString>(parseSlot("inventory")).contains("not a slot"));
        QVERIFY(std::get<QString>(parseSlot("stash@2")).contains("not a slot"));
        QCOMPARE(std::get<QString>(parseSlot("belt/8")), QStringLiteral("belt/8 is not a slot (0 to 7)"));
    }
};

QTEST_GUILESS_MAIN(TestItemLayout)
#include "tst_itemlayout.moc"
