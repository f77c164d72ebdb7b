/*
 * Tests what readSave() lists for a hero's save or a stash, with the inner files held in memory
 * instead of in an archive on disk. A test builds plain hero, game, heroitems or stash bytes,
 * encodes them under a password and passes them in with a file name. It then compares the hero,
 * the slots and the records with what it put in, or looks for a phrase in the error text. Where a
 * hero's items are stored packed, the expected records come from the generator, run for the same
 * game and mode.
 */
#include "saves/SaveCodec.h"
#include "saves/GameFile.h"
#include "saves/SavedGame.h"
#include "generate/Regenerate.h"
#include "support/PackedHero.h"
#include "support/SaveBuilder.h"

#include <QMap>
#include <QTest>

using namespace vandrel::saves;
namespace generate = vandrel::generate;
using vandrel::test::GameFileBuilder;
using vandrel::test::PackedHeroBuilder;
using vandrel::test::packedItem;
using vandrel::test::itemRecord;
using vandrel::test::stashFile;
using vandrel::test::withBaseIndex;

namespace {

// A save's inner files by name, already encoded.
class MapFiles final : public InnerFiles {
public:
    QMap<QByteArray, QByteArray> files;
    QString failure; // every read fails with this when set

    // Encodes at once, so the password view need only live for the call; the tests pass
    // temporaries from toStdString(). A name added twice keeps the later bytes, since QMap::insert
    // replaces, which lets a test copy a set and swap its hero file.
    MapFiles& add(const char* name, const QByteArray& plain, std::string_view password = SinglePlayerPassword)
    {
        files.insert(name, encodeInnerFile(plain, password));
        return *this;
    }
    Read read(const char* name) const override
    {
        // Tested before the lookup, so that an archive that cannot be read is told apart from one
        // that merely lacks the name, which gives Missing.
        if (!failure.isEmpty())
            return failure;
        const auto it = files.find(name);
        if (it == files.end())
            return Missing{};
        return *it;
    }
};

// Gives the error text, or an empty string when the read succeeded, so it can be passed as the
// message of a QVERIFY2 whatever the outcome.
QString failureOf(const std::variant<SaveContents, QString>& r)
{
    return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QString();
}

} // namespace

// Qt Test runs the private slots as tests and feeds X() from the rows of X_data(). Columns are
// matched by name and type at run time, so a renamed or retyped QFETCH needs the same change in
// its addColumn.
class TestSavedGame : public QObject {
    Q_OBJECT

private slots:
    void heroSave_data()
    {
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<QByteArray>("password");
        // QByteArray built from a bare pointer reads up to a NUL, so this relies on the password
        // constants being views of NUL-terminated text.
        QTest::newRow("Diablo") << QByteArray("RETL") << QByteArray(SinglePlayerPassword.data());
        QTest::newRow("Hellfire") << QByteArray("HELF") << QByteArray(SinglePlayerPassword.data());
        QTest::newRow("shareware") << QByteArray("SHAR") << QByteArray(SharewareSinglePlayerPassword.data());
    }
    void heroSave()
    {
        QFETCH(QByteArray, magic);
        QFETCH(QByteArray, password);
        GameFileBuilder game(magic.constData());
        // A shareware save lists its items as item files number them.
        const bool shareware = magic == "SHAR";
        // 62 is the number as stored. The SHAR row expects it back as 71 and the other two expect
        // 62, so the test fails both when renumbering is left out and when it is done to a full
        // game's save.
        const QByteArray ring = withBaseIndex(itemRecord(game.recordSize(), "Ring"), 62);
        MapFiles files;
        // 1266 zero bytes hold no name, so the Aldric compared below can only come from the game
        // file.
        files.add("hero", QByteArray(1266, '\0'), password.toStdString());
        files.add("game", game.hero("Aldric").body(1, ring).bytes(), password.toStdString());
        const auto result = readSave(QStringLiteral("/saves/single_0.sv"), files);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        const SaveContents& c = std::get<SaveContents>(result);
        QCOMPARE(c.hero, QStringLiteral("Aldric"));
        QCOMPARE(c.items.size(), size_t(1));
        QCOMPARE(c.items[0].slot, QStringLiteral("body/left-ring"));
        QCOMPARE(c.items[0].record, withBaseIndex(ring, shareware ? 71 : 62));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("says");
        // 0 a hero file of no known password, 1 nothing, 2 game with the
        // multiplayer password, 3 wrong magic, 4 the archive fails, 5 both
        // stash halves with the multiplayer password
        QTest::newRow("hero of no known password") << "multi_0.sv" << 0 << "the hero file does not decode";
        QTest::newRow("empty archive") << "single_0.sv" << 1 << "holds no hero";
        QTest::newRow("other password") << "single_0.sv" << 2 << "the game file does not decode";
        QTest::newRow("wrong magic") << "single_0.sv" << 3 << "known game's mark";
        QTest::newRow("archive fails") << "single_0.sv" << 4 << "disk on fire";
        QTest::newRow("empty stash") << "stash.sv" << 1 << "the stash holds no items";
        // The single-player half's own failure, not the other half's items.
        QTest::newRow("stash's first half does not decode") << "stash.sv" << 5 << "the spstashitems file does not decode";
    }
    void refusals()
    {
        QFETCH(QString, fileName);
        QFETCH(int, which);
        QFETCH(QString, says);
        MapFiles files;
        // A number without a case of its own, here 1, leaves the set empty and so stands for an
        // archive with no inner files.
        switch (which) {
        case 0: files.add("hero", PackedHeroBuilder().bytes(), "not a password"); break;
        case 2: files.add("game", GameFileBuilder("RETL").bytes(), MultiPlayerPassword); break;
        // The mark is overwritten before add() encodes, so the file still decodes and the mark
        // alone is wrong.
        case 3: files.add("game", GameFileBuilder("RETL").bytes().replace(0, 4, "XXXX")); break;
        case 4: files.failure = QStringLiteral("disk on fire"); break;
        case 5:
            files.add("spstashitems", stashFile(1, {itemRecord(368, "Axe")}), MultiPlayerPassword);
            files.add("mpstashitems", stashFile(1, {itemRecord(368, "Bow")}), MultiPlayerPassword);
            break;
        default: break;
        }
        const QString why = failureOf(readSave(fileName, files));
        QVERIFY2(why.contains(says), qPrintable(why));
        // The error text must stay on one line, whatever inner message it carries.
        QVERIFY(!why.contains(QLatin1Char('\n')));
    }

