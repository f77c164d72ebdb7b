// Checking a whole save: a clean save of each kind gives nothing, and each
// damaged save gives exactly the one finding its fault causes.  The saves
// are built here, in a temporary folder.

#include "saves/ItemRules.h"
#include "saves/SaveCheck.h"
#include "saves/SaveCodec.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace vandrel;
using namespace vandrel::saves;
using namespace vandrel::test;

namespace {

// The decoded files of a hero's save, to damage before they are written.
struct Files {
    // These are plain bytes before encoding, so a fault can be made by offset. writeHero puts in
    // the archive only what the kind of save keeps: damage to game or heroItems has no effect in a
    // multiplayer save.
    QByteArray game, hero, heroItems;
};
// A fault made in the hero's items, or in the files written from them.
struct Damage {
    // Runs before the files are built, so the changed item goes into every file made from the hero
    // and the copies still agree.
    std::function<void(scene::Hero&)> items;
    // Runs on the built files, so one copy can be made to disagree with the others. Either
    // function may be left empty, and writeHero then skips it.
    std::function<void(Files&)> files;
};

// Writes the hero's save: single-player with `game` (and `heroitems` for the
// port), or multiplayer, where only the packed hero is kept.
bool writeHero(const QString& path, scene::Hero hero, bool multiplayer, const Damage& damage)
{
    // The hero is taken by value, so the damage stays in this copy and the caller's hero is
    // unchanged. Calling an empty std::function throws, hence the test before each call.
    if (damage.items)
        damage.items(hero);
    // Built after the item damage and before the file damage; built any earlier, the files would
    // miss what the items function changed.
    Files files{hero.game(), hero.hero(), hero.heroItems()};
    if (damage.files)
        damage.files(files);
    std::vector<InnerFile> inner;
    if (multiplayer) {
        // The multiplayer password is given outright here, while the single-player files below go
        // through scene::encoded.
        inner.push_back({"hero", encodeInnerFile(files.hero, MultiPlayerPassword)});
    } else {
        inner.push_back({"hero", scene::encoded(files.hero)});
        inner.push_back({"game", scene::encoded(files.game)});
        // A save without the port flag gets no heroitems file, so a fault made in those bytes
        // needs hero.port set to reach the disk.
        if (hero.port)
            inner.push_back({"heroitems", scene::encoded(files.heroItems)});
    }
    return scene::writeFile(path, SaveArchive::create(inner));
}

// Offsets in the decoded files the damage reaches.
constexpr int HeroBodyAt = 124, HeroGridAt = 1017;
// Both grids are read here as one byte a cell, row by row and ten to a row: cell x,y is at y * 10
// + x, so cell 0,3 is byte 30. A cell holds the item's index plus one.
constexpr int GameGridAt = GameFileBuilder::Diablo.count + 4;

// Gives the error text for a failed check and an empty string for one that succeeded. The test is
// needed because the message of a QVERIFY2 may be built even when the check passes, and std::get
// on the wrong alternative throws.
QString failure(const std::variant<SaveCheck, QString>& checked)
{
    return std::holds_alternative<QString>(checked) ? std::get<QString>(checked) : QString();
}

// Puts each finding on a line as "slot: kind: text", in the order reported, so a whole result can
// be compared with one string. No findings give an empty string. The three-argument arg() fills
// all places in one pass, so a percent sign in a finding's text is not taken for a place marker.
QString lines(const std::vector<Finding>& findings)
{
    QStringList out;
    for (const Finding& f : findings)
        out << QStringLiteral("%1: %2: %3").arg(f.slot, f.kind, f.text);
    return out.join(QLatin1Char('\n'));
}

// A fault made in a stash's items, or in its decoded file.
struct StashDamage {
    // Changes the stash before its bytes are made, as Damage does for a hero; plain then changes
    // the bytes before they are encoded.
    std::function<void(scene::Stash&)> items;
    std::function<void(QByteArray&)> plain;
};

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, so both structs must be
// declared to it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(StashDamage)

class TestSaveCheck : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once
    // for each row made here. Renaming one of the pair means renaming the other.
    void cleanSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("multiplayer");
        QTest::newRow("the port, single player") << "single_0.sv" << true << false;
        QTest::newRow("multiplayer, packed only") << "multi_0.sv" << false << true;
    }
    void cleanSaves()
    {
        QFETCH(QString, name);
        QFETCH(bool, port);
        QFETCH(bool, multiplayer);
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = port;
        QVERIFY(writeHero(dir.filePath(name), hero, multiplayer, Damage{}));
        const auto checked = checkSave(dir.filePath(name), CheckOptions{true});
        // QVERIFY2 leaves the test on failure, so the std::get after it is reached only when there
        // is a report to take.
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        const SaveCheck& report = std::get<SaveCheck>(checked);
        QVERIFY2(report.findings.empty(), qPrintable(lines(report.findings)));
        // Both rows expect 20, though the port's save holds the items in several files and the
        // multiplayer one only in the packed hero: an item is counted once, however many copies of
        // it are kept.
        QCOMPARE(report.items, 20);
        QCOMPARE(report.edited, 0);
    }

    void cleanStash()
    {
        QTemporaryDir dir;
        QVERIFY(scene::Stash().writeTo(dir.filePath("stash.sv")));
        const auto checked = checkSave(dir.filePath("stash.sv"));
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        QVERIFY2(std::get<SaveCheck>(checked).findings.empty(), qPrintable(lines(std::get<SaveCheck>(checked).findings)));
        // The count shows that the items were really read; a stash taken as empty would also give
        // no findings.
        QCOMPARE(std::get<SaveCheck>(checked).items, 8);
    }

    void damagedSaves_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("multiplayer");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text"); // a part of it

        // Only the packed hero changes, so its first body item no longer matches the game file's.
        // The byte at HeroBodyAt is part of that item's seed.
        QTest::newRow("the hero file packs another seed")
            << Damage{{}, [](Files& f) { f.hero[HeroBodyAt] = char(f.hero[HeroBodyAt] + 1); }}
            << false << "body/head" << finding::Copies << "the hero file holds seed 12";
        // The item records begin after one leading byte, and the durability is at 236 within a
        // record, hence 1 + 236.
        QTest::newRow("heroitems keeps other durability")
            << Damage{{}, [](Files& f) { f.heroItems[1 + 236] = char(f.heroItems[1 + 236] - 1); }} // the head's record
            << false << "body/head" << finding::Copies << "heroitems file's durability";
        // The value 9 stands for index 8, one past the last of the eight items at 0 to 7. Both
        // files get the same cell so that their grids still agree and the bad index is the one
        // thing to find.
        QTest::newRow("a grid cell naming no item")
            << Damage{{},
                      [](Files& f) {
                          f.game[GameGridAt + 30] = 9; // cell 0,3, past the eight items
                          f.hero[HeroGridAt + 30] = 9;
                      }}
            << false << "inventory@0,3" << finding::Grid << "names inventory item 8; the inventory holds 8";
        // The gold is changed before the files are built, so the total is at odds with the piles
        // and not with another copy of itself.
        QTest::newRow("gold the piles do not hold")
            << Damage{[](scene::Hero& h) { h.gold = 3000; }, {}} << false << "save" << finding::Gold
            << "the hero has 3000 gold and the piles hold 2500";
        QTest::newRow("a Hellfire power in a Diablo save")
            << Damage{[](scene::Hero& h) { h.inventory[1].record[field::SuffixPower] = char(80); }, {}} << false
            << "inventory/1" << finding::Cleared << "only Hellfire has";
        // Creation info is two little-endian bytes after the four of the seed, so setting 0x80 in
        // the byte at +5 sets 0x8000 in the value. The multiplayer save keeps no second copy of
        // the item to disagree with.
        QTest::newRow("placed with a level, in a multiplayer save")
            << Damage{{}, [](Files& f) { f.hero[HeroBodyAt + 5] = char(f.hero[HeroBodyAt + 5] | 0x80); }} // creation info 0x8000
            << true << "body/head" << finding::Multiplayer << "placed with a level";
        // The belt item's record overwrites one already in the inventory, so the number of items
        // stays the same. The finding is put on the belt slot and names the inventory slot as the
        // other.
        QTest::newRow("a duplicate")
            << Damage{[](scene::Hero& h) { h.inventory[3].record = h.belt[0]; }, {}} << false << "belt/0"
            << finding::Duplicate << "the same item as inventory/3";
    }
    void damagedSaves()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, multiplayer);
        QFETCH(QString, slot);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = true;
        const QString path = dir.filePath(multiplayer ? "multi_0.sv" : "single_0.sv");
        QVERIFY(writeHero(path, hero, multiplayer, damage));
        const auto checked = checkSave(path);
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        const auto& findings = std::get<SaveCheck>(checked).findings;
        // Checked before findings[0] is used, and it also catches a fault that sets off a second
        // finding. The message lists whatever was found.
        QVERIFY2(findings.size() == 1, qPrintable(lines(findings)));
        QCOMPARE(findings[0].slot, slot);
        QCOMPARE(findings[0].kind, kind);
        QVERIFY2(findings[0].text.contains(text), qPrintable(findings[0].text));
    }

    // The stash's cells are checked as the inventory's, and its items by the
    // rules of its game: each fault gives exactly its findings.
    void damagedStash_data()
    {
        QTest::addColumn<StashDamage>("damage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // A page's cell in the decoded stash: after the version byte, the gold,
        // the page count and the pages before it and the page's number.
        auto cell = [](QByteArray& plain, int page, int x, int y, int value) {
            // The 9 bytes are the version byte, four of gold and four of page count. A page is 4
            // bytes of number and 100 cells of 2 bytes, 204 in all, and its cells run column by
            // column, unlike the inventory's. Cell 9,0 of the first page is at 9 + 4 + 2 * 90 =
            // 193.
            qToLittleEndian(quint16(value), plain.data() + 9 + page * 204 + 4 + 2 * (x * 10 + y));
        };
        // Cells hold index plus one, so 2 gives cell 1,0 to the bow, item 1. One changed cell
        // makes two findings: the plate is left with 5 cells and the bow has 7.
        QTest::newRow("a cell of the plate given to the bow")
            << StashDamage{{}, [cell](QByteArray& p) { cell(p, 0, 1, 0, 2); }} << "stash.sv"
            << "stash/0: grid: its 5 cells on page 0 are not one rectangle: another item holds a cell of it\n"
               "stash/1: grid: its 7 cells on page 0 are not one rectangle: another item holds a cell of it";
        QTest::newRow("a cell past the items")
            << StashDamage{{}, [cell](QByteArray& p) { cell(p, 0, 9, 0, 9); }} << "stash.sv"
            << "stash@0: grid: cell 9,0 names stash item 8; the stash holds 8";
        // Zero marks a cell as empty. Clearing this block of two by three leaves item 7 in the
        // list with nothing on a page pointing to it.
        QTest::newRow("an item no cell shows")
            << StashDamage{{}, [cell](QByteArray& p) {
                   for (int x = 3; x < 5; ++x)
                       for (int y = 3; y < 6; ++y)
                           cell(p, 1, x, y, 0);
               }}
            << "stash.sv" << "stash/7: grid: no cell of the stash shows it";
        // The page argument is a position in the file, not the page's number: the second page
        // stored is numbered 2, so the finding speaks of pages 0 and 2. The value 4 names item 3.
        QTest::newRow("a cell of one item on another page")
            << StashDamage{{}, [cell](QByteArray& p) { cell(p, 1, 0, 0, 4); }} << "stash.sv"
            << "stash/3: grid: shown on pages 0, 2 of the stash";
        // The stash is cut down to one item, so the finding is at stash/0 and nothing else is
        // there to be reported. The shareware flag also selects the password in damagedStash.
        QTest::newRow("a Staff of Golem in the shareware game's stash")
            << StashDamage{[](scene::Stash& s) {
                   s.shareware = true;
                   s.items = {s.items[5]};
                   qToLittleEndian(qint32(21), s.items[0].record.data() + field::Spell);
               },
                           {}}
            << "stash_spawn.sv" << "stash/0: cleared: the shareware game clears a Staff of Golem";
    }
    void damagedStash()
    {
        QFETCH(StashDamage, damage);
        QFETCH(QString, name);
        QFETCH(QString, found);
        scene::Stash stash;
        if (damage.items)
            damage.items(stash);
        // The archive is put together by hand here, not with writeTo, so that the decoded bytes
        // can be changed between building and encoding them.
        QByteArray plain = stash.plain();
        if (damage.plain)
            damage.plain(plain);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const std::vector<InnerFile> files{{"spstashitems", encodeInnerFile(plain, stash.shareware ? SharewareSinglePlayerPassword
                                                                                                   : SinglePlayerPassword)}};
        QVERIFY(scene::writeFile(path, SaveArchive::create(files)));
        const auto checked = checkSave(path);
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        // The whole text is compared, so a missing, extra or reordered finding fails the row.
        QCOMPARE(lines(std::get<SaveCheck>(checked).findings), found);
    }

    // A hero saved under a name the game reads for another version or game:
    // the game would not show it.
    void saveUnderAnotherGamesName_data()
    {
        QTest::addColumn<bool>("shareware");
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // empty: no such finding
        QTest::newRow("a shareware game as single_0.sv") << true << false << "single_0.sv"
            << "the save holds a shareware game under a full game's name (single_0.sv): the game would not show that hero";
        QTest::newRow("a full game as spawn_0.sv") << false << false << "spawn_0.sv"
            << "the save holds a full game under the shareware game's name (spawn_0.sv): the game would not show that hero";
        QTest::newRow("a Diablo game as single_0.hsv") << false << false << "single_0.hsv"
            << "the save holds a Diablo game under a Hellfire save's name (single_0.hsv): the game would not show that hero";
        QTest::newRow("a Hellfire game as single_0.sv") << false << true << "single_0.sv"
            << "the save holds a Hellfire game under a Diablo save's name (single_0.sv): the game would not show that hero";
        QTest::newRow("a shareware game as spawn_0.sv") << true << false << "spawn_0.sv" << "";
        QTest::newRow("a Hellfire game as single_3.hsv") << false << true << "single_3.hsv" << "";
        // A name that follows none of the games' patterns claims no game, so nothing is said even
        // of a shareware save.
        QTest::newRow("a copy under a name of its own") << true << false << "aldric.sv" << "";
    }
    void saveUnderAnotherGamesName()
    {
        QFETCH(bool, shareware);
        QFETCH(bool, hellfire);
        QFETCH(QString, name);
        QFETCH(QString, found);
        SinglePlayerSave save;
        save.shareware = shareware;
        save.hellfire = hellfire;
        QTemporaryDir dir;
        QVERIFY(save.writeTo(dir.filePath(name)));
        const auto checked = checkSave(dir.filePath(name));
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        // Findings of other kinds are passed over, as this test is about the name alone. An empty
        // expected text means an empty list, and otherwise exactly one finding is allowed.
        QStringList names;
        for (const Finding& f : std::get<SaveCheck>(checked).findings)
            if (f.kind == finding::Name)
                names << f.slot + QStringLiteral(": ") + f.text;
        QCOMPARE(names, found.isEmpty() ? QStringList() : QStringList{QStringLiteral("save: ") + found});
    }

    // An edited item names the first field that is not the game's.
    void editedItem()
    {
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = true;
        // Changed in the hero before its files are built, so the copies agree and the one finding
        // is about the value itself. Entry 4 of the body is reported as body/left-hand.
        qToLittleEndian(qint32(99), hero.body[4].data() + 208); // the long sword's maximum damage
        QVERIFY(writeHero(dir.filePath("single_0.sv"), hero, false, Damage{}));
        const auto checked = checkSave(dir.filePath("single_0.sv"));
        const SaveCheck& report = std::get<SaveCheck>(checked);
        QCOMPARE(report.edited, 1);
        QCOMPARE(report.findings.size(), std::size_t(1));
        QCOMPARE(report.findings[0].slot, QStringLiteral("body/left-hand"));
        QCOMPARE(report.findings[0].kind, finding::Edited);
        QVERIFY2(report.findings[0].text.contains("this item has 99"), qPrintable(report.findings[0].text));
    }

    // A stranger's line break in a name does not break the finding's line.
    void findingsStayOneLine()
    {
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = true;
        // The length is given because the text ends in a zero byte, which would otherwise be taken
        // as its end: 4 + 1 + 5 + 1 + 1 = 12. Replacing 12 bytes with 12 keeps the later fields of
        // the record in place.
        hero.body[4].replace(125, 12, "Long\nSword\r\0", 12); // the identified name
        QVERIFY(writeHero(dir.filePath("single_0.sv"), hero, false, Damage{}));
        const auto checked = checkSave(dir.filePath("single_0.sv"));
        const auto& findings = std::get<SaveCheck>(checked).findings;
        QCOMPARE(findings.size(), std::size_t(1));
        QCOMPARE(findings[0].kind, finding::Edited);
        // The line feed and the carriage return each come out as U+FFFD, and the zero byte ends
        // the name.
        QVERIFY2(findings[0].text.contains(QStringLiteral("Long\uFFFDSword\uFFFD")), qPrintable(findings[0].text));
    }

    // The archive the games would wipe, an inner file that does not decode,
    // and what cannot be read at all.
    void archiveAndUnreadable()
    {
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = true;
        const QString path = dir.filePath("single_0.sv");
        // The first three files are sound, so the findings can come only from the header and from
        // perml03, whose 200 bytes are put in without being encoded.
        const std::vector<InnerFile> files{{"hero", scene::encoded(hero.hero())},
                                           {"game", scene::encoded(hero.game())},
                                           {"heroitems", scene::encoded(hero.heroItems())},
                                           {"perml03", QByteArray(200, 'L')}};
        QByteArray bytes = SaveArchive::create(files);
        // Done after create() has made the archive, as the field is part of its header. The file's
        // length does not change, so the finding can quote both sizes.
        qToLittleEndian(quint32(bytes.size() + 512), bytes.data() + 8); // the archive size, which only the games look at
        QVERIFY(scene::writeFile(path, bytes));
        const auto checked = checkSave(path);
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        QCOMPARE(lines(std::get<SaveCheck>(checked).findings),
                 QStringLiteral("save: archive: the save's header gives its size as %1 bytes, and the file has %2\n"
                                "save: archive: the perml03 file is marked as badly written by the game")
                     .arg(bytes.size() + 512)
                     .arg(bytes.size()));

        // Neither a file that is no archive nor a path with no file gives a report: both come back
        // as the error string, not as findings.
        QVERIFY(scene::writeFile(dir.filePath("junk.sv"), QByteArray(100, 'x')));
        QVERIFY(std::holds_alternative<QString>(checkSave(dir.filePath("junk.sv"))));
        QVERIFY(std::holds_alternative<QString>(checkSave(dir.filePath("gone.sv"))));
    }

    // Every level file a save can hold is looked at, down to the last of
    // Hellfire's levels, kept or since the last save.
    void everyLevelFileIsChecked_data()
    {
        QTest::addColumn<QString>("file");
        // The names take in the first and last numbers, 00 and 24, and each of the four prefixes
        // at 24, so a loop that stops a level short or leaves out a prefix fails a row.
        for (const char* file : {"perml00", "perml24", "perms24", "templ24", "temps24"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void everyLevelFileIsChecked()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        scene::Hero hero;
        hero.port = true;
        const QString path = dir.filePath("single_0.sv");
        const std::string name = file.toStdString();
        const std::vector<InnerFile> files{{"hero", scene::encoded(hero.hero())},
                                           {"game", scene::encoded(hero.game())},
                                           {"heroitems", scene::encoded(hero.heroItems())},
                                           {name, QByteArray(200, 'L')}};
        QVERIFY(scene::writeFile(path, SaveArchive::create(files)));
        const auto checked = checkSave(path);
        QVERIFY2(std::holds_alternative<SaveCheck>(checked), qPrintable(failure(checked)));
        // The exact text shows that the file was looked at and that nothing else was reported; a
        // level file passed over would give an empty string.
        QCOMPARE(lines(std::get<SaveCheck>(checked).findings),
                 QStringLiteral("save: archive: the %1 file is marked as badly written by the game").arg(file));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSaveCheck)
#include "tst_savecheck.moc"
