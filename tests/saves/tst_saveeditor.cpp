// Putting items into saves and taking them out: where the rules place them,
// the game's three copies agreeing afterwards, what is refused, and every
// fault leaving the save as it was.  Each test builds its saves in a
// temporary folder.

#include "saves/SaveArchive.h"
#include "saves/SaveCodec.h"
#include "saves/RunningGame.h"
#include "saves/SaveBackup.h"
#include "saves/SaveCheck.h"
#include "saves/SaveEditor.h"
#include "saves/SavedGame.h"
#include "support/FullDisk.h"
#include "support/OpenedSave.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vandrel::saves;
using namespace vandrel::test;

// Lets the type be a test column. The macro specialises a template of the global namespace, so it
// has to stand outside the unnamed one below.
Q_DECLARE_METATYPE(std::optional<CellRect>)

namespace {

// No game runs, whatever runs on the machine of the test.
Safety gameNamed(const char* name)
{
    Safety safety;
    // The lambda keeps the pointer and not a copy of the text, so the name must outlive the
    // Safety; the callers pass string literals. A null name means that no game is found.
    safety.runningGame = [name] { return name ? std::optional<QString>(QString::fromLatin1(name)) : std::nullopt; };
    return safety;
}
// Tests that need another setting copy this and change one field, so the machine's real processes
// stay out of their results too.
const Safety NoGame = gameNamed(nullptr);

// Gives empty bytes for a file that cannot be opened. Compared with a real archive that fails as
// it should, but two unreadable files would compare equal.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the check finds wrong with a save's copies, its inventory's count and
// grid or its gold: nothing, in every save a change writes.
QString copiesFindings(const QString& path)
{
    const auto checked = checkSave(path);
    // A save the check cannot read returns its error as if it were a finding; otherwise an
    // unreadable file would pass for one whose copies agree.
    if (const QString* why = std::get_if<QString>(&checked))
        return *why;
    QStringList found;
    // Other kinds are left out on purpose of the comparison: items made up by the tests may be
    // reported as edited, which says nothing about whether the copies agree.
    for (const Finding& f : std::get<SaveCheck>(checked).findings)
        if (f.kind == finding::Copies || f.kind == finding::Grid || f.kind == finding::Count || f.kind == finding::Gold)
            found << QStringLiteral("%1: %2: %3").arg(f.slot, f.kind, f.text);
    return found.join(QLatin1Char('\n'));
}
// A macro and not a function, because QVERIFY2 returns from the function it stands in and reports
// that line. Inside a lambda it leaves the lambda only, and the test goes on, already marked as
// failed.
#define VERIFY_COPIES_AGREE(path)                                                                                      \
    do {                                                                                                               \
        const QString found = copiesFindings(path);                                                                    \
        QVERIFY2(found.isEmpty(), qPrintable(found));                                                                  \
    } while (false)

// A place that does not parse is a mistake in the test's own text, so it aborts the run instead of
// being reported as a refusal by the editor.
Place place(const QString& text)
{
    auto p = parsePlace(text);
    if (const QString* why = std::get_if<QString>(&p))
        qFatal("%s", qPrintable(*why));
    return std::get<Place>(p);
}

// An inner file of a written save, read through StormLib and decoded.
QByteArray innerFile(const QString& save, const char* name, std::string_view password = SinglePlayerPassword)
{
    // Each step that fails, be it opening, reading or decoding, gives empty bytes. A test can thus
    // use isEmpty() for a file that is not there, but a wrong password looks the same, so pass the
    // one the save was written with.
    auto files = openInnerFiles(save);
    if (!std::holds_alternative<std::unique_ptr<InnerFiles>>(files))
        return {};
    const InnerFiles::Read read = std::get<std::unique_ptr<InnerFiles>>(files)->read(name);
    if (!std::holds_alternative<QByteArray>(read))
        return {};
    auto plain = decodeInnerFile(std::get<QByteArray>(read), password);
    return std::holds_alternative<QByteArray>(plain) ? std::get<QByteArray>(plain) : QByteArray();
}

// The base item's number is a little-endian 32-bit value 360 bytes into a record; `at` is where
// the record starts, so 0 reads it from a record standing alone.
int baseIndexAt(const QByteArray& bytes, int at) { return qFromLittleEndian<qint32>(bytes.constData() + at + 360); }

// Base items by their real numbers in Diablo's item files, past the first
// numbers the shareware version leaves out.
namespace full {
// The first number is the full game's. The distance to the shareware number is not constant:
// Buckler is 71 and 62, Identify 89 and 80, but the book 109 and 94, so the tests name both
// numbers instead of subtracting.
inline constexpr BaseItem Buckler{71, 83, 1, 2, 5, "Buckler"};
inline constexpr BaseItem Book{109, 88, 7, 3, 0, "Book of Firebolt"};
inline constexpr BaseItem Identify{89, 1, 7, 3, 0, "Scroll of Identify"};
// This one and Stone Curse are the items the shareware game lacks; the tests expect them to be
// refused by name.
inline constexpr BaseItem FullPlate{70, 151, 3, 2, 9, "Full Plate Mail"};
inline constexpr BaseItem StoneCurse{100, 1, 7, 3, 0, "Scroll of Stone Curse"};
} // namespace full

// 19 bytes is the whole packed item. The length is given because the bytes contain zeros, and the
// array copies them before the temporary goes.
QByteArray packedBytes(const PackedItem& p) { return QByteArray(reinterpret_cast<const char*>(p.bytes().data()), 19); }

// Includes hidden names, since a temporary file's name starts with a dot, and sorts by name. An
// exact comparison with this list therefore also proves that no backup or temporary file was left.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

} // namespace

// The tests share m_save as a fixture that stays in its default form, and compare files with its
// archive(). A test that needs Hellfire, shareware or no port files sets up a SinglePlayerSave of
// its own, so the order of the tests does not matter.
class TestSaveEditor : public QObject {
    Q_OBJECT

