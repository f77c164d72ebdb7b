// vandrel-item save list|extract, and SAVE:SLOT where an item file goes.

#include "cli/CliRunner.h"
#include "support/SaveArchive.h"
#include "support/PackedHero.h"
#include "support/SaveBuilder.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::test;

namespace {

// Returns nothing for a file that cannot be opened. Comparing a save before and after a refused
// command therefore also works for a save that was never there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Three small saves are made once and only read afterwards: Diablo, Hellfire and multiplayer.
// Tests that change a save make their own, in a temporary folder or under another name, so the
// slots do not depend on each other's results.
class TestSaveCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_diablo, m_hellfire, m_multi;
    // The records exactly as they go into the saves; extraction is compared with these bytes.
    QByteArray m_helm, m_potion, m_ring;

private slots:
    void initTestCase()
    {
        // The last argument is a letter that fills the rest of the record. The ring's index and
        // seed in listJson are 0x72727272 for that reason, as 'r' is 0x72.
        m_helm = itemRecord(368, "Cap", "Cap of the Fox", 'h');
        // The four filler bytes at offset 56 become a little-endian 1. The length is passed
        // because the literal holds zero bytes, at which QByteArray would otherwise stop.
        m_helm.replace(56, 4, QByteArray("\1\0\0\0", 4));
        m_potion = itemRecord(368, "Potion of Healing", "", 'p');
        m_ring = itemRecord(372, "Ring", "Ring of Vim", 'r');
        m_diablo = m_dir.filePath("single_0.sv");
        m_hellfire = m_dir.filePath("single_1.hsv");
        m_multi = m_dir.filePath("multi_0.sv");
        // The inventory count is 1, so inventory/0 is live and inventory/1 is not, which one of
        // the refusals relies on. No cells of the inventory layout are set.
        QVERIFY(writeSave(m_diablo, {{"hero", QByteArray(1266, '\0')},
                                     {"game", GameFileBuilder("RETL").hero("Aldric").gold(1234).body(0, m_helm).inventoryCount(1).inventory(0, m_potion).bytes()}}));
        QVERIFY(writeSave(m_hellfire, {{"game", GameFileBuilder("HELF").hero("Halia").belt(5, m_ring).bytes()}}));
        // A Long Sword from a level 20 monster, seed 1000, on the belt.
        // A book whose spell only multiplayer rules make Heal Other.
        const QByteArray sword = packedItem(1000, 0x114, 120, 2, 27, 40);
        const QByteArray book = packedItem(15, 0x128, 109);
        // The multiplayer save holds a hero file with packed items and no game file, and it is
        // written with the multiplayer password.
        QVERIFY(writeSave(m_multi, {{"hero", PackedHeroBuilder("Cain").belt(0, sword).belt(1, book).bytes(),
                                     vandrel::saves::MultiPlayerPassword}}));
    }

    void listText()
    {
        const CliResult r = runCli({"save", "list", m_diablo});
        QCOMPARE(r.status, 0);
        // Slots are padded to 18 columns before the name. The layout shows dots only, although
        // inventory/0 holds a potion, because the fixture places no item in a cell.
        QCOMPARE(r.out, QByteArray("Aldric, Diablo, 1234 gold\n"
                                   "body/head         Cap of the Fox\n"
                                   "inventory/0       Potion of Healing\n"
                                   "\n"
                                   " .  .  .  .  .  .  .  .  .  .\n"
                                   " .  .  .  .  .  .  .  .  .  .\n"
                                   " .  .  .  .  .  .  .  .  .  .\n"
                                   " .  .  .  .  .  .  .  .  .  .\n"));
    }