    // A multiplayer save, or a hero never saved, keeps its items packed: they
    // are made anew as the game makes them, in the save's game and mode,
    // and only the live inventory counts.
    void packedHeroesAreMadeAnew_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<bool>("multiplayer");
        QTest::newRow("multiplayer") << "multi_0.sv" << QByteArray(MultiPlayerPassword.data()) << false << true;
        QTest::newRow("never saved") << "single_2.sv" << QByteArray(SinglePlayerPassword.data()) << false << false;
        QTest::newRow("Hellfire") << "multi_1.hsv" << QByteArray(MultiPlayerPassword.data()) << true << true;
    }
    void packedHeroesAreMadeAnew()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, password);
        QFETCH(bool, hellfire);
        QFETCH(bool, multiplayer);
        // The two games number the same base item differently: the sword is 120 in Diablo and 125
        // in Hellfire, the book 109 and 114. The same seeds are used for both.
        const QByteArray sword = packedItem(1000, 0x114, hellfire ? 125 : 120, 2, 27, 40);
        const QByteArray book = packedItem(15, 0x128, hellfire ? 114 : 109);
        MapFiles files;
        // Two inventory entries are filled but the count says one, so the sword in entry 1 is a
        // leftover. The test expects two items, the left hand's and inventory/0, and not three.
        files.add("hero", PackedHeroBuilder("Cain").body(LeftHand, sword).inventory(0, book, 30).inventory(1, sword, 31)
                              .inventoryCount(1).bytes(), password.toStdString());
        const auto result = readSave(fileName, files);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        const SaveContents& c = std::get<SaveContents>(result);
        QCOMPARE(c.hero, QStringLiteral("Cain"));
        QCOMPARE(c.hellfire, hellfire);
        QCOMPARE(c.items.size(), size_t(2));
        QCOMPARE(c.items[0].slot, QStringLiteral("body/left-hand"));
        QCOMPARE(c.items[1].slot, QStringLiteral("inventory/0"));
        // The book was put at cell 30 of a grid ten cells wide: 30 = 3 * 10 + 0, hence column 0,
        // row 3.
        QCOMPARE(c.items[1].cells, (CellRect{0, 3, 1, 1}));
        const vandrel::Game game = hellfire ? vandrel::Game::Hellfire : vandrel::Game::Diablo;
        const generate::Rules rules(game, generate::Engine::Port, multiplayer);
        for (const auto& [item, packed] : {std::pair{c.items[0], sword}, std::pair{c.items[1], book}}) {
            QVERIFY(item.regenerated);
            std::array<std::uint8_t, 19> raw{};
            std::memcpy(raw.data(), packed.constData(), 19);
            const auto record = generate::encodeRecord(generate::regenerate(generate::PackedItem::fromBytes(raw), rules).item, game);
            QCOMPARE(item.record, QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size())));
        }
        // The loop above takes its expected bytes from generate::regenerate, so a change there
        // could move both sides together. These literal names hold the result itself in place.
        QCOMPARE(storedIdentifiedName(c.items[0].record), hellfire ? QStringLiteral("Doppelganger's Long Sword")
                                                                   : QStringLiteral("Platinum Long Sword"));
        // Single player passes over Heal Other when it counts the book's spells.
        if (!hellfire)
            QCOMPARE(storedName(c.items[1].record), multiplayer ? QStringLiteral("Book of Heal Other")
                                                                : QStringLiteral("Book of Blood Star"));
    }

    // A single-player hero never saved with a game: the port lays the
    // records of its `heroitems` over the items it makes anew wherever the
    // seeds agree, edits and all, and lists the others as made.
    void neverSavedHeroKeepsItsOwnRecords()
    {
        const QByteArray sword = packedItem(1000, 0x114, 120, 2, 27, 40);
        const QByteArray book = packedItem(15, 0x128, 109);
        MapFiles files;
        files.add("hero", PackedHeroBuilder("Cain").body(LeftHand, sword).inventory(0, book, 30).inventoryCount(1).bytes());
        // Read once without heroitems to learn the records as made; the test derives its own
        // heroitems from them, so the seeds agree except where it changes one.
        const auto made = readSave("single_2.sv", files);
        QVERIFY2(std::holds_alternative<SaveContents>(made), qPrintable(failureOf(made)));
        QByteArray ownSword = std::get<SaveContents>(made).items[0].record;
        ownSword[236] = 1; // worn down in play
        QByteArray otherBook = std::get<SaveContents>(made).items[1].record;
        // XOR with a non-zero value changes the byte whatever it was, so this seed cannot match by
        // chance.
        otherBook[0] = char(otherBook[0] ^ 0x55); // another seed: not this slot's item
        QByteArray heroItems(1, '\0');
        // After one leading byte come the body slots, the inventory entries and the belt, one
        // record each. Slot BodySlots is therefore inventory entry 0, where the hero file has the
        // book. Slots without an item still need a full empty record, or the later ones would
        // shift.
        for (int slot = 0; slot < BodySlots + InventoryCells + BeltSlots; ++slot)
            heroItems += slot == LeftHand ? ownSword : slot == BodySlots ? otherBook : emptyRecord(368);
        files.add("heroitems", heroItems);

        const auto result = readSave("single_2.sv", files);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        const SaveContents& c = std::get<SaveContents>(result);
        QCOMPARE(c.items.size(), size_t(2));
        QCOMPARE(c.items[0].record, ownSword);
        QVERIFY(!c.items[0].regenerated);
        QCOMPARE(c.items[1].record, std::get<SaveContents>(made).items[1].record);
        QVERIFY(c.items[1].regenerated);

        // A multiplayer hero is made anew whatever lies beside it.
        MapFiles multi = files;
        // Replaces the copied hero with one under the multiplayer password and leaves heroitems in
        // the set, so a reader that still consulted it would return the worn sword and clear the
        // flag.
        multi.add("hero", PackedHeroBuilder("Cain").body(LeftHand, sword).inventory(0, book, 30).inventoryCount(1).bytes(),
                  MultiPlayerPassword);
        const auto anew = readSave("multi_2.sv", multi);
        QVERIFY(std::get<SaveContents>(anew).items[0].regenerated);
    }

    void stashes_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("half");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<bool>("shareware");
        // The passwords are written out in these rows. A changed constant would go unseen in tests
        // that encode and decode through it, but it fails here.
        QTest::newRow("Diablo") << "stash.sv" << QByteArray("spstashitems") << QByteArray("xrgyrkj1") << false << false;
        // The folder and the capitals are part of the case: the game has to be found from the last
        // name's extension, in either case of letters.
        QTest::newRow("Hellfire") << "/x/STASH.HSV" << QByteArray("spstashitems") << QByteArray("xrgyrkj1") << true << false;
        QTest::newRow("shareware") << "stash_spawn.sv" << QByteArray("spstashitems") << QByteArray("adslhfb1") << false << true;
        QTest::newRow("multiplayer half") << "stash.sv" << QByteArray("mpstashitems") << QByteArray("szqnlsk1") << false << false;
    }
    void stashes()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, half);
        QFETCH(QByteArray, password);
        QFETCH(bool, hellfire);
        QFETCH(bool, shareware);
        const QByteArray axe = withBaseIndex(itemRecord(hellfire ? 372 : 368, "Axe"), 62);
        MapFiles files;
        // One half is added and the other left out, so the last row shows that the multiplayer
        // half is read when there is no single-player one.
        files.add(half.constData(), stashFile(7, {axe}), password.toStdString());
        const auto result = readSave(fileName, files);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        const SaveContents& c = std::get<SaveContents>(result);
        QCOMPARE(c.hellfire, hellfire);
        QCOMPARE(c.shareware, shareware);
        QCOMPARE(c.gold, 7);
        QCOMPARE(c.items.size(), size_t(1));
        QCOMPARE(c.items[0].slot, QStringLiteral("stash/0"));
        QCOMPARE(c.items[0].record, withBaseIndex(axe, shareware ? 71 : 62));
    }
};

// Runs the slots under a QCoreApplication, without a display. The class is declared in a source
// file, so the moc output has to be included after it for Q_OBJECT to link.
QTEST_GUILESS_MAIN(TestSavedGame)
#include "tst_savedgame.moc"
