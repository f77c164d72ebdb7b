/*
 * Builds game and stash files in memory, runs them through parseGameFile and parseStashFile, and
 * checks both outcomes of the variant they return: the contents or a message. The builders put
 * records into chosen slots; parsed unwraps a success, failure unwraps a refusal, and slotsOf
 * reduces the items to their slot names. Items are compared by position, so their order is checked
 * as well. A game file tells its game by its first four bytes, while for a stash the caller has to
 * say whether it is Hellfire's. Qt Test calls each function ending in _data first and then runs
 * its namesake once per row.
 */
#include "saves/GameFile.h"
#include "saves/StashFile.h"
#include "support/SaveBuilder.h"

#include <QTest>

using namespace vandrel::saves;
using vandrel::test::GameFileBuilder;
using vandrel::test::itemRecord;
using vandrel::test::stashFile;
using vandrel::test::withBaseIndex;

namespace {

// Ends the whole run with the parser's message on a refusal. QVERIFY would not work here, since it
// leaves a function with a bare return and this one has to give back a value.
SaveContents parsed(const std::variant<SaveContents, QString>& r)
{
    if (const QString* error = std::get_if<QString>(&r))
        qFatal("unexpected failure: %s", qPrintable(*error));
    return std::get<SaveContents>(r);
}

// A success gives an empty string, which contains none of the expected phrases, so a file wrongly
// accepted fails the refusal tests too.
QString failure(const std::variant<SaveContents, QString>& r)
{
    return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QString();
}

// Keeps the order of the items, so comparing the list checks the order in which slots are read as
// well as their names.
QStringList slotsOf(const SaveContents& c)
{
    QStringList s;
    for (const SavedItem& item : c.items)
        s << item.slot;
    return s;
}

} // namespace

class TestGameFile : public QObject {
    Q_OBJECT

private slots:
    // Every kind of slot, in each game's layout, comes back byte for byte,
    // but that a shareware save's base items are listed as item files number
    // them (its Buckler, 62, is 71).
    void everySlotKind_data()
    {
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<bool>("shareware");
        QTest::newRow("Diablo") << QByteArray("RETL") << false << false;
        QTest::newRow("Hellfire") << QByteArray("HELF") << true << false;
        QTest::newRow("shareware") << QByteArray("SHAR") << false << true;
        QTest::newRow("port's shareware Hellfire") << QByteArray("SHLF") << true << true;
    }
    void everySlotKind()
    {
        QFETCH(QByteArray, magic);
        QFETCH(bool, hellfire);
        QFETCH(bool, shareware);
        GameFileBuilder game(magic.constData());
        // Records differ in length between the games, so the size comes from the builder and the
        // test body stays the same for the four kinds of file.
        const int size = game.recordSize();
        const QByteArray helm = itemRecord(size, "Cap", "Cap of the Fox", 'h');
        const QByteArray ring = itemRecord(size, "Ring", "Ring of Vim", 'r');
        const QByteArray chest = itemRecord(size, "Rags", "", 'c');
        const QByteArray first = itemRecord(size, "Potion", "", '1');
        const QByteArray third = itemRecord(size, "Scroll", "", '3');
        const QByteArray stale = itemRecord(size, "Stale", "", 's');
        const QByteArray belt = itemRecord(size, "Elixir", "", 'b');
        game.hero("Aldric").gold(1234).body(0, helm).body(2, ring).body(6, withBaseIndex(chest, 62));
        // With a live count of 3, entries 0 to 2 are looked at. Entry 1 is left empty and entry 3
        // holds a record past the count, so the list has inventory/0 and inventory/2 but no stale
        // item.
        game.inventoryCount(3).inventory(0, first).inventory(2, third).inventory(3, stale).belt(7, belt);
        // Numbers past every table stay past them.
        auto listed = [&](const QByteArray& r) {
            // The base item is the 32-bit number at byte 360. A shareware save shifts these
            // records by 15, while the chest's 62 becomes 71, a shift of 9, which is why the chest
            // is not passed through here.
            return shareware ? withBaseIndex(r, qFromLittleEndian<qint32>(r.constData() + 360) + 15) : r;
        };

        const SaveContents c = parsed(parseGameFile(game.bytes()));
        QCOMPARE(c.hellfire, hellfire);
        QCOMPARE(c.shareware, shareware);
        QCOMPARE(c.hero, QStringLiteral("Aldric"));
        QCOMPARE(c.gold, 1234);
        // Empty slots and entries past the live count are not listed.
        QCOMPARE(slotsOf(c), (QStringList{"body/head", "body/right-ring", "body/chest", "inventory/0", "inventory/2", "belt/7"}));
        // Stands in the same order as the slot names above, because the loop below pairs the two
        // lists by index.
        const QList<QByteArray> records{listed(helm), listed(ring),  withBaseIndex(chest, shareware ? 71 : 62),
                                        listed(first), listed(third), listed(belt)};
        // Comparing whole records shows that nothing but the base index of a shareware item is
        // changed on the way.
        for (int i = 0; i < records.size(); ++i)
            QCOMPARE(c.items[i].record, records[i]);
        // Item 1 is the ring, whose two names differ, so mixing up the two name fields would be
        // noticed.
        QCOMPARE(storedName(c.items[1].record), QStringLiteral("Ring"));
        QCOMPARE(storedIdentifiedName(c.items[1].record), QStringLiteral("Ring of Vim"));
    }