    SinglePlayerSave m_save;

private slots:
    void placement_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("slot");                   // where it went, or
        QTest::addColumn<std::optional<CellRect>>("cells");
        QTest::addColumn<QString>("refusal");                // why not
        // Each item gets a seed of its own, so that none counts as a copy of another and the
        // record can be compared byte for byte after the put.
        const QByteArray potion = itemOf(base::Potion, 368, 7);
        const QByteArray sword = itemOf(base::ShortSword, 368, 8);
        const QByteArray bow = itemOf(base::ShortBow, 368, 9);
        const QByteArray helm = itemOf(base::Helm, 368, 10);
        const QByteArray buckler = itemOf(base::Buckler, 368, 11);
        // The last argument is the gold's amount, the number that goes into the hero's total.
        const QByteArray gold = itemOf(base::Gold, 368, 12, 100);
        // The flag a record carries was worked out for its last holder (a
        // new item carries 0); the belt asks whether this hero meets it.
        const QByteArray flaggedUnusable = QByteArray(potion).replace(356, 4, QByteArray(4, '\0'));
        // Raises one requirement byte to 250, more than this hero has, while the item stays a
        // potion, so the belt refuses it for the requirement and not for its size or kind.
        const QByteArray tooMagical = QByteArray(potion).replace(353, 1, QByteArray(1, char(250)));
        // A variable of the column's exact type: a bare nullopt streamed into the row would have
        // another type than the one declared, which Qt Test rejects.
        const std::optional<CellRect> none;
        auto ok = [&](const char* row, const QByteArray& item, const char* to, bool replace, const char* slot,
                      std::optional<CellRect> cells = std::nullopt) {
            // The empty refusal marks a row that must succeed; placement() branches on it and
            // leaves slot and cells unread for the others.
            QTest::newRow(row) << item << QString(to) << replace << QString(slot) << cells << QString();
        };
        auto no = [&](const char* row, const QByteArray& item, const char* to, bool replace, const char* why) {
            QTest::newRow(row) << item << QString(to) << replace << QString() << none << QString(why);
        };
        // The top row is tried from left to right before the next one. The potion, the gold and
        // the bow fill columns 0 to 3 of row 0, so the answer is 4,0 although 0,1 is free as well,
        // as the row with a given cell shows.
        ok("1x1, first free cell", potion, "inventory", false, "inventory/3", CellRect{4, 0, 1, 1});
        ok("1x3, first free column", sword, "inventory", false, "inventory/3", CellRect{4, 0, 1, 3});
        ok("2x3", bow, "inventory", false, "inventory/3", CellRect{4, 0, 2, 3});
        // The sword covers 0,1 to 0,3, the last of the four rows. The slot is still inventory/3:
        // it is the entry's number, the next after three items, and says nothing of the cell.
        ok("a cell given", sword, "inventory@0,1", false, "inventory/3", CellRect{0, 1, 1, 3});
        // The bow stands at 2,0 and takes 2 x 3 cells, so 3,2 is its bottom right corner.
        no("on another item", potion, "inventory@3,2", false, "another item is in the way");
        // Three cells down from row 2 would need row 4, and the rows end at 3.
        no("past the edge", sword, "inventory@9,2", false, "reach past the grid");
        // Replacing puts the new item on the old one's cells, so both must have the same
        // footprint; the next row tries a bow on a single cell.
        ok("replace, same footprint", bow, "inventory/2", true, "inventory/2", CellRect{2, 0, 2, 3});
        no("replace, other footprint", bow, "inventory/0", true, "takes 2 x 3 cells and inventory/0 takes 1 x 1");
        // A slash names an existing entry and an @ names a cell. Without replace, an entry that
        // holds an item is not a place to put one.
        no("a taken slot without replace", potion, "inventory/1", false, "is an item's slot");
        ok("belt, first empty slot", potion, "belt", false, "belt/1");
        no("belt, taken slot", potion, "belt/0", false, "holds an item already");
        ok("belt, replaced", potion, "belt/0", true, "belt/0");
        no("belt, longer items", sword, "belt", false, "one cell");
        no("belt, gold", gold, "belt", false, "gold does not go in the belt");
        ok("belt, stored flag not the hero's", flaggedUnusable, "belt", false, "belt/1");
        no("belt, requirements not met", tooMagical, "belt", false, "requirements the hero meets");
        ok("shield beside a sword", buckler, "body/right-hand", false, "body/right-hand");
        // The left hand holds a sword already. A buckler beside it is accepted in the row above,
        // so the kind of the item decides and not the hand.
        no("two swords", sword, "body/right-hand", false, "same kind");
        no("a helm on the chest", helm, "body/chest", false, "worn on the head, not in body/chest");
        no("a taken body slot", helm, "body/head", false, "holds an item already");
        ok("a body slot replaced", helm, "body/head", true, "body/head");
        // Replace is needed because the sword is in the left hand. It works only with the right
        // hand free, since the bow takes both.
        ok("two-handed in the left hand, the right free", bow, "body/left-hand", true, "body/left-hand");
        no("two-handed in the right hand", bow, "body/right-hand", false, "worn in both hands");
        no("no stash in a hero's save", potion, "stash", false, "has no stash");
    }
    void placement()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, to);
        QFETCH(bool, replace);
        QFETCH(QString, slot);
        QFETCH(std::optional<CellRect>, cells);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        const ChangeResult r = save.put(item, place(to), replace, NoGame);
        // A refusal must leave the archive byte for byte and the folder with the save alone, which
        // shows that not even a backup was begun.
        if (!refusal.isEmpty()) {
            QCOMPARE(r.status, ChangeResult::Status::Refused);
            QVERIFY2(r.message.contains(refusal), qPrintable(r.message));
            QCOMPARE(readFile(path), m_save.archive());
            QCOMPARE(filesIn(dir.path()), QStringList{"single_0.sv"});
            return;
        }
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.slot, slot);
        VERIFY_COPIES_AGREE(path);
        // The save as read again from the disk holds the item there.
        const SaveContents listed = openedSave(path).contents();
        // The result points into `listed`, which therefore has to be a named variable that
        // outlives it; null means that the slot holds nothing.
        const SavedItem* put = findSlot(listed, slot);
        QVERIFY(put);
        QCOMPARE(put->record, item);
        QCOMPARE(put->cells, cells);
    }

    // The record in `game`, the packed item in `hero` and the port's record in
    // `heroitems` agree slot by slot after a put and after a remove, gold
    // totals included; the files no change touches stay byte for byte.
    void copiesAgree_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<bool>("port");
        QTest::newRow("Diablo, the port") << false << true;
        QTest::newRow("Hellfire, the original") << true << false;
    }
    void copiesAgree()
    {
        QFETCH(bool, hellfire);
        QFETCH(bool, port);
        SinglePlayerSave fixture;
        fixture.hellfire = hellfire;
        fixture.port = port;
        QTemporaryDir dir;
        const QString path = dir.filePath(hellfire ? "single_3.hsv" : "single_3.sv");
        QVERIFY(fixture.writeTo(path));
        const int size = fixture.size();
        // The two games lay out the game file at different offsets and with records of different
        // size, so both come from the row; the hero file's offsets below serve for both games.
        const auto& at = hellfire ? GameFileBuilder::Hellfire : GameFileBuilder::Diablo;

        EditableSave save = openedSave(path);
        // 250 on top of the 500 the fixture carries, so a total that was replaced or not updated
        // shows against the expected 750.
        const QByteArray gold = itemOf(base::Gold, size, 77, 250);
        ChangeResult r = save.put(gold, place("inventory"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.slot, QStringLiteral("inventory/3"));

        // Compares the three copies with the expected list after a change. A failing QCOMPARE
        // leaves this lambda only, so later checks still run and may report the same fault again.
        auto check = [&](int count, qint32 total, const QList<QByteArray>& inventory) {
            const QByteArray game = innerFile(path, "game");
            const QByteArray hero = innerFile(path, "hero");
            QCOMPARE(game.size(), fixture.game().size());
            QCOMPARE(hero.size(), 1266);
            QCOMPARE(qFromLittleEndian<qint32>(game.constData() + at.count), count);
            // The hero file's parts adjoin: seven packed body items from 124, forty inventory
            // items from 257 (124 + 19 * 7), the grid's 40 bytes from 1017 (257 + 19 * 40), and
            // the item count at 1057.
            QCOMPARE(int(hero[1057]), count);
            QCOMPARE(hero.mid(1017, 40), game.mid(at.count + 4, 40));
            QCOMPARE(qFromLittleEndian<qint32>(game.constData() + at.gold), total);
            QCOMPARE(qFromLittleEndian<qint32>(hero.constData() + 59), total);
            for (int i = 0; i < count; ++i) {
                QCOMPARE(game.mid(at.inventory + size * i, size), inventory[i]);
                // Packing depends on whether the port or the original game keeps the save, so the
                // expected bytes are packed with the same flag.
                QCOMPARE(hero.mid(257 + 19 * i, 19), packedBytes(PackedItem::fromRecord(inventory[i], port)));
            }
            // The inventory starts after the leading byte and seven body records, at 1 + 368 * 7 =
            // 2577. An original game's save must not gain the port's file through a change, hence
            // the empty result expected otherwise.
            if (port)
                QCOMPARE(innerFile(path, "heroitems").mid(1 + size * 7, size * count), game.mid(at.inventory, size * count));
            else
                QVERIFY(innerFile(path, "heroitems").isEmpty());
            auto files = openInnerFiles(path);
            const InnerFiles& inner = *std::get<std::unique_ptr<InnerFiles>>(files);
            // These are compared as stored in the archive, without decoding, so re-encoding them
            // to equal content would fail too.
            QCOMPARE(std::get<QByteArray>(inner.read("perml00")), SinglePlayerSave::levelFile());
            QCOMPARE(std::get<QByteArray>(inner.read("hotkeys")), SinglePlayerSave::hotkeys());
            VERIFY_COPIES_AGREE(path);
        };
        check(4, 750, {fixture.potion(), fixture.gold(), fixture.bow(), gold});

        // Taking the 500 gold out moves the last item into its entry.
        r = save.remove(place("inventory/1"), NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        // Entry 3 has moved into entry 1 and the count is 3; 750 less the 500 taken out leaves
        // 250.
        check(3, 250, {fixture.potion(), gold, fixture.bow()});
        const SaveContents listed = openedSave(path).contents();
        // Only the entry's number changed. The gold still stands on cell 4,0, so the grid had to
        // be renumbered along with the list.
        QCOMPARE(findSlot(listed, "inventory/1")->cells, std::optional(CellRect{4, 0, 1, 1}));
        QCOMPARE(findSlot(listed, "inventory/3"), nullptr);

        r = save.remove(place("body/head"), NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        // An empty packed slot is not all zeros: the two bytes at offset 6, where the base item's
        // number stands, are ffff. Zeros there would name base item 0.
        QCOMPARE(innerFile(path, "hero").mid(124, 19).toHex(), QByteArray("000000000000ffff0000000000000000000000"));
        QCOMPARE(findSlot(openedSave(path).contents(), "body/head"), nullptr);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("says");
        const QByteArray sword = itemOf(base::ShortSword, 368, 5);
        // Copies the sword and writes the value in little-endian order over `width` bytes, so each
        // row differs from an accepted item in one field. A value of -1 fills them with ff.
        auto with = [&](int offset, int value, int width = 4) {
            QByteArray r = sword;
            for (int i = 0; i < width; ++i)
                r[offset + i] = char(value >> (8 * i));
            return r;
        };
        QTest::newRow("a Hellfire record") << itemOf(base::ShortSword, 372, 5) << "Hellfire record of 372 bytes";
        QTest::newRow("no item") << with(8, -1) << "holds no item";
        QTest::newRow("an ear") << with(360, 23) << "an ear";
        // Number 40 lies inside the table but is an empty row of it, while 161 in the next row
        // lies past the end; a plain range check would let the first through.
        QTest::newRow("an empty slot of Diablo's table") << with(360, 40) << "base item 40 is not one of Diablo's";
        QTest::newRow("past Diablo's table") << with(360, 161) << "base item 161";
        QTest::newRow("a Hellfire unique") << with(308, 95) << "unique 95";
        // 0x28 is the spell 40 that the message names. The length 4 is given because the bytes
        // contain zeros, at which a plain C string would end.
        QTest::newRow("a staff of a Hellfire spell") << with(8, 10).replace(224, 4, QByteArray("\x28\0\0\0", 4))
                                                     << "no staff of its spell 40";
        QTest::newRow("a book Diablo never makes") << with(220, 24).replace(224, 4, QByteArray("\x05\0\0\0", 4))
                                                   << "no book of its spell 5";
        // Written as a single byte, so that the neighbouring bytes keep their values and the power
        // is the only thing wrong.
        QTest::newRow("a Hellfire power") << with(332, 85, 1) << "power 85";
        QTest::newRow("no inventory picture") << with(192, 190) << "no inventory picture";
    }
    void refusals()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        const ChangeResult r = openedSave(path).put(item, place("inventory"), false, NoGame);
        QCOMPARE(r.status, ChangeResult::Status::Refused);
        QVERIFY2(r.message.contains(says), qPrintable(r.message));
        QVERIFY(!r.message.contains('\n'));
        QCOMPARE(readFile(path), m_save.archive());
    }

    void savesThatTakeNoItem()
    {
        QTemporaryDir dir;
        const QString multi = dir.filePath("multi_0.sv");
        // The same bytes open as a single-player save in the other tests, so here the file name
        // alone makes it a multiplayer save, whose items exist in packed form only.
        QVERIFY(m_save.writeTo(multi));
        auto r = EditableSave::open(multi);
        // std::get throws when open() gave a save instead of a result, so an unexpected success
        // ends the test here.
        QCOMPARE(std::get<ChangeResult>(r).status, ChangeResult::Status::Refused);
        QVERIFY(std::get<ChangeResult>(r).message.contains("packed form"));

        const QString neverSaved = dir.filePath("single_1.sv");
        QVERIFY(SinglePlayerSave::writeBytes(
            neverSaved, gameLayoutArchive({{"hero", encodeInnerFile(m_save.hero(), SinglePlayerPassword)}})));
        r = EditableSave::open(neverSaved);
        QCOMPARE(std::get<ChangeResult>(r).status, ChangeResult::Status::Refused);

        // A table entry pointing past the end: the whole save is refused as unreadable.
        QByteArray damaged = m_save.archive();
        // Raises one number of the table so that the entry reaches past the file's end. The status
        // is Failed, for a file that cannot be read; a sound save that takes no items gets
        // Refused.
        editBlocks(damaged, [](std::vector<quint32>& w) { w[1] += 100000; });
        const QString bad = dir.filePath("single_2.sv");
        QVERIFY(SinglePlayerSave::writeBytes(bad, damaged));
        r = EditableSave::open(bad);
        QCOMPARE(std::get<ChangeResult>(r).status, ChangeResult::Status::Failed);
        QVERIFY(std::get<ChangeResult>(r).message.contains("points outside"));
        QCOMPARE(readFile(bad), damaged);

        // The port's copy of the items is decoded by the first change: a
        // damaged one leaves the save readable, and the change fails with
        // nothing written.
        const QString brokenCopy = dir.filePath("single_3.sv");
        // heroitems is encoded under the shareware password, so it is present but does not decode,
        // while hero and game are in order.
        QVERIFY(SinglePlayerSave::writeBytes(
            brokenCopy, gameLayoutArchive({{"hero", encodeInnerFile(m_save.hero(), SinglePlayerPassword)},
                                           {"game", encodeInnerFile(m_save.game(), SinglePlayerPassword)},
                                           {"heroitems", encodeInnerFile(m_save.heroItems(), SharewareSinglePlayerPassword)}})));
        const QByteArray brokenBefore = readFile(brokenCopy);
        EditableSave readable = openedSave(brokenCopy);
        QVERIFY(readable.isPortSave());
        QVERIFY(!readable.contents().items.empty());
        const ChangeResult fails = readable.put(m_save.potion(), place("belt"), false, NoGame);
        QCOMPARE(fails.status, ChangeResult::Status::Failed);
        QVERIFY2(fails.message.contains("heroitems"), qPrintable(fails.message));
        QCOMPARE(readFile(brokenCopy), brokenBefore);
        // The folder also holds the saves made above, hence the filter; a count of 1 means that no
        // backup of this save was made.
        QCOMPARE(filesIn(dir.path()).filter("single_3").size(), 1);
    }

    // A shareware save keeps numbers of its own: an item goes into each kind
    // of slot, and into every copy, renumbered, and comes out as the item
    // files number it; moved, it stays itself.  What the shareware version
    // lacks, or the port clears, is refused by name with nothing written.
    void sharewareSave_data()
    {
        QTest::addColumn<bool>("port");
        QTest::newRow("the port's spawn_N.sv") << true;
        QTest::newRow("the original spawnN.sv") << false;
    }
    void sharewareSave()
    {
        QFETCH(bool, port);
        // A fixture of its own, because the password, the item numbers and the file name all
        // change with the shareware version and the port.
        SinglePlayerSave fixture;
        fixture.shareware = true;
        fixture.port = port;
        QTemporaryDir dir;
        const QString path = dir.filePath(port ? "spawn_0.sv" : "spawn0.sv");
        QVERIFY(fixture.writeTo(path));
        EditableSave save = openedSave(path);
        QVERIFY(save.shareware());
        const auto& at = GameFileBuilder::Diablo;
        const auto password = SharewareSinglePlayerPassword;

        for (const BaseItem& refused : {full::FullPlate, full::StoneCurse}) {
            const QByteArray item = itemOf(refused, 368, 600);
            // Each item is sent to a place that would suit its kind, so the refusal has to come
            // from the shareware version's item list and not from the placing rules.
            const ChangeResult r = save.put(item, place(refused.index == 70 ? "body/chest" : "belt"), false, NoGame);
            QCOMPARE(r.status, ChangeResult::Status::Refused);
            QCOMPARE(r.message, QStringLiteral("the shareware game has no %1").arg(refused.name));
            QVERIFY(save.freePlaces(item).empty());
        }
        // Compared after both refusals, so neither of them has written anything.
        QCOMPARE(readFile(path), fixture.archive());

        // One row for each kind of slot, with the place of the same item in the three files, so
        // that each copy's stored number can be read directly.
        struct Put {
            BaseItem base;
            const char* to;
            const char* slot;
            int sharewareIndex;
            int gameAt;  // the record's place in `game`
            int heroAt;  // the packed item's in `hero`
            int heroItemsAt; // the port's copy's in `heroitems`
        };
        // In heroitems the records follow one leading byte as 7 body, 40 inventory and 8 belt
        // records. Right hand is record 5, inventory/3 is 7 + 3 = 10 and belt/1 is 7 + 40 + 1 =
        // 48.
        const Put puts[] = {
            {full::Buckler, "body/right-hand", "body/right-hand", 62, at.body + 368 * 5, 124 + 19 * 5, 1 + 368 * 5},
            {full::Book, "inventory", "inventory/3", 94, at.inventory + 368 * 3, 257 + 19 * 3, 1 + 368 * 10},
            {full::Identify, "belt", "belt/1", 80, at.belt + 368, 1058 + 19, 1 + 368 * 48},
        };
        for (const Put& p : puts) {
            // Adding the shareware number gives the seeds 762, 794 and 780. They differ, so no put
            // draws a fresh seed and the whole record can be compared.
            const QByteArray item = itemOf(p.base, 368, 700 + p.sharewareIndex);
            const ChangeResult r = save.put(item, place(p.to), false, NoGame);
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(r.slot, QString(p.slot));
            QCOMPARE(findSlot(save.contents(), p.slot)->record, item);
            // Read again through StormLib, as every other reader reads it.
            const auto listed = openSave(path);
            QCOMPARE(findSlot(std::get<SaveContents>(listed), p.slot)->record, item);
            const QByteArray game = innerFile(path, "game", password);
            const QByteArray hero = innerFile(path, "hero", password);
            // Here the bytes are read as stored and show the shareware number, 62 for the buckler,
            // while the listing above gave the record with 71.
            QCOMPARE(baseIndexAt(game, p.gameAt), p.sharewareIndex);
            QCOMPARE(qFromLittleEndian<quint16>(hero.constData() + p.heroAt + 6), quint16(p.sharewareIndex));
            if (port)
                QCOMPARE(baseIndexAt(innerFile(path, "heroitems", password), p.heroItemsAt), p.sharewareIndex);
            VERIFY_COPIES_AGREE(path);
        }

        // Copied out before the move, since the move changes the contents the pointer leads into.
        const QByteArray buckler = findSlot(save.contents(), "body/right-hand")->record;
        ChangeResult r = save.move(place("body/right-hand"), place("inventory"), NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(findSlot(contentsOf(path), r.slot)->record, buckler);
        // Three items of the fixture and the book fill entries 0 to 3, so the buckler lands in
        // entry 4. Its stored number must still be 62: renumbering it twice, or not at all on the
        // way back, would show here.
        QCOMPARE(baseIndexAt(innerFile(path, "game", password), at.inventory + 368 * 4), 62);
        VERIFY_COPIES_AGREE(path);
        QVERIFY(save.remove(place(r.slot), NoGame).done());
        QCOMPARE(findSlot(contentsOf(path), r.slot), nullptr);
        VERIFY_COPIES_AGREE(path);
    }

    // The port's shareware stash numbers its records as the shareware saves do.
    void sharewareStash()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stash_spawn.sv");
        // The file does not exist yet; a stash may be opened all the same and is made by the first
        // put that succeeds. The refused put below must not create it.
        EditableSave stash = openedSave(path);
        QCOMPARE(stash.put(itemOf(full::FullPlate, 368, 5), place("stash"), false, NoGame).message,
                 QStringLiteral("the shareware game has no Full Plate Mail"));
        QVERIFY(!QFile::exists(path));
        const QByteArray buckler = itemOf(full::Buckler, 368, 5);
        const ChangeResult r = stash.put(buckler, place("stash"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(findSlot(std::get<SaveContents>(openSave(path)), r.slot)->record, buckler);
        // StashFile keeps the numbers as they are stored, so this finds 62 where openSave() lists
        // the same buckler as 71.
        const auto stored = StashFile::read(innerFile(path, "spstashitems", SharewareSinglePlayerPassword), false, true);
        QCOMPARE(baseIndexAt(std::get<StashFile>(stored).items().front(), 0), 62);
    }

    // A copy of a genuine item gets a seed of which the game makes the same
    // item again; when none is found in time the put says so and writes only
    // when told to, and then says the item is no longer genuine.
    void freshSeedKeepsTheItem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        // Unlike the items of itemOf(), this one comes from the generator, so the game can make it
        // again from its seed, 15. That is what wasGenuine reports.
        const QByteArray sword = scene::madeItem(scene::base::LongSword, 15, 30);
        QVERIFY(save.put(sword, place("inventory"), false, NoGame).done());

        Safety noTime = NoGame;
        // With no time to search, no seed that gives the same item can be found, which makes the
        // refusal certain and not a matter of the machine's speed.
        noTime.sameItemSeconds = 0;
        const QByteArray before = readFile(path);
        ChangeResult r = save.put(sword, place("inventory"), false, noTime);
        QVERIFY(r.status == ChangeResult::Status::Refused && r.anotherItem && r.wasGenuine);
        QVERIFY2(r.message.contains("no fresh seed found in 0 seconds"), qPrintable(r.message));
        QCOMPARE(readFile(path), before);

        // Told to, it writes under a seed drawn at random, which may by
        // chance make the same item: what it says is what the check finds.
        noTime.evenAnotherItem = true;
        r = save.put(sword, place("inventory"), false, noTime);
        QVERIFY(r.done() && r.seedChanged);
        // Kept aside because r is overwritten by the next put, and the check at the end needs the
        // slots of both copies.
        const QString another = r.slot;
        const bool anotherSame = r.sameItem;
        // Both outcomes share this beginning; the ending depends on sameItem, since a random seed
        // may happen to give the same item.
        const QString seeds = QStringLiteral("the save held the same item (seed, creation info and base item); the new one's seed 15 "
                                             "became %1, so that the game does not destroy one as a copy").arg(r.newSeed);
        QCOMPARE(seedChangeText(r), seeds + (anotherSame ? QStringLiteral(", and the game makes the same item of it")
                                                         : QStringLiteral("; the game makes another item of the new seed and names it "
                                                                          "otherwise: no longer genuine")));

        Safety enoughTime = NoGame;
        enoughTime.sameItemSeconds = 60; // a bound, not a wait: found long before
        // The same sword for the third time, now with time to search. The result must be a new
        // seed of which the game makes the same item.
        r = save.put(sword, place("inventory"), false, enoughTime);
        QVERIFY(r.done() && r.seedChanged && r.sameItem);
        QVERIFY(seedChangeText(r).endsWith("and the game makes the same item of it"));
        QStringList edited;
        const auto checked = checkSave(path);
        for (const Finding& f : std::get<SaveCheck>(checked).findings)
            if (f.kind == finding::Edited)
                edited << f.slot;
        // The first half demands that exactly one of the two holds: either the randomly seeded
        // copy is reported as edited, or the put called it the same item. The copy with the
        // searched seed must not be reported in either case.
        QVERIFY2(edited.contains(another) != anotherSame && !edited.contains(r.slot),
                 qPrintable(QStringLiteral("%1 / %2: %3").arg(another, r.slot, edited.join(QLatin1String(", ")))));
    }

    // A shareware stash copied under its name in other letters (as Windows
    // keeps names) is read, and written, as the shareware stash it is.
    void sharewareStashInAnyCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("capitals") << "Stash_Spawn.sv";
        QTest::newRow("all upper case") << "STASH_SPAWN.SV";
    }
    void sharewareStashInAnyCase()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QByteArray buckler = itemOf(full::Buckler, 368, 5);
        {
            // The inner block ends the life of the first EditableSave before its file is renamed,
            // so the second one starts from the disk alone.
            EditableSave made = openedSave(dir.filePath("stash_spawn.sv"));
            QVERIFY(made.put(buckler, place("stash"), false, NoGame).done());
        }
        const QString path = dir.filePath(name);
        QVERIFY(QFile::rename(dir.filePath("stash_spawn.sv"), path));
        const auto read = openSave(path);
        QVERIFY2(std::holds_alternative<SaveContents>(read),
                 qPrintable(std::holds_alternative<QString>(read) ? std::get<QString>(read) : QString()));
        QCOMPARE(std::get<SaveContents>(read).items.size(), std::size_t(1));
        QCOMPARE(std::get<SaveContents>(read).items.front().record, buckler);

        EditableSave stash = openedSave(path);
        QVERIFY(stash.shareware());
        // Another seed, so it counts as a second item. Two items read back under the shareware
        // password show that the put extended the stash instead of starting one in another format.
        QVERIFY(stash.put(itemOf(full::Buckler, 368, 6), place("stash"), false, NoGame).done());
        const auto stored = StashFile::read(innerFile(path, "spstashitems", SharewareSinglePlayerPassword), false, true);
        QVERIFY(std::holds_alternative<StashFile>(stored));
        QCOMPARE(std::get<StashFile>(stored).items().size(), std::size_t(2));
    }

    // The shareware game clears staffs and books of the spells it lacks; its
    // Hellfire mode and the full game keep them.
    void sharewareStaffsAndBooks_data()
    {
        QTest::addColumn<QString>("stash");
        QTest::addColumn<bool>("book");
        QTest::addColumn<int>("spell");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a Staff of Golem") << "stash_spawn.sv" << false << 21 << "the shareware game clears a Staff of Golem";
        QTest::newRow("a Book of Blood Star") << "stash_spawn.sv" << true << 35 << "the shareware game clears a Book of Blood Star";
        // Nova is refused as a book and accepted as a staff two lines of the table apart, so
        // staffs and books are judged by separate lists of spells.
        QTest::newRow("a Book of Nova") << "stash_spawn.sv" << true << 18 << "the shareware game clears a Book of Nova";
        QTest::newRow("a Staff of Nova, which it has") << "stash_spawn.sv" << false << 18 << "";
        QTest::newRow("a Book of Firebolt, which it has") << "stash_spawn.sv" << true << 1 << "";
        QTest::newRow("a Staff of Golem in the full game") << "stash.sv" << false << 21 << "";
        QTest::newRow("a Staff of Golem in the shareware Hellfire mode") << "stash_spawn.hsv" << false << 21 << "";
    }
    void sharewareStaffsAndBooks()
    {
        QFETCH(QString, stash);
        QFETCH(bool, book);
        QFETCH(int, spell);
        QFETCH(QString, refusal);
        const bool hellfire = stash.endsWith(".hsv");
        // A Short Staff (Hellfire numbers it 151), or a book.
        const BaseItem base = book ? full::Book : BaseItem{hellfire ? 151 : 146, 109, 2, 1, 10, "Short Staff"};
        QByteArray item = itemOf(base, hellfire ? 372 : 368, 5);
        // The record holds the misc id at 220 and the spell at 224, both little-endian. They are
        // set here because the base item alone does not say which spell the item carries.
        qToLittleEndian(qint32(book ? 24 : 23), item.data() + 220); // a book's or a staff's misc id
        qToLittleEndian(qint32(spell), item.data() + 224);
        QTemporaryDir dir;
        const QString path = dir.filePath(stash);
        EditableSave save = openedSave(path);
        const ChangeResult r = save.put(item, place("stash"), false, NoGame);
        // A put that succeeds leaves the message empty, so one comparison covers both outcomes.
        // The stash file then exists exactly when the item was taken.
        QCOMPARE(r.message, refusal);
        QCOMPARE(QFile::exists(path), refusal.isEmpty());
    }

    // The games destroy an item they find twice: a copy of an item in the
    // save gets a fresh seed, and nothing else of it changes.
    void duplicateSeed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        // The item being replaced does not count as a copy, since it leaves the save with the same
        // change; the seed therefore stays. In the next put the item in belt/0 remains, and the
        // new one must change its seed.
        ChangeResult r = save.put(m_save.beltPotion(), place("belt/0"), true, NoGame);
        QVERIFY(r.done() && !r.seedChanged);
        r = save.put(m_save.beltPotion(), place("belt"), false, NoGame);
        QVERIFY(r.done() && r.seedChanged);
        const QByteArray copy = findSlot(save.contents(), "belt/1")->record;
        QVERIFY(copy.left(4) != m_save.beltPotion().left(4));
        QCOMPARE(r.oldSeed, 1006u);
        QCOMPARE(r.newSeed, qFromLittleEndian<quint32>(copy.constData()));
        // The seed is the record's first four bytes; the rest has to match exactly, so nothing
        // else may be made anew along with it.
        QCOMPARE(copy.mid(4), m_save.beltPotion().mid(4));
        QCOMPARE(findSlot(openedSave(path).contents(), "belt/1")->record, copy);
        VERIFY_COPIES_AGREE(path);
    }

    // NAME.bak keeps the save as the program first found it; the first
    // change of each later session keeps the save under the next number, and
    // only the five most recent of those stay.  Other files are left alone.
    void backups()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        // This name and the next resemble the program's backups but follow another pattern. They
        // must neither count towards the next number nor be removed when old backups go.
        QVERIFY(SinglePlayerSave::writeBytes(path + ".1.bak", "an older program's backup"));
        QVERIFY(SinglePlayerSave::writeBytes(path + ".bak.old", "the user's own"));
        const QByteArray original = readFile(path);

        EditableSave first = openedSave(path);
        QCOMPARE(nextBackupName(path), path + ".bak");
        ChangeResult r = first.put(m_save.potion(), place("belt"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.backup, path + ".bak");
        const QString slot = r.slot;
        // Still the first session, so no second backup is made and the result names the one that
        // exists. It also frees the slot again for the loop below.
        r = first.remove(place(slot), NoGame);
        QCOMPARE(r.backup, path + ".bak");

        for (int n = 1; n <= 7; ++n) {
            const QByteArray before = readFile(path);
            QCOMPARE(nextBackupName(path), path + QStringLiteral(".bak.%1").arg(n, 3, 10, QLatin1Char('0')));
            EditableSave session = openedSave(path);
            // The slot is empty before the loop, so odd rounds fill it and even rounds clear it;
            // each round is then a real change of the save.
            r = n % 2 ? session.put(m_save.potion(), place(slot), false, NoGame) : session.remove(place(slot), NoGame);
            QVERIFY2(r.done(), qPrintable(r.message));
            QCOMPARE(r.backup, path + QStringLiteral(".bak.00%1").arg(n));
            QCOMPARE(readFile(r.backup), before);
            // Five numbered backups stay, so round 6 removes .001 and round 7 removes .002, which
            // leaves .003 to .007. NAME.bak is outside this count and is compared with the
            // original afterwards.
            const QStringList removed = n > 5 ? QStringList{path + QStringLiteral(".bak.00%1").arg(n - 5)} : QStringList();
            QCOMPARE(r.backupsRemoved, removed);
        }
        QCOMPARE(readFile(path + ".bak"), original);
        QCOMPARE(filesIn(dir.path()), (QStringList{"single_0.sv", "single_0.sv.1.bak", "single_0.sv.bak", "single_0.sv.bak.003",
                                                   "single_0.sv.bak.004", "single_0.sv.bak.005", "single_0.sv.bak.006",
                                                   "single_0.sv.bak.007", "single_0.sv.bak.old"}));

        // Numbers go on past the highest there, even past a gap.
        QVERIFY(SinglePlayerSave::writeBytes(path + ".bak.041", "kept by hand"));
        QCOMPARE(nextBackupName(path), path + ".bak.042");
    }

    // What a write killed midway leaves must not last: the backup is a file
    // of its own from the moment it exists (the game writes its save in
    // place, so a second name of the save would change with it), one that
    // an older version left as a second name is given bytes of its own, and
    // the temporary file of a killed write goes with the next change.
    void killedWritesLeaveNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        const QByteArray original = readFile(path);
        const QString leftover = dir.filePath(".vandrel-0badc0de.tmp");
        QVERIFY(SinglePlayerSave::writeBytes(leftover, "half a save"));
        // Two names of one file share the inode, which tells a hard link from a copy with equal
        // bytes. A path that does not exist gives 0 and so never looks shared with the save.
        const auto inode = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        Safety safety = NoGame;
        int sharing = 0;
        // Counted at every step the write reports, because a backup that began as a link and
        // became a copy later would look right once the put is over.
        safety.atStep = [&](vandrel::files::WriteStep, const QString&) { sharing += inode(path + ".bak") == inode(path); };
        QVERIFY(openedSave(path).put(m_save.potion(), place("belt"), false, safety).done());
        QCOMPARE(sharing, 0);
        QCOMPARE(readFile(path + ".bak"), original);
        QVERIFY(!QFile::exists(leftover));

        // NAME.bak as a second name of the save.
        QVERIFY(QFile::remove(path + ".bak"));
        // A hard link: from here on, a write into the save in place would change the backup with
        // it.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".bak").constData()) == 0);
        const QByteArray before = readFile(path);
        const ChangeResult r = openedSave(path).remove(place("belt/0"), NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        // A new session, so the backup of this change gets a number, while the linked NAME.bak is
        // given bytes of its own and keeps the content it had before the removal.
        QCOMPARE(r.backup, path + ".bak.001");
        QVERIFY(inode(path + ".bak") != inode(path));
        QCOMPARE(readFile(path + ".bak"), before);
        QCOMPARE(filesIn(dir.path()), (QStringList{"single_0.sv", "single_0.sv.bak", "single_0.sv.bak.001"}));
    }

    void gameRunning()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        Safety running = gameNamed("devilutionx (process 4242)");
        ChangeResult r = save.put(m_save.potion(), place("belt"), false, running);
        QCOMPARE(r.status, ChangeResult::Status::Refused);
        QVERIFY2(r.message.startsWith("devilutionx (process 4242) is running"), qPrintable(r.message));
        QCOMPARE(filesIn(dir.path()), QStringList{"single_0.sv"});
        QCOMPARE(readFile(path), m_save.archive());
        // Its refusal comes before any other answer, here a save changed underneath.
        SinglePlayerSave other;
        // Without the port's files the archive has other bytes, which is enough to count as a save
        // changed by someone else.
        other.port = false;
        QVERIFY(other.writeTo(path));
        r = save.put(m_save.potion(), place("belt"), false, running);
        QVERIFY2(r.message.startsWith("devilutionx (process 4242) is running"), qPrintable(r.message));
        QCOMPARE(readFile(path), other.archive());
        // The save as it was opened is put back first, so that the running game is the one thing
        // left in the way when force is tried.
        QVERIFY(m_save.writeTo(path));
        running.force = true;
        QVERIFY(save.put(m_save.potion(), place("belt"), false, running).done());
    }

    // A game under Wine shows its Windows path as the command; the kernel
    // cuts the short name to 15 characters.
    void runningGames_data()
    {
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QByteArray>("cmdline");
        QTest::addColumn<QString>("found");
        // The arguments in cmdline are separated by NULs, so the length has to be given; a plain C
        // string would end after the program's path.
        QTest::newRow("the port") << QByteArray("devilutionx\n") << QByteArray("/usr/bin/devilutionx\0--vanilla\0", 32)
                                  << "devilutionx (process 321)";
        // The short name here is the loader's, so the game must be found in the command. The path
        // is cut at its last backslash, and the name is matched in either case but reported as
        // written.
        QTest::newRow("Hellfire under Wine") << QByteArray("wine-preloader\n")
                                             << QByteArray("C:\\GOG Games\\Diablo\\HELLFIRE.EXE\0", 34)
                                             << "HELLFIRE.EXE (process 321)";
        // With an empty command the short name has to do, without the newline that ends it.
        QTest::newRow("Diablo, short name") << QByteArray("Diablo.exe\n") << QByteArray() << "Diablo.exe (process 321)";
        // The name shown has exactly the 15 characters the kernel keeps, so the full name comes
        // from the command's path.
        QTest::newRow("a name the kernel cut") << QByteArray("hellfire-launch\n")
                                               << QByteArray("/opt/hellfire/hellfire.exe\0", 27) << "hellfire.exe (process 321)";
        // The script's name begins with a game's name but goes on after it. A match on part of a
        // name would wrongly report this process.
        QTest::newRow("another program") << QByteArray("diablo-tool\n") << QByteArray("/bin/diablo.exe.sh\0", 19) << "";
    }
    void runningGames()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, found);
        QTemporaryDir processes;
        QVERIFY(QDir(processes.path()).mkpath("321") && QDir(processes.path()).mkpath("self"));
        QVERIFY(SinglePlayerSave::writeBytes(processes.filePath("321/comm"), comm));
        QVERIFY(SinglePlayerSave::writeBytes(processes.filePath("321/cmdline"), cmdline));
        // `self` is not a process number and must be passed over. It carries a game's name, so
        // reading it would give a result in the last row, where none is expected.
        QVERIFY(SinglePlayerSave::writeBytes(processes.filePath("self/comm"), "devilutionx\n"));
        QCOMPARE(runningGame(processes.path()).value_or(QString()), found);
    }

    // The save changed by someone else after it was read: nothing is written.
    void changedUnderneath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        SinglePlayerSave other;
        other.port = false;
        QVERIFY(other.writeTo(path));
        const ChangeResult r = save.put(m_save.potion(), place("belt"), false, NoGame);
        QCOMPARE(r.status, ChangeResult::Status::Refused);
        QVERIFY(r.message.contains("changed on disk"));
        QCOMPARE(readFile(path), other.archive());
        // No backup either: the change on disk is noticed before one is made.
        QCOMPARE(filesIn(dir.path()), QStringList{"single_0.sv"});
    }

    // The written copy read back differs from what was meant, or the save
    // changes while the copy is written: the save stays, the copy goes.
    void lastMomentFaults_data()
    {
        QTest::addColumn<QString>("damage"); // an inner file of the written copy, a table, or the save itself
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("a file not touched") << "perml00" << int(ChangeResult::Status::Failed) << "did not touch";
        QTest::newRow("the game file") << "game" << int(ChangeResult::Status::Failed) << "game file does not read back";
        QTest::newRow("a table") << "table" << int(ChangeResult::Status::Failed) << "does not read back";
        QTest::newRow("the save changed") << "save" << int(ChangeResult::Status::Refused) << "changed on disk";
    }
    void lastMomentFaults()
    {
        QFETCH(QString, damage);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        Safety safety = NoGame;
        safety.atStep = [&](vandrel::files::WriteStep step, const QString& temporary) {
            // Acts after the copy is written and before it is read back. Damage done at a later
            // step would come after the comparison that these rows test.
            if (step != vandrel::files::WriteStep::Written)
                return;
            QFile f(damage == "save" ? path : temporary);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            qsizetype at = 200; // in the block table
            if (damage == "save" || damage == "game" || damage == "perml00") {
                const SaveArchive archive = std::get<SaveArchive>(SaveArchive::read(bytes));
                const std::string name = damage == "save" ? "game" : damage.toStdString();
                // The offset is looked up in the archive just written, since the put may have
                // moved the file; 40 bytes further on the flip hits packed data and not the sector
                // table.
                at = qsizetype(archive.blocks()[*archive.blockOf(name)].offset) + 40; // past the sector table
            }
            // XOR with one bit set changes the byte whatever its value and keeps the file's
            // length, so the comparison of content has to find it.
            bytes[at] ^= 0x10;
            QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
        };
        const QByteArray before = readFile(path);
        const ChangeResult r = save.put(m_save.potion(), place("belt"), false, safety);
        QCOMPARE(int(r.status), status);
        QVERIFY2(r.message.contains(says), qPrintable(r.message));
        // In the row where the save itself is damaged, the test has changed it, so it cannot equal
        // the earlier bytes.
        if (damage != "save")
            QCOMPARE(readFile(path), before);
        QCOMPARE(filesIn(dir.path()), QStringList{"single_0.sv"});
    }

    // Another file takes the save's place at a step of the change (moved
    // there, or written into the save as the game writes it): it stays, byte
    // for byte, and the change writes nothing and keeps no backup of it.
    void replacedAtEachStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("inPlace");
        using vandrel::files::WriteStep;
        // Four steps with two ways of replacing give eight rows. The last step is the one just
        // before the rename, after which the other program's file would be lost.
        for (const auto& [step, name] : {std::pair{WriteStep::Started, "after the backup"},
                                         std::pair{WriteStep::Written, "before the read-back"},
                                         std::pair{WriteStep::Checked, "before the flush"},
                                         std::pair{WriteStep::Flushed, "before the rename"}}) {
            QTest::addRow("moved in %s", name) << int(step) << false;
            QTest::addRow("written in place %s", name) << int(step) << true;
        }
    }
    void replacedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        SinglePlayerSave other;
        other.port = false;
        const QByteArray otherBytes = other.archive();
        Safety safety = NoGame;
        safety.atStep = [&](vandrel::files::WriteStep at, const QString&) {
            if (int(at) != step)
                return;
            // Written in place the save keeps its inode, while a moved file brings a new one; a
            // check of the inode alone would miss the first.
            if (inPlace) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(0) && f.write(otherBytes) == otherBytes.size());
            } else {
                QVERIFY(other.writeTo(dir.filePath("other.sv")));
                // The system's rename replaces an existing file, which QFile::rename refuses to
                // do. It also uses up other.sv, so the folder must end with one file.
                QVERIFY(::rename(QFile::encodeName(dir.filePath("other.sv")).constData(), QFile::encodeName(path).constData()) == 0);
            }
        };
        const ChangeResult r = save.put(m_save.potion(), place("belt"), false, safety);
        QCOMPARE(r.status, ChangeResult::Status::Refused);
        QVERIFY2(r.message.contains("changed on disk"), qPrintable(r.message));
        QCOMPARE(readFile(path), otherBytes);
        QCOMPARE(filesIn(dir.path()), QStringList{"single_0.sv"});
    }

    // A folder that takes no new file, and a disk without room for the new
    // save: the save stays as it was, with no backup and no temporary file.
    void faults_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("full disk") << false;
    }
    void faults()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        // Room for the save and a little more, not for a second copy.
        FullDisk disk(dir.filePath("mount"), "160k");
        // Skipped and not failed where no file system can be mounted, so a run without the rights
        // says nothing about these two faults.
        if (!disk.mounted)
            QSKIP("needs root to mount a small file system");
        const QString path = disk.path + "/single_0.sv";
        QVERIFY(m_save.writeTo(path));
        // The rows depend on this size: two copies of more than 80 KiB need over 160 KiB, so the
        // 160k disk holds the save but not a second one. A smaller fixture would let the put
        // succeed.
        QVERIFY(m_save.archive().size() > 80 * 1024);
        // Done after the save is written, since the fixture could not be placed there otherwise.
        if (readOnly)
            QVERIFY(disk.makeReadOnly());
        EditableSave save = openedSave(path);
        const ChangeResult r = save.put(m_save.potion(), place("belt"), false, NoGame);
        QCOMPARE(r.status, ChangeResult::Status::Failed);
        QVERIFY2(r.message.contains(readOnly ? "Read-only" : "No space"), qPrintable(r.message));
        QCOMPARE(readFile(path), m_save.archive());
        QCOMPARE(disk.files(), QStringList{"single_0.sv"});
    }

    // The port's stash: made on the first put, pages filled in order, a new
    // page when the others are full, items taken out.
    void stash()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stash.sv");
        EditableSave save = openedSave(path);
        QVERIFY(!save.exists());
        const QByteArray potion = itemOf(base::Potion, 368, 31);
        ChangeResult r = save.put(potion, place("stash"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.slot, QStringLiteral("stash/0"));
        // There was no file before the first put, so there is nothing to back up.
        QVERIFY(r.backup.isEmpty());
        const SaveContents listed = std::get<SaveContents>(openSave(path));
        QCOMPARE(listed.items.size(), size_t(1));
        QCOMPARE(listed.items[0].record, potion);
        QCOMPARE(listed.items[0].page, 0);
        QCOMPARE(listed.items[0].cells, std::optional(CellRect{0, 0, 1, 1}));

        // A page full of one item sends the next to a new page.
        QByteArray full = QByteArray(1, '\0') + GameFileBuilder::le(7) + GameFileBuilder::le(1) + GameFileBuilder::le(0);
        // A page's grid is 100 cells of 16 bits. Each one names item 1, the helm that follows, so
        // the page counts as full whatever the helm's real footprint.
        for (int cell = 0; cell < 100; ++cell)
            full += QByteArray("\x01\x00", 2);
        full += GameFileBuilder::le(1) + itemOf(base::Helm, 368, 32) + GameFileBuilder::le(0);
        QTemporaryDir otherDir;
        const QString other = otherDir.filePath("stash.sv");
        QVERIFY(SinglePlayerSave::writeBytes(
            other, gameLayoutArchive({{"spstashitems", encodeInnerFile(full, SinglePlayerPassword)}})));
        EditableSave filled = openedSave(other);
        // A page asked for by number is not exchanged for another: page 0 is full, so the put is
        // refused. The put below names no page and may open page 1.
        QVERIFY(filled.put(potion, place("stash@0"), false, NoGame).message.contains("page 0 has no room"));
        QVERIFY(filled.put(itemOf(base::Gold, 368, 33, 5), place("stash"), false, NoGame).message.contains("gold"));
        r = filled.put(potion, place("stash"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.slot, QStringLiteral("stash/1"));
        QCOMPARE(findSlot(filled.contents(), "stash/1")->page, 1);
        r = filled.remove(place("stash/0"), NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        const SaveContents after = std::get<SaveContents>(openSave(other));
        QCOMPARE(after.gold, 7);
        // With the helm out, the potion moves from entry 1 to entry 0 but stays on page 1, and the
        // stash's gold is not touched.
        QCOMPARE(after.items.size(), size_t(1));
        QCOMPARE(after.items[0].slot, QStringLiteral("stash/0"));
        QCOMPARE(after.items[0].record, potion);
        QCOMPARE(after.items[0].page, 1);
        VERIFY_COPIES_AGREE(path);
        VERIFY_COPIES_AGREE(other);
    }

    void whereAnItemFits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        const EditableSave save = openedSave(path);
        QStringList names;
        for (const Place& p : save.freePlaces(itemOf(base::Buckler, 368, 40)))
            names << placeName(p);
        // The inventory is given once, by the first cell where the item fits, while a body or belt
        // slot is listed by name. For the potion below, that means one cell and each of the seven
        // free belt slots.
        QCOMPARE(names, (QStringList{"inventory@4,0", "body/right-hand"}));
        names.clear();
        for (const Place& p : save.freePlaces(itemOf(base::Potion, 368, 41)))
            names << placeName(p);
        QCOMPARE(names, (QStringList{"inventory@4,0", "belt/1", "belt/2", "belt/3", "belt/4", "belt/5", "belt/6", "belt/7"}));
        // whyNot() gives no value when the item fits. 9,3 is the grid's last cell and free; 2,0
        // belongs to the bow.
        QVERIFY(!save.whyNot(itemOf(base::Potion, 368, 42), place("inventory@9,3")));
        QVERIFY(save.whyNot(itemOf(base::Potion, 368, 42), place("inventory@2,0")));
    }

    // A move takes the item out and puts it in a free place in one write:
    // the item keeps its bytes (its seed too), the gold total stays, and the
    // packed hero agrees with the game file afterwards.
    void moves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<std::optional<CellRect>>("cells");
        QTest::addColumn<QString>("refusal");
        const std::optional<CellRect> none;
        // The last inventory item fills the entry left, the moved one comes last.
        QTest::newRow("potion to a corner") << "inventory/0" << "inventory@9,3" << "inventory/2" << std::optional(CellRect{9, 3, 1, 1}) << "";
        // The gold leaves entry 1, the bow moves from 2 to 1, and the gold is added again as 2.
        // The total must stay 500 although the gold is taken out and put back.
        QTest::newRow("gold, its total kept") << "inventory/1" << "inventory@9,0" << "inventory/2" << std::optional(CellRect{9, 0, 1, 1}) << "";
        // The new cells, columns 3 and 4 of rows 1 to 3, overlap the old ones at 3,1 and 3,2. It
        // works because the item's own cells are freed before the place is judged.
        QTest::newRow("bow over its own cells") << "inventory/2" << "inventory@3,1" << "inventory/2" << std::optional(CellRect{3, 1, 2, 3}) << "";
        QTest::newRow("belt to inventory") << "belt/0" << "inventory@9,0" << "inventory/3" << std::optional(CellRect{9, 0, 1, 1}) << "";
        QTest::newRow("inventory to belt") << "inventory/0" << "belt/4" << "belt/4" << none << "";
        QTest::newRow("helm off the head") << "body/head" << "inventory@6,0" << "inventory/3" << std::optional(CellRect{6, 0, 2, 2}) << "";
        QTest::newRow("onto another item") << "inventory/0" << "inventory@2,0" << "" << none << "another item is in the way";
        QTest::newRow("onto a taken slot") << "inventory/0" << "belt/0" << "" << none << "holds an item already";
        QTest::newRow("a helm to the belt") << "body/head" << "belt/3" << "" << none << "one cell";
        QTest::newRow("from an empty slot") << "belt/5" << "inventory" << "" << none << "belt/5 holds no item";
    }
    void moves()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, slot);
        QFETCH(std::optional<CellRect>, cells);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        const QByteArray before = readFile(path);
        EditableSave save = openedSave(path);
        const SavedItem* moved = findSlot(save.contents(), from);
        // Copied before the move, which changes the contents the pointer leads into. For an empty
        // slot the pointer is null and the record stays empty; that row ends in a refusal.
        const QByteArray record = moved ? moved->record : QByteArray();

        const ChangeResult r = save.move(place(from), place(to), NoGame);
        if (!refusal.isEmpty()) {
            QCOMPARE(r.status, ChangeResult::Status::Refused);
            QVERIFY2(r.message.contains(refusal), qPrintable(r.message));
            QCOMPARE(readFile(path), before);
            return;
        }
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(r.slot, slot);
        const SaveContents listed = openedSave(path).contents();
        QCOMPARE(findSlot(listed, slot)->record, record);
        QCOMPARE(findSlot(listed, slot)->cells, cells);
        // Equal numbers on disk and in memory show that the item was neither lost nor doubled, and
        // that the open save follows its own change.
        QCOMPARE(listed.items.size(), save.contents().items.size());
        QCOMPARE(listed.gold, 500);
        VERIFY_COPIES_AGREE(path);

        const auto& at = GameFileBuilder::Diablo;
        const QByteArray game = innerFile(path, "game");
        const QByteArray hero = innerFile(path, "hero");
        const int count = qFromLittleEndian<qint32>(game.constData() + at.count);
        QCOMPARE(int(hero[1057]), count);
        QCOMPARE(hero.mid(1017, 40), game.mid(at.count + 4, 40));
        QCOMPARE(qFromLittleEndian<qint32>(hero.constData() + 59), 500);
        // The expected packed items are made from the game file's records, so the two files are
        // checked against each other without a list of the items.
        for (int i = 0; i < count; ++i)
            QCOMPARE(hero.mid(257 + 19 * i, 19), packedBytes(PackedItem::fromRecord(game.mid(at.inventory + 368 * i, 368), true)));
        for (int i = 0; i < 8; ++i) {
            const QByteArray belt = game.mid(at.belt + 368 * i, 368);
            // An empty belt slot is compared with the fixed packed form, whose base number is
            // ffff, and not with a packed empty record.
            QCOMPARE(hero.mid(1058 + 19 * i, 19), isEmptyRecord(belt) ? QByteArray::fromHex("000000000000ffff0000000000000000000000")
                                                                      : packedBytes(PackedItem::fromRecord(belt, true)));
        }
        // The port's file holds 7 + 40 + 8 = 55 records in the order body, inventory, belt. Unused
        // entries are compared as well, so an entry freed by the move must be cleared alike in
        // both files.
        QCOMPARE(innerFile(path, "heroitems").mid(1, 368 * 55), game.mid(at.body, 368 * 7) + game.mid(at.inventory, 368 * 40) + game.mid(at.belt, 368 * 8));
    }

    // A stash item goes to the cell it is dropped on, on any page, and moves
    // between pages.
    void stashCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stash.sv");
        EditableSave save = openedSave(path);
        const QByteArray bow = itemOf(base::ShortBow, 368, 51);
        const QByteArray potion = itemOf(base::Potion, 368, 52);
        // Column 5, row 5, page 3. Pages 1 and 2 hold nothing, and the item is still expected on
        // page 3 and not on the next unused one.
        const Place page3At55{Area::Stash, {}, 5, 5, 3};
        QVERIFY(save.put(potion, place("stash"), false, NoGame).done());
        ChangeResult r = save.put(bow, page3At55, false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        QCOMPARE(findSlot(save.contents(), "stash/1")->page, 3);
        QCOMPARE(findSlot(save.contents(), "stash/1")->cells, std::optional(CellRect{5, 5, 2, 3}));
        // The bow covers columns 5 and 6 of rows 5 to 7, so 6,7 is its last cell.
        r = save.put(potion, Place{Area::Stash, {}, 6, 7, 3}, false, NoGame);
        QVERIFY(r.message.contains("does not fit at 6,7 of stash page 3"));
        QVERIFY(save.put(bow, Place{Area::Stash, {}, 9, 0, 0}, false, NoGame).message.contains("does not fit at 9,0")); // past the edge

        // The potion moves next to the bow; the bow moves down one cell over itself.
        r = save.move(place("stash/0"), Place{Area::Stash, {}, 4, 5, 3}, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        // Taking entry 0 out makes the bow entry 0, and the potion comes back as entry 1. The next
        // move therefore names the bow as stash/0, and the two change places once more.
        QCOMPARE(r.slot, QStringLiteral("stash/1"));
        r = save.move(place("stash/0"), Place{Area::Stash, {}, 5, 6, 3}, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));
        const SaveContents listed = std::get<SaveContents>(openSave(path));
        QCOMPARE(listed.items.size(), size_t(2));
        QCOMPARE(listed.items[0].record, potion);
        QCOMPARE(listed.items[0].cells, std::optional(CellRect{4, 5, 1, 1}));
        QCOMPARE(listed.items[1].record, bow);
        QCOMPARE(listed.items[1].page, 3);
        QCOMPARE(listed.items[1].cells, std::optional(CellRect{5, 6, 2, 3}));
    }

    // A put writes the files it changes packed as the games pack them: each
    // as StormLib reads it, and no larger than the games' own packer makes
    // the same bytes; so the save keeps the size the game would give it.
    void aPutPacksAsTheGamesDo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        const ChangeResult r = save.put(itemOf(base::Potion, m_save.size(), 4242), place("belt"), false, NoGame);
        QVERIFY2(r.done(), qPrintable(r.message));

        const QByteArray written = readFile(path);
        const SaveArchive archive = std::get<SaveArchive>(SaveArchive::read(written));
        auto files = openInnerFiles(path);
        const InnerFiles& stormLib = *std::get<std::unique_ptr<InnerFiles>>(files);
        qint64 gamesTotal = 0;
        for (const char* name : {"game", "hero", "heroitems"}) {
            const QByteArray content = std::get<QByteArray>(archive.readFile(name));
            // The program's own reader and StormLib must unpack the same bytes, so an error shared
            // by the program's packer and reader cannot hide.
            QCOMPARE(std::get<QByteArray>(stormLib.read(name)), content);
            const SaveArchive games = std::get<SaveArchive>(SaveArchive::read(gameLayoutArchive({{name, content}})));
            // blockOf() is dereferenced without a test, since the three names were just read from
            // this archive. The reference archive holds one file, hence its block 0.
            const quint32 ours = archive.blocks()[*archive.blockOf(name)].storedSize;
            const quint32 theirs = games.blocks()[0].storedSize;
            // The save's file may be 2 % larger than the reference: where the games' packer makes
            // 10000 bytes, up to 10200 pass. The second condition makes sure that the reference
            // was packed at all, or the limit would mean nothing.
            QVERIFY2(ours <= theirs + theirs / 50 && theirs < quint32(content.size()),
                     qPrintable(QStringLiteral("%1: %2 bytes, the games' packer makes %3").arg(name).arg(ours).arg(theirs)));
            gamesTotal += theirs;
        }
        // At worst each file the put changes moves to the end of the save.
        QVERIFY(written.size() <= m_save.archive().size() + gamesTotal + gamesTotal / 50);
    }

    void changedOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("single_0.sv");
        QVERIFY(m_save.writeTo(path));
        EditableSave save = openedSave(path);
        QVERIFY(!save.changedOnDisk());
        QVERIFY(save.remove(place("belt/0"), NoGame).done());
        // The open save takes its own write as the new state; comparing with the bytes first read
        // would make each later change refuse itself.
        QVERIFY(!save.changedOnDisk()); // its own change
        // These are the bytes the save was opened with, but the belt item has been removed since,
        // so they count as a change made by someone else.
        QVERIFY(m_save.writeTo(path));
        QVERIFY(save.changedOnDisk());
        // A save that is gone counts as changed too, so a caller need not treat that case apart.
        QVERIFY(QFile::remove(path));
        QVERIFY(save.changedOnDisk());
    }
};

QTEST_GUILESS_MAIN(TestSaveEditor)
#include "tst_saveeditor.moc"