    void listJson()
    {
        const CliResult r = runCli({"save", "list", "--json", m_hellfire});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["file"].toString(), m_hellfire);
        QCOMPARE(o["game"].toString(), QStringLiteral("hellfire"));
        // The fallback is the opposite of the expected value, so a key that is left out fails the
        // test. The -1 for the gold below works the same way.
        QCOMPARE(o["shareware"].toBool(true), false);
        QCOMPARE(o["hero"].toString(), QStringLiteral("Halia"));
        QCOMPARE(o["gold"].toInt(-1), 0);
        const QJsonArray items = o["items"].toArray();
        QCOMPARE(items.size(), 1);
        // The whole object is compared, so any further key fails. An item on the belt has none for
        // cells.
        QCOMPARE(items[0].toObject(), (QJsonObject{{"slot", "belt/5"},
                                                   {"name", "Ring"},
                                                   {"identified_name", "Ring of Vim"},
                                                   {"index", 0x72727272},
                                                   {"seed", 0x72727272}}));
    }

    void extractByteForByte_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("out");
        QTest::newRow("Diablo") << false << "body/head" << "helm.itm";
        // The extension is matched without regard to case, and the file keeps the name as it was
        // typed.
        QTest::newRow("Hellfire, capital extension") << true << "belt/5" << "ring.HIF";
    }
    void extractByteForByte()
    {
        QFETCH(bool, hellfire);
        QFETCH(QString, slot);
        QFETCH(QString, out);
        const QString path = m_dir.filePath(out);
        const CliResult r = runCli({"save", "extract", hellfire ? m_hellfire : m_diablo, slot, "-o", path});
        QCOMPARE(r.status, 0);
        // Both kinds of file come to 400 bytes: 28 of header and a 372-byte record for Hellfire,
        // 32 and 368 for Diablo.
        const QByteArray expected = hellfire ? QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0') + m_ring
                                             : QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + m_helm;
        QCOMPARE(readAll(path), expected);
        // And the editor reads it as that item.
        const CliResult shown = runCli({"show", "--json", path});
        QCOMPARE(shown.status, 0);
        QVERIFY(shown.out.contains(hellfire ? "Ring of Vim" : "Cap of the Fox"));
    }

    void extractRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // SAVE SLOT OUT, names in the folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Extraction does not convert: the extension has to be that of the save's game, and the
        // message names the right one.
        QTest::newRow("Diablo item into .hif") << QStringList{"single_0.sv", "body/head", "x.hif"} << 2 << ".itm";
        QTest::newRow("Hellfire item into .itm") << QStringList{"single_1.hsv", "belt/5", "x.itm"} << 2 << ".hif";
        // The file is called "itm" and has no dot, so this is a name without an extension.
        QTest::newRow("no extension") << QStringList{"single_0.sv", "body/head", "itm"} << 2 << ".itm";
        QTest::newRow("empty slot") << QStringList{"single_0.sv", "body/chest", "x.itm"} << 2 << "single_0.sv:body/chest: no item in this slot";
        // The record exists in the save, but the inventory count is 1, so slot 1 counts as empty.
        QTest::newRow("past the live inventory") << QStringList{"single_0.sv", "inventory/1", "x.itm"} << 2 << "no item";
        QTest::newRow("no such slot") << QStringList{"single_0.sv", "body/feet", "x.itm"} << 2 << "not a slot";
        QTest::newRow("belt/8") << QStringList{"single_0.sv", "belt/8", "x.itm"} << 2 << "belt/8 is not a slot (0 to 7)";
        // The one row with status 1: the save cannot be read. The others name a wrong slot or file
        // name and get status 2.
        QTest::newRow("no such save") << QStringList{"none.sv", "body/head", "x.itm"} << 1 << "no such file";
        QTest::newRow("multiplayer, empty slot") << QStringList{"multi_0.sv", "body/head", "x.itm"} << 2 << "multi_0.sv:body/head: no item in this slot";
    }
    void extractRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString out = m_dir.filePath(args[2]);
        const CliResult r = runCli({"save", "extract", m_dir.filePath(args[0]), args[1], "-o", out});
        QCOMPARE(r.status, status);
        QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
        QVERIFY(r.err.startsWith("vandrel-item: "));
        // A refusal must leave no file behind, not even an empty one.
        QVERIFY(!QFile::exists(out));
    }

    // An item is never extracted over a saved game, even one named like an
    // item file.
    void extractNeverWritesOverASave()
    {
        // A real save under an item file's name, so the extension passes and only the content can
        // give it away.
        const QString trap = m_dir.filePath("trap.itm");
        QVERIFY(QFile::copy(m_diablo, trap));
        const CliResult r = runCli({"save", "extract", m_diablo, "body/head", "-o", trap});
        QCOMPARE(r.status, 2);
        QCOMPARE(QString::fromUtf8(r.err),
                 "vandrel-item: " + trap + ": This file is a saved game or a game archive; Vandrel never writes an item over one.\n");
        QCOMPARE(readAll(trap), readAll(m_diablo));
        QFile::remove(trap);
    }

    // A multiplayer save keeps its items packed: they are listed, shown and
    // extracted as the game makes them anew.
    void packedSaves()
    {
        const CliResult r = runCli({"save", "list", "--json", m_multi});
        QCOMPARE(r.status, 0);
        const QJsonArray items = QJsonDocument::fromJson(r.out).object()["items"].toArray();
        QCOMPARE(items.size(), 2);
        // "regenerated" marks an item the program made from its packed form. The names are not in
        // the save at all, only the numbers they follow from, such as the index 120 and the seed
        // 1000.
        QCOMPARE(items[0].toObject(), (QJsonObject{{"slot", "belt/0"},
                                                   {"name", "Long Sword"},
                                                   {"identified_name", "Platinum Long Sword"},
                                                   {"index", 120},
                                                   {"seed", 1000},
                                                   {"regenerated", true}}));
        const QString out = m_dir.filePath("packed.itm");
        QCOMPARE(runCli({"save", "extract", m_multi, "belt/0", "-o", out}).status, 0);
        // Offset 125 of the record, behind 32 bytes of header, is the identified name; "Platinum
        // Long Sword" has 19 characters.
        QCOMPARE(readAll(out).mid(32 + 125, 19), QByteArray("Platinum Long Sword"));
        const CliResult shown = runCli({"show", m_multi + ":belt/0"});
        QCOMPARE(shown.status, 0);
        QVERIFY(shown.out.contains("IDName: Platinum Long Sword"));
        // Checked under the save's own multiplayer rules, the book is the game's.
        QCOMPARE(items[1].toObject()["name"].toString(), QStringLiteral("Book of Heal Other"));
        // No option for the rules is given: verify has to take them from the save the slot belongs
        // to.
        const CliResult verified = runCli({"verify", m_multi + ":belt/1"});
        QVERIFY2(verified.status == 0, verified.out.constData());
    }

    // One call names no save and the other a verb that does not exist; both are mistakes in the
    // command.
    void listRefusals()
    {
        QCOMPARE(runCli({"save", "list"}).status, 2);
        QCOMPARE(runCli({"save", "peek", m_diablo}).status, 2);
    }

    // The hero, the game and the gold first, gold piles with their amount,
    // and the inventory as the game lays it out; in JSON each item's cells.
    void listShowsTheLayout()
    {
        const QString path = m_dir.filePath("single_5.sv");
        QVERIFY(SinglePlayerSave().writeTo(path));
        const CliResult r = runCli({"save", "list", path});
        QCOMPARE(r.status, 0);
        // A cell shows the number of the inventory item that covers it. The bow, item 2, covers
        // columns 2 and 3 in the first three rows, six cells in all.
        QCOMPARE(r.out, QByteArray("Aldric, Diablo, 500 gold\n"
                                   "body/head         Helm\n"
                                   "body/left-hand    Short Sword\n"
                                   "inventory/0       Potion of Healing\n"
                                   "inventory/1       Gold (500)\n"
                                   "inventory/2       Short Bow\n"
                                   "belt/0            Potion of Healing\n"
                                   "\n"
                                   " 0  1  2  2  .  .  .  .  .  .\n"
                                   " .  .  2  2  .  .  .  .  .  .\n"
                                   " .  .  2  2  .  .  .  .  .  .\n"
                                   " .  .  .  .  .  .  .  .  .  .\n"));
        // Items come in the order body, inventory, belt. With two on the body, index 4 is the
        // third inventory item, the bow.
        const QJsonArray items = QJsonDocument::fromJson(runCli({"save", "list", "--json", path}).out).object()["items"].toArray();
        QCOMPARE(items[4].toObject()["slot"].toString(), QStringLiteral("inventory/2"));
        // -1 stands for a key that is not there, so the y of 0 cannot pass by accident.
        for (const char* key : {"x", "y", "w", "h"})
            QCOMPARE(items[4].toObject()[key].toInt(-1), (QMap<QString, int>{{"x", 2}, {"y", 0}, {"w", 2}, {"h", 3}})[key]);
        // Only inventory items have cells; the helm on the body has no "x".
        QVERIFY(!items[0].toObject().contains("x"));
    }

    // The commands build on one another in one save. Each successful write makes the next backup:
    // .bak first, then .bak.001 and so on, so adding or moving a command changes the numbers
    // expected further down.
    void putAndRemove()
    {
        QTemporaryDir dir;
        const QString save = dir.filePath("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QString sword = dir.filePath("sword.itm");
        const QByteArray record = itemOf(base::ShortSword, 368, 4711);
        QVERIFY(SinglePlayerSave::writeBytes(sword, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record));

        CliResult r = runCli({"save", "put", save, sword});
        QVERIFY2(r.status == 0, r.err.constData());
        // The save already holds inventory/0 to inventory/2, so the first free number is 3.
        QCOMPARE(r.out, (save + ": put Short Sword at inventory/3 (backup: " + save + ".bak)\n").toUtf8());
        QVERIFY(r.err.isEmpty());

        // It extracts again byte for byte.
        const QString back = dir.filePath("back.itm");
        QCOMPARE(runCli({"save", "extract", save, "inventory/3", "-o", back}).status, 0);
        QCOMPARE(readAll(back).mid(32), record);

        // The same item again: a fresh seed, and the JSON says so.
        r = runCli({"save", "put", "--json", "--to", "inventory@0,1", save, save + ":inventory/3"});
        QVERIFY2(r.status == 0, r.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["file"].toString(), save);
        QCOMPARE(o["item"].toString(), save + ":inventory/3");
        QCOMPARE(o["slot"].toString(), QStringLiteral("inventory/4"));
        QCOMPARE(o["backup"].toString(), save + ".bak.001");
        QCOMPARE(o["seed_changed"].toBool(), true);
        // The changed seed is the single thing to warn about.
        QCOMPARE(o["warnings"].toArray().size(), 1);

        r = runCli({"save", "remove", save, "inventory/3"});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, (save + ": removed Short Sword from inventory/3 (backup: " + save + ".bak.002)\n").toUtf8());
        const QJsonObject removed = QJsonDocument::fromJson(runCli({"save", "remove", "--json", save, "belt/0"}).out).object();
        QCOMPARE(removed, (QJsonObject{{"file", save},
                                       {"slot", "belt/0"},
                                       {"name", "Potion of Healing"},
                                       {"backup", save + ".bak.003"},
                                       {"backups_removed", QJsonArray()}}));
        // Six items at the start, two put in and two taken out leave six.
        QCOMPARE(QJsonDocument::fromJson(runCli({"save", "list", "--json", save}).out).object()["items"].toArray().size(), 6);

        // Five numbered backups stay besides the first; the line names the one removed.
        for (const char* n : {"004", "005"})
            QVERIFY(runCli({"save", "put", save, sword}).out.endsWith(QByteArray("(backup: ") + (save + ".bak.").toUtf8() + n + ")\n"));
        // The sixth numbered backup pushes out .bak.001, while the first backup without a number
        // is not counted among the five.
        r = runCli({"save", "put", save, sword});
        QVERIFY2(r.out.endsWith(("(backup: " + save + ".bak.006; removed the oldest backup, " + save + ".bak.001)\n").toUtf8()),
                 r.out.constData());
        QVERIFY(!QFile::exists(save + ".bak.001"));
    }

    // One line for each finding and the counts; JSON, an object for each
    // save; the status says whether anything was found, or a save could
    // not be read.
    void check()
    {
        QTemporaryDir dir;
        const QString clean = dir.filePath("single_0.sv");
        const QString rich = dir.filePath("single_1.sv");
        const QString junk = dir.filePath("single_2.sv");
        // The scene's hero has 20 items and gold piles of 2500 that agree with the hero's own
        // total, so its save gives no finding.
        scene::Hero hero;
        hero.port = true;
        QVERIFY(hero.writeTo(clean));
        scene::Hero richer = hero;
        // Only the hero's total is raised, not the piles: 3000 against 2500 is the one finding.
        richer.gold = 3000;
        QVERIFY(richer.writeTo(rich));
        QVERIFY(SinglePlayerSave::writeBytes(junk, "not a save"));

        CliResult r = runCli({"save", "check", clean});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, (clean + ": 0 findings, 20 items, 0 edited\n").toUtf8());

        r = runCli({"save", "check", clean, rich});
        // Status 4 says there are findings although the run itself went well. The saves are
        // reported in the order given, each ending with its counts.
        QCOMPARE(r.status, 4);
        QCOMPARE(r.out, (clean + ": 0 findings, 20 items, 0 edited\n"
                         "save: gold: the hero has 3000 gold and the piles hold 2500\n" + rich + ": 1 finding, 20 items, 0 edited\n").toUtf8());

        r = runCli({"save", "check", "--json", rich, junk});
        // One save has a finding and the other cannot be read; status 1 wins over status 4. The
        // unreadable save still gets an object, with "error" in place of the findings, and a line
        // among the errors.
        QCOMPARE(r.status, 1);
        const QList<QJsonObject> objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0], (QJsonObject{{"file", rich},
                                          {"findings", QJsonArray{QJsonObject{{"slot", "save"}, {"kind", "gold"},
                                                                              {"text", "the hero has 3000 gold and the piles hold 2500"}}}},
                                          {"items", 20},
                                          {"edited", 0}}));
        QCOMPARE(objects[1]["file"].toString(), junk);
        QVERIFY(!objects[1]["error"].toString().isEmpty());
        QVERIFY(r.err.startsWith(("vandrel-item: " + junk + ": ").toUtf8()));

        QCOMPARE(runCli({"save", "check"}).status, 2);
        // --multiplayer is not an option of save list.
        QCOMPARE(runCli({"save", "list", "--multiplayer", clean}).status, 2);
    }

    // A save of the original games keeps no whole records for New Game: an
    // item the game would remake as another one is put with a warning that
    // names the difference; one the game makes exactly is put without.
    void putWarnsOfTheRemadeCopy()
    {
        QTemporaryDir dir;
        const QString save = dir.filePath("single_0.sv");
        SinglePlayerSave original;
        // With port off the save is one of the original games, which is the case the warning is
        // about.
        original.port = false;
        QVERIFY(original.writeTo(save));
        const QString genuine = dir.filePath("genuine.itm");
        // The item comes out of the generator under the original rules, so the game can make
        // exactly this item again and the put has nothing to warn about.
        QCOMPARE(runCli({"regenerate", "--rules", "original", "e803000014017800021b280000000000000000", "-o", genuine}).status, 0);
        CliResult r = runCli({"save", "put", "--json", save, genuine});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["warnings"].toArray(), QJsonArray());

        const QString edited = dir.filePath("edited.itm");
        QByteArray bytes = readAll(genuine);
        // Offset 32 is the first byte of the record, behind the header. Only the seed changes and
        // the rest stays, so the item is no longer the one its seed gives.
        bytes[32 + 0] = char(0xE9); // another seed: the game rolls another item
        QVERIFY(SinglePlayerSave::writeBytes(edited, bytes));
        r = runCli({"save", "put", save, edited});
        QVERIFY2(r.status == 0, r.err.constData());
        // The put still succeeds with status 0. The two checks look for the warning and for the
        // difference it names, without fixing the rolled item's values.
        QVERIFY2(r.err.contains("New Game remakes the item from the hero file's packed copy as another item ("), r.err.constData());
        QVERIFY2(r.err.contains(": the game makes "), r.err.constData());
    }

    // A Hellfire item enters a Diablo save converted as Save Item converts
    // it, after the same range question.
    void putConverts()
    {
        QTemporaryDir dir;
        const QString save = dir.filePath("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QString potion = dir.filePath("potion.hif");
        QVERIFY(SinglePlayerSave::writeBytes(potion, QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0')
                                                         + itemOf(base::Potion, 372, 99)));
        // belt/0 holds a potion already, so "belt" without a number takes the next place, belt/1.
        CliResult r = runCli({"save", "put", "--json", "--to", "belt", save, potion});
        QVERIFY2(r.status == 0, r.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["slot"].toString(), QStringLiteral("belt/1"));
        QVERIFY(o["warnings"].toArray()[0].toString().contains("converted from a Hellfire item"));
        const QJsonObject listed = QJsonDocument::fromJson(runCli({"save", "list", "--json", save}).out).object();
        // The belt is listed last, so the new potion is the last item.
        QCOMPARE(listed["items"].toArray().last().toObject()["name"].toString(), QStringLiteral("Potion of Healing"));

        // An item graphic Diablo does not have: declined without --yes.
        const QString odd = dir.filePath("odd.itm");
        // The file is a Diablo item already, so the range question does not depend on a
        // conversion. It is graphic 200 at offset 192 that raises it.
        QVERIFY(SinglePlayerSave::writeBytes(odd, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0')
                                                      + RecordBuilder(368).int32(8, 0).int32(192, 200).int32(360, 24).record()));
        const QByteArray before = readAll(save);
        r = runCli({"save", "put", save, odd});
        QCOMPARE(r.status, 3);
        // A declined question leaves the save byte for byte as it was.
        QCOMPARE(readAll(save), before);
    }

    void putRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // after "save put"; SAVE is the fixture
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Column 2, row 0 is the upper left cell of the fixture's Short Bow.
        QTest::newRow("no room at the cell") << QStringList{"--to", "inventory@2,0", "ITEM"} << 2 << "another item is in the way";
        QTest::newRow("no such place") << QStringList{"--to", "pocket", "ITEM"} << 2 << "pocket is not a place";
        QTest::newRow("unreadable item") << QStringList{"missing.itm"} << 1 << "missing.itm";
        // "--save" is a word of this test, not of the program: it picks another save and is
        // removed before the run.
        QTest::newRow("no such save") << QStringList{"--save", "none.sv", "ITEM"} << 1 << "no such file";
        QTest::newRow("damaged table") << QStringList{"--save", "damaged.sv", "ITEM"} << 1 << "points outside";
    }
    void putRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QString save = dir.filePath("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        QByteArray damaged = SinglePlayerSave().archive();
        // The second word of the block table is moved far past the end of the archive, which the
        // reader has to notice before anything is written.
        editBlocks(damaged, [](std::vector<quint32>& w) { w[1] += 100000; });
        QVERIFY(SinglePlayerSave::writeBytes(dir.filePath("damaged.sv"), damaged));
        const QString item = dir.filePath("potion.itm");
        QVERIFY(SinglePlayerSave::writeBytes(item, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0')
                                                       + itemOf(base::Potion, 368, 5)));
        if (args.first() == "--save") {
            save = dir.filePath(args[1]);
            args = args.mid(2);
        }
        const QByteArray before = readAll(save);
        // "ITEM" becomes the good potion file and another name ending in .itm a path in the
        // scratch folder. Options and places pass unchanged.
        for (QString& a : args)
            a = a == "ITEM" ? item : a.endsWith(".itm") ? dir.filePath(a) : a;
        // The rows end with the item, and the save goes in just before it: options, save, item.
        const CliResult r = runCli(QStringList{"save", "put"} + args.mid(0, args.size() - 1) + QStringList{save, args.last()});
        QCOMPARE(r.status, status);
        QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
        QVERIFY(r.err.startsWith("vandrel-item: "));
        QCOMPARE(readAll(save), before);
        // The backup belongs to a write that takes place, so a refusal must not leave one either.
        QVERIFY(!QFile::exists(save + ".bak"));
    }

    // A shareware save numbers its items apart: an item goes in and comes
    // out in the item files' numbering, verifies under the save's shareware
    // rules by itself, and arrives in a save of the full game as itself.
    void sharewareSaves()
    {
        QTemporaryDir dir;
        auto path = [&](const char* name) { return dir.filePath(name); };
        SinglePlayerSave fixture;
        fixture.shareware = true;
        const QString spawn = path("spawn_0.sv");
        QVERIFY(fixture.writeTo(spawn));
        // A Buckler from a level 5 monster, as a shareware hero file packs it (62).
        const QString packedBuckler = QStringLiteral("e8030000" "0501" "3e00" "00" "1010" "0000" "0000" "00000000");
        CliResult r = runCli({"regenerate", "--shareware", packedBuckler, "-o", path("buckler.itm")});
        QVERIFY2(r.status == 0, r.err.constData());
        const QByteArray buckler = readAll(path("buckler.itm"));
        // The index at offset 360 of the record, read as little-endian: shareware number 62 is 71
        // in an item file.
        QCOMPARE(qFromLittleEndian<qint32>(buckler.constData() + 32 + 360), 71);

        r = runCli({"save", "put", "--to", "body/right-hand", spawn, path("buckler.itm")});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, (spawn + ": put Buckler at body/right-hand (backup: " + spawn + ".bak)\n").toUtf8());
        const QJsonArray items = QJsonDocument::fromJson(runCli({"save", "list", "--json", spawn}).out).object()["items"].toArray();
        // The hero already has something on the head and in the left hand, so the right hand is
        // the third item listed.
        QCOMPARE(items[2].toObject()["slot"].toString(), QStringLiteral("body/right-hand"));
        QCOMPARE(items[2].toObject()["index"].toInt(), 71);
        QCOMPARE(items[2].toObject()["seed"].toInt(), 1000);

        const QString item = spawn + ":body/right-hand";
        // The slot belongs to a shareware save, which tells verify the rules. Once the item is in
        // the full save below, --shareware has to be given.
        r = runCli({"verify", item});
        QVERIFY2(r.status == 0, r.out.constData());
        QCOMPARE(runCli({"save", "extract", spawn, "body/right-hand", "-o", path("back.itm")}).status, 0);
        // The number is changed on the way in and back on the way out, so the file has to come
        // back with the same bytes.
        QCOMPARE(readAll(path("back.itm")), buckler);
        r = runCli({"show", "--json", item});
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["fields"].toObject()["ItemClass"].toObject()["text"].toString(),
                 QStringLiteral("71"));

        const QString full = path("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(full));
        r = runCli({"save", "put", "--json", full, item});
        QVERIFY2(r.status == 0, r.err.constData());
        // The place is chosen by the program. The slot is taken from its answer and looked up in
        // the listing, so the test does not depend on which one it is.
        const QString slot = QJsonDocument::fromJson(r.out).object()["slot"].toString();
        QJsonObject arrived;
        for (const QJsonValue& v : QJsonDocument::fromJson(runCli({"save", "list", "--json", full}).out).object()["items"].toArray())
            if (v.toObject()["slot"].toString() == slot)
                arrived = v.toObject();
        QCOMPARE(arrived["name"].toString(), QStringLiteral("Buckler"));
        QCOMPARE(arrived["index"].toInt(), 71);
        QCOMPARE(runCli({"verify", "--shareware", full + ":" + slot}).status, 0);

        // Into the full game's stash it goes, which the shareware game never
        // reads; its own stash takes it without a word.
        const QString unread = QStringLiteral("the shareware game reads stash_spawn.sv");
        // Neither stash exists yet; the put makes it. Here the warning is in the JSON answer, and
        // in the next run without --json it would be in the error output.
        r = runCli({"save", "put", "--json", path("stash.sv"), item});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(QJsonDocument::fromJson(r.out).object()["warnings"].toArray().first().toString().endsWith(unread), r.out.constData());
        r = runCli({"save", "put", path("stash_spawn.sv"), item});
        QVERIFY2(r.status == 0 && !r.err.contains(unread.toUtf8()), r.err.constData());

        // Full Plate Mail has no shareware number: refused, nothing written.
        QCOMPARE(runCli({"regenerate", QStringLiteral("46000000" "0000" "4600" "00" "0000" "0000" "0000" "00000000"), "-o", path("plate.itm")}).status, 0);
        // The bytes are kept from before the refused put, since the save was already changed above
        // by the Buckler.
        const QByteArray before = readAll(spawn);
        r = runCli({"save", "put", "--to", "body/chest", spawn, path("plate.itm")});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, ("vandrel-item: " + spawn + ": the shareware game has no Full Plate Mail\n").toUtf8());
        QCOMPARE(readAll(spawn), before);
    }

    // A put keeps the item's seed, the seed 0 too, even when it converts the
    // item; only a copy of an item the save holds gets a fresh one, and then
    // the old and the new seed are named.
    void putKeepsTheSeed()
    {
        QTemporaryDir dir;
        SinglePlayerSave hellfire;
        // A Hellfire save and a Diablo item file, so the put has to convert; the seed must survive
        // that too.
        hellfire.hellfire = true;
        const QString save = dir.filePath("single_0.hsv");
        QVERIFY(hellfire.writeTo(save));
        const QString potion = dir.filePath("potion.itm");
        QVERIFY(SinglePlayerSave::writeBytes(potion, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0')
                                                         + itemOf(base::Potion, 368, 0)));
        CliResult r = runCli({"save", "put", "--json", "--to", "belt", save, potion});
        QVERIFY2(r.status == 0, r.err.constData());
        // With true as the fallback, an answer without this key fails.
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["seed_changed"].toBool(true), false);
        // Lists the save again on each call, so it sees what is on disk now. -1 means the slot is
        // not listed, which keeps that apart from the real seed 0.
        auto seedAt = [&](const QString& slot) {
            for (const QJsonValue& v : QJsonDocument::fromJson(runCli({"save", "list", "--json", save}).out).object()["items"].toArray())
                if (v.toObject()["slot"].toString() == slot)
                    return v.toObject()["seed"].toInteger(-1);
            return qint64(-1);
        };
        QCOMPARE(seedAt("belt/1"), qint64(0));

        // The same file again: belt/1 now holds an item with this seed, so the second one gets a
        // new seed and goes to belt/2.
        r = runCli({"save", "put", "--json", "--to", "belt", save, potion});
        QVERIFY2(r.status == 0, r.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["seed_changed"].toBool(), true);
        const qint64 fresh = seedAt("belt/2");
        // The fresh seed is not fixed, so it is read back from the save and set into the expected
        // warning. It must be neither 0, the old seed, nor -1 for a slot not found.
        QVERIFY(fresh > 0);
        QVERIFY2(o["warnings"].toArray().contains(QStringLiteral(
                     "the save held the same item (seed, creation info and base item); the new one's seed 0 became %1, "
                     "so that the game does not destroy one as a copy, and the game makes the same item of it").arg(fresh)),
                 r.out.constData());
    }

    // A stash has no other place: a put without --to goes to the first page
    // with room.  --replace names the item it takes out.
    void putPlacesAndReplaces()
    {
        QTemporaryDir dir;
        const QString sword = dir.filePath("sword.itm");
        QVERIFY(SinglePlayerSave::writeBytes(sword, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0')
                                                        + itemOf(base::ShortSword, 368, 4711)));
        const QString stash = dir.filePath("stash.sv");
        CliResult r = runCli({"save", "put", stash, sword});
        QVERIFY2(r.status == 0, r.err.constData());
        // The stash is new, so there is nothing to back up and the line names no backup.
        QCOMPARE(r.out, (stash + ": put Short Sword at stash/0\n").toUtf8());

        const QString save = dir.filePath("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        r = runCli({"save", "put", "--to", "body/left-hand", "--replace", save, sword});
        QVERIFY2(r.status == 0, r.err.constData());
        // Both swords have the same name; "in place of" names the one that was in the hand before.
        QCOMPARE(r.out, (save + ": put Short Sword at body/left-hand in place of Short Sword (backup: " + save + ".bak)\n").toUtf8());
        // The item comes from the same slot it goes to. The helm takes its own place and is named
        // as the replaced item.
        r = runCli({"save", "put", "--json", "--to", "body/head", "--replace", save, save + ":body/head"});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(QJsonDocument::fromJson(r.out).object()["replaced"].toString(), QStringLiteral("Helm"));
    }

    void showAcceptsSaveSlot()
    {
        const QString name = m_diablo + ":inventory/0";
        const CliResult r = runCli({"show", "--json", name});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // The caption shows the save and the slot together, in the place of a file name.
        QCOMPARE(o["caption"].toString(), "Vandrel - [" + name + "]");
        QCOMPARE(o["fields"].toObject()["UIDName"].toObject()["text"].toString(), QStringLiteral("Potion of Healing"));
        // An item from a Hellfire save is described as Hellfire shows it.
        const CliResult described = runCli({"describe", "--json", m_hellfire + ":belt/5"});
        QCOMPARE(described.status, 0);
        QCOMPARE(QJsonDocument::fromJson(described.out).object()["game"].toString(), QStringLiteral("hellfire"));

        const QString png = m_dir.filePath("helm.png");
        const CliResult picture = runCli({"picture", m_diablo + ":body/head", "-o", png});
        QVERIFY2(picture.status == 0, picture.err.constData());
        // A PNG file begins with the byte 0x89 and the letters PNG. P is no hex digit, so the
        // escape ends before it.
        QVERIFY(readAll(png).startsWith("\x89PNG"));

        // A slot that holds nothing, or that no save has: the slots that hold an item.
        const QStringList said{"the save holds no item in body/chest", "the save has no slot inventory/99"};
        for (const QString& none : said) {
            const QString slot = none.split(' ').last();
            const CliResult empty = runCli({"show", m_diablo + ":" + slot});
            QCOMPARE(empty.status, 1);
            QCOMPARE(QString::fromUtf8(empty.err),
                     "vandrel-item: " + m_diablo + ":" + slot + ": " + none + "; its slots with items are body/head, inventory/0\n");
            QVERIFY(empty.out.isEmpty());
        }
        // Written afresh here, so it does not matter whether another test used the same name
        // before.
        const QString target = m_dir.filePath("single_5.sv");
        QVERIFY(SinglePlayerSave().writeTo(target));
        const CliResult put = runCli({"save", "put", target, m_diablo + ":inventory/99"});
        QCOMPARE(put.status, 1);
        // The message is about the save the item should come from: head and inventory/0 are the
        // slots of the Diablo fixture, not those of the target.
        QVERIFY2(put.err.contains("the save has no slot inventory/99; its slots with items are body/head, inventory/0"), put.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestSaveCommands)
#include "tst_save.moc"