    void everyBodySlotName()
    {
        GameFileBuilder game("RETL");
        // Filling the seven body places at once ties each index to its name: 0 is the head and 6
        // the chest.
        for (int i = 0; i < 7; ++i)
            game.body(i, itemRecord(368, "x"));
        QCOMPARE(slotsOf(parsed(parseGameFile(game.bytes()))),
                 (QStringList{"body/head", "body/left-ring", "body/right-ring", "body/amulet", "body/left-hand",
                              "body/right-hand", "body/chest"}));
    }

    void emptyHero()
    {
        // A hero without items is a success with an empty list, not a refusal.
        const SaveContents c = parsed(parseGameFile(GameFileBuilder("HELF").hero("Nobody").bytes()));
        QVERIFY(c.items.empty());
        QCOMPARE(c.hero, QStringLiteral("Nobody"));
    }

    void heroNames()
    {
        // The port writes UTF-8; the old games' bytes are read as their code page.
        QCOMPARE(parsed(parseGameFile(GameFileBuilder("RETL").hero("J\xc3\xb6rg").bytes())).hero, QStringLiteral("J\u00f6rg"));
        // A lone 0xF6 followed by a letter is not valid UTF-8, so it must be read through the code
        // page, where it is the same letter as the two bytes C3 B6 in the line above.
        QCOMPARE(parsed(parseGameFile(GameFileBuilder("RETL").hero("J\xf6rg").bytes())).hero, QStringLiteral("J\u00f6rg"));
        // Fills the 32 bytes of the name at offset 499 and leaves no terminating zero, so reading
        // has to stop at the end of the field. The replacement has the same length, so later
        // fields stay in place.
        const QByteArray full = GameFileBuilder("RETL").hero("").bytes().replace(499, 32, QByteArray(32, 'N'));
        QCOMPARE(parsed(parseGameFile(full)).hero, QString(32, QLatin1Char('N')));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("says");
        const QByteArray retl = GameFileBuilder("RETL").bytes();
        const QByteArray helf = GameFileBuilder("HELF").bytes();
        QTest::newRow("empty") << QByteArray() << "too short";
        QTest::newRow("magic only") << QByteArray("RETL") << "cut short";
        // Swaps the four magic bytes and keeps the length, so the file is refused for its magic
        // and not for being short.
        QTest::newRow("wrong magic") << QByteArray("LTER").append(retl.mid(4)) << "known game";
        QTest::newRow("Diablo one byte short") << retl.left(GameFileBuilder::Diablo.end - 1) << "cut short";
        // Hellfire's layout is longer, so the length has to be judged by the game the magic names;
        // Diablo's length is not enough here.
        QTest::newRow("Hellfire as long as a Diablo file") << helf.left(GameFileBuilder::Diablo.end) << "cut short";
        // One more than the 40 inventory places, whose highest index is 39.
        QTest::newRow("inventory count 41") << GameFileBuilder("RETL").inventoryCount(41).bytes() << "41 items";
        QTest::newRow("inventory count -1") << GameFileBuilder("RETL").inventoryCount(-1).bytes() << "-1 items";
        // 368 times this wraps to 80 in 32 bits.
        QTest::newRow("inventory count 0x00B21643") << GameFileBuilder("RETL").inventoryCount(0x00B21643).bytes()
                                                    << "11671107 items";
    }
    void refusals()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, says);
        // A phrase from the message is checked along with the refusal itself, so a file turned
        // away for another reason does not pass.
        const QString why = failure(parseGameFile(plain));
        QVERIFY2(why.contains(says), qPrintable(why));
    }

    void exactLengthIsEnough()
    {
        GameFileBuilder game("RETL");
        // The highest count allowed together with the last place: 40 entries, with the only filled
        // one at index 39. Cutting the file at the layout's end shows that nothing after it is
        // needed.
        game.inventoryCount(40).inventory(39, itemRecord(368, "Last"));
        const SaveContents c = parsed(parseGameFile(game.bytes().left(GameFileBuilder::Diablo.end)));
        QCOMPARE(slotsOf(c), QStringList{"inventory/39"});
    }

    void stash_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<int>("pages");
        QTest::newRow("Diablo, no pages") << false << 0;
        QTest::newRow("Hellfire, two pages") << true << 2;
    }
    void stash()
    {
        QFETCH(bool, hellfire);
        QFETCH(int, pages);
        const int size = hellfire ? 372 : 368;
        const QByteArray a = itemRecord(size, "Axe", "", 'a');
        const QByteArray b = itemRecord(size, "Bow", "", 'b');
        // An empty place is a record with -1 in the 32-bit field at byte 8. It still takes up a
        // number, so the bow after it is stash/2 and not stash/1.
        QByteArray empty(size, '\0');
        empty.replace(8, 4, QByteArray(4, char(0xFF)));
        // The pages lie between the page count and the item count. Two pages of 204 bytes move the
        // item count from byte 9 to byte 417, so the records are found only if the pages are
        // stepped over.
        const SaveContents c = parsed(parseStashFile(stashFile(500, {a, empty, b}, pages), hellfire));
        QCOMPARE(c.hellfire, hellfire);
        QCOMPARE(c.gold, 500);
        QCOMPARE(slotsOf(c), (QStringList{"stash/0", "stash/2"}));
        QCOMPARE(c.items[0].record, a);
        QCOMPARE(c.items[1].record, b);
    }

    void stashRefusals_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("says");
        const QByteArray good = stashFile(1, {itemRecord(368, "Axe")});
        QTest::newRow("empty") << QByteArray() << "too short";
        QTest::newRow("version 1") << QByteArray(good).replace(0, 1, "\x01") << "version this program does not know (1)";
        // The count is read as unsigned, so -1 appears in the message as 4294967295.
        QTest::newRow("huge page count") << QByteArray(good).replace(5, 4, GameFileBuilder::le(-1))
                                         << "claims 4294967295 pages";
        // Times the 204 bytes of a page this wraps to 152 in 32 bits.
        QTest::newRow("page count 0x01414142") << QByteArray(good).replace(5, 4, GameFileBuilder::le(0x01414142))
                                               << "claims 21053762 pages";
        QTest::newRow("huge item count") << QByteArray(good).replace(9, 4, GameFileBuilder::le(0x7FFFFFFF))
                                         << "claims 2147483647 items";
        // Times the 368 bytes of a record this wraps to 80 in 32 bits.
        QTest::newRow("item count 0x00B21643") << QByteArray(good).replace(9, 4, GameFileBuilder::le(0x00B21643))
                                               << "claims 11671107 items";
        // Records start at byte 13, after the version byte and three 32-bit fields, so this leaves
        // 367 of the 368 bytes of the one record.
        QTest::newRow("record cut short") << good.left(13 + 367) << "claims 1 items";
        // Ends two bytes into the item count at byte 9, so the count itself cannot be read.
        QTest::newRow("no item count") << good.left(11) << "cut short before its item count";
    }
    void stashRefusals()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, says);
        // A stash has no magic to tell its game; false selects the 368-byte records that the rows
        // above are built with.
        const QString why = failure(parseStashFile(plain, false));
        QVERIFY2(why.contains(says), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestGameFile)
#include "tst_gamefile.moc"
