// What vandrel-item says when something is wrong or changed: one line each,
// "vandrel-item: FILE: reason", in plain words, and the exit status that goes
// with it.

#include "cli/CliRunner.h"
#include "support/RecordBuilder.h"
#include "support/SinglePlayerSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using vandrel::test::RecordBuilder;
using vandrel::test::runCli;
using vandrel::test::SinglePlayerSave;

namespace {

// The source folder is a string literal given by the build and joined to "/examples" at compile
// time, so the test finds the examples from whatever folder it is started in.
const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples");

// QVERIFY in a helper would only return from the helper and let the test go on with a bad fixture;
// qFatal ends the program instead. The file is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// A file that cannot be opened reads as empty. If the example copied to renamed.itm were gone, its
// row would therefore fail on the expected message, not here.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each data row is one run of the program. The test function builds a fresh scratch folder, fills
// in the placeholders, runs the arguments and compares the whole error output, the status and, in
// linesAndStatus, the files left behind.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // %D is a scratch folder holding the files below, %E the examples.
    void linesAndStatus_data()
    {
        // A row is self-contained: it can name any of the files linesAndStatus makes, and it
        // cannot see what another row wrote.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("written"); // a file the run leaves in %D, "" for none

        // The placeholder stays in the text until linesAndStatus replaces it, so rows can use this
        // both as an argument and inside lists.
        const QString sword = "%E/Short Sword.itm";
        QTest::newRow("no such file") << QStringList{"show", "%D/gone.itm"} << 1 << "vandrel-item: %D/gone.itm: no such file\n" << "";
        // The folder's name ends in .itm, so the extension is accepted and the run gets as far as
        // finding a folder there.
        QTest::newRow("a folder, named once")
            << QStringList{"show", "%D/folder.itm"} << 1 << "vandrel-item: %D/folder.itm: a folder, not a file\n" << "";
        QTest::newRow("no data") << QStringList{"show", "%D/empty.itm"} << 1 << "vandrel-item: %D/empty.itm: the file holds no data\n"
                                 << "";
        QTest::newRow("a damaged item code")
            << QStringList{"show", "vandrel:Damaged-code_42"} << 1
            << "vandrel-item: vandrel:Damaged-code_42: the item code is damaged: a character is wrong, missing or out of place\n" << "";
        QTest::newRow("unknown type")
            << QStringList{"show", "%D/notes.txt"} << 1
            << "vandrel-item: %D/notes.txt: not an item file name: item files end in .itm, .hif, .mif or .die\n" << "";
        // The name decides how the file is read and the header only causes a warning, so the
        // status stays 0.
        QTest::newRow("header of the other game")
            << QStringList{"show", "%D/renamed.itm"} << 0
            << "vandrel-item: %D/renamed.itm: warning: its header says it is a Hellfire item file (*.hif); it was read as an ITM "
               "item file, as its name says\n"
            << "";
        // The fixture is a whole item file of 400 bytes with 4600 more behind it, which gives the
        // 5000 in the message.
        QTest::newRow("longer than its format")
            << QStringList{"show", "%D/long.itm"} << 0
            << "vandrel-item: %D/long.itm: warning: it has 5000 bytes, more than an ITM item file's 400; the rest was not read\n"
            << "";
        // Status 3 stands for a question that was not answered with --yes; nothing is saved. The
        // next row asks the same with --yes, gets status 0 and leaves odd.itm.
        QTest::newRow("Diablo range") << QStringList{"convert", "%D/odd.hif", "%D/odd.itm"} << 3
                                      << "vandrel-item: %D/odd.itm: Item Graphic 200 is out of Diablo's range; the game would crash "
                                         "(--yes saves anyway)\n"
                                      << "";
        QTest::newRow("Diablo range, --yes")
            << QStringList{"convert", "--yes", "%D/odd.hif", "%D/odd.itm"} << 0
            << "vandrel-item: %D/odd.itm: Item Graphic 200 is out of Diablo's range; saved anyway\n" << "odd.itm";
        // Both fields are named in one line, joined by "and", rather than in a line for each.
        QTest::newRow("two out of range")
            << QStringList{"convert", "%D/odder.hif", "%D/odd.itm"} << 3
            << "vandrel-item: %D/odd.itm: Item Graphic 200 and Spell Name 40 are out of Diablo's range; the game would crash "
               "(--yes saves anyway)\n"
            << "";
        // A value out of range becomes 0, not the nearest value that fits, and the save still
        // succeeds with a line about it.
        QTest::newRow("repaired") << QStringList{"edit", sword, "--set", "Key1=256", "-o", "%D/out.itm"} << 0
                                  << "vandrel-item: %D/out.itm: Key1 256 is out of range, saved as 0\n" << "out.itm";
        QTest::newRow("not a number") << QStringList{"edit", sword, "--set", "Key7=abc", "-o", "%D/out.itm"} << 0
                                      << "vandrel-item: %D/out.itm: Key7 \"abc\" is not a number, saved as 0\n" << "out.itm";
        // The escapes are the UTF-8 bytes of a check mark. In the expected text the last one is
        // followed by an escaped quote, which ends it; a hex digit standing there would be taken
        // into the escape.
        QTest::newRow("no Windows-1252 form")
            << QStringList{"edit", sword, "--set", QString::fromUtf8("IDName=\xe2\x9c\x93"), "-o", "%D/out.itm"} << 0
            << QString::fromUtf8("vandrel-item: %D/out.itm: IDName \"\xe2\x9c\x93\" has no Windows-1252 form, saved as \"?\"\n")
            << "out.itm";
        QTest::newRow("kept only rounded") << QStringList{"edit", sword, "--set", "LightRad=15", "-o", "%D/out.itm"} << 0
                                           << "vandrel-item: %D/out.itm: LightRad 15 cannot be stored exactly, saved as 20\n"
                                           << "out.itm";
        // Byte 368 of the Hellfire record is the first one past the end of Diablo's 368-byte
        // record, so its bit has nowhere to go.
        QTest::newRow("Hellfire bits into a Diablo file")
            << QStringList{"convert", "%D/doppel.hif", "%D/out.itm"} << 0
            << "vandrel-item: %D/out.itm: Doppel 1 has no place in a Diablo item file, saved as 0\n" << "out.itm";
        // The text names the four fresh values, so the same blank item has to get the same seed on
        // each run.
        QTest::newRow("a blank item's seed")
            << QStringList{"convert", "%D/blank.itm", "%D/out.itm"} << 0
            << "vandrel-item: %D/out.itm: Key1 to Key4 0 0 0 0 are a blank item's seed and got fresh values, saved as 77 198 4 194\n"
            << "out.itm";
        // With --strict the line says "would be saved", a second line gives the refusal, and
        // out.itm must not exist afterwards. The next row shows that --strict says nothing when no
        // value changes.
        QTest::newRow("strict") << QStringList{"edit", "--strict", sword, "--set", "Key1=256", "-o", "%D/out.itm"} << 2
                                << "vandrel-item: %D/out.itm: Key1 256 is out of range, would be saved as 0\n"
                                   "vandrel-item: %D/out.itm: not saved: --strict refuses a save that changes a value\n"
                                << "";
        QTest::newRow("strict, nothing changed") << QStringList{"convert", "--strict", sword, "%D/out.hif"} << 0 << "" << "out.hif";
        // The name differs from stash.sv only in its capital letter, and no Stash.sv may be left
        // in the folder.
        QTest::newRow("a stash name the port never reads")
            << QStringList{"save", "put", "--to", "stash", "%D/Stash.sv", sword} << 2
            << "vandrel-item: %D/Stash.sv: the port never reads a stash named Stash.sv; a new stash is made only as "
               "stash.sv, letter for letter\n"
            << "";
        QTest::newRow("a shareware hero's stash")
            << QStringList{"save", "put", "--to", "stash", "%D/spawn_0.sv", sword} << 2
            << "vandrel-item: %D/spawn_0.sv: a hero's save has no stash: the port keeps it in stash_spawn.sv\n" << "";
        // The slot does hold an item, so the read-only permission is the only reason for the
        // refusal. With --force the same removal passes and leaves a backup, which is the one new
        // file.
        QTest::newRow("a read-only save") << QStringList{"save", "remove", "%D/readonly.sv", "belt/0"} << 1
                                          << "vandrel-item: %D/readonly.sv: the save is read-only; nothing was written "
                                             "(--force writes anyway)\n"
                                          << "";
        QTest::newRow("a read-only save, --force")
            << QStringList{"save", "remove", "--force", "%D/readonly.sv", "belt/0"} << 0 << "" << "readonly.sv.bak";
        QTest::newRow("a Hellfire item Diablo lacks") << QStringList{"save", "put", "%D/single_0.sv", "%D/rune.hif"} << 2
                                                      << "vandrel-item: %D/single_0.sv: Diablo has no Rune of Fire\n" << "";
        QTest::newRow("checking a save that is not one")
            << QStringList{"save", "check", "%D/notes.txt"} << 1 << "vandrel-item: %D/notes.txt: not a saved game (not an MPQ archive)\n" << "";
        QTest::newRow("checking a save that is not there")
            << QStringList{"save", "check", "%D/gone.sv"} << 1 << "vandrel-item: %D/gone.sv: no such file\n" << "";
        // The trailing slash alone makes this a folder. As an output a folder is a mistake in the
        // command, status 2; as an input, in the row "a folder, named once", it is status 1.
        QTest::newRow("output to a folder") << QStringList{"edit", sword, "-o", "%D/"} << 2 << "vandrel-item: %D/: a folder, not a file\n"
                                            << "";
        QTest::newRow("output to an existing folder")
            << QStringList{"convert", sword, "%D/folder.itm"} << 2 << "vandrel-item: %D/folder.itm: a folder, not a file\n" << "";
        // StrenghtBonus is the field's name as the program spells it. Names are matched by case,
        // and a near miss is answered with the closest name; "Colour" in a later row is close to
        // none and gets no suggestion.
        QTest::newRow("field in the wrong case")
            << QStringList{"edit", sword, "--set", "strenghtbonus=3"} << 2
            << "vandrel-item: there is no field named strenghtbonus; did you mean StrenghtBonus?\n" << "";
        QTest::newRow("field a letter off") << QStringList{"edit", sword, "--set", "StrengthBonus=3"} << 2
                                            << "vandrel-item: there is no field named StrengthBonus; did you mean StrenghtBonus?\n"
                                            << "";
        QTest::newRow("no field like it") << QStringList{"edit", sword, "--set", "Colour=3"} << 2
                                          << "vandrel-item: there is no field named Colour\n" << "";
        QTest::newRow("not a vault") << QStringList{"vault", "add", "--vault", "%D/notes.txt", sword} << 1
                                     << "vandrel-item: %D/notes.txt: not a vault: not an SQLite database\n" << "";
        // The vault named here does not exist, and the folder listing afterwards shows that a
        // failed search does not create it. The same holds for the extract row below.
        QTest::newRow("a search's unknown key")
            << QStringList{"vault", "list", "--vault", "%D/none.sqlite", "sword", "colour:blue"} << 2
            << "vandrel-item: unknown key colour in colour:blue; the keys are base prefix suffix unique hero file game (key:text); "
               "str mag dex vit tohit dam ac fire lightning magic life mana mindam maxdam reqstr reqmag reqdex dur maxdur charges "
               "value level (key OP number, OP one of = != < <= > >=); normal magic unique identified genuine edited dupe copy (flags)\n"
            << "";
        QTest::newRow("no such vault item") << QStringList{"vault", "extract", "--vault", "%D/none.sqlite", "3", "-o", "%D/x.itm"} << 2
                                            << "vandrel-item: the vault holds no vault:3\n" << "";
        // The same absent item gives status 1 when it is named as an item to read, and status 2
        // when it is the argument of vault extract.
        QTest::newRow("no such vault item, named as an item") << QStringList{"show", "vault:3"} << 1
                                                              << "vandrel-item: vault:3: the vault holds no vault:3\n" << "";
        QTest::newRow("no such file, verified") << QStringList{"verify", "%D/gone.itm"} << 1 << "vandrel-item: %D/gone.itm: no such file\n"
                                                << "";
        QTest::newRow("no such folder") << QStringList{"convert", sword, "%D/gone/x.hif"} << 1
                                        << "vandrel-item: %D/gone/x.hif: no such folder\n" << "";
        // Neighbouring slots are folded into a range: the three inventory items appear as
        // "inventory/0 to inventory/2".
        QTest::newRow("no such slot") << QStringList{"show", "%D/single_0.sv:inventory/99"} << 1
                                      << "vandrel-item: %D/single_0.sv:inventory/99: the save has no slot inventory/99; its slots with "
                                         "items are body/head, body/left-hand, inventory/0 to inventory/2, belt/0\n"
                                      << "";
        QTest::newRow("a base misspelt")
            << QStringList{"generate", "--game", "diablo", "--source", "dungeon", "--level", "20", "--base", "Shrot Sword", "-o", "%D/x.itm"}
            << 2 << "vandrel-item: the game never makes this item: \"Shrot Sword\" is no base item of Diablo; did you mean \"Short Sword\"?\n"
            << "";
        // Prefix and base do go together, only not at level 30, so the message names the levels
        // that would work. The misspelt base above gets a similar name instead.
        QTest::newRow("a prefix of other levels")
            << QStringList{"generate", "--game", "diablo", "--source", "dungeon", "--level", "30", "--base", "Short Sword", "--prefix",
                           "Jagged", "-o", "%D/x.itm"}
            << 2
            << "vandrel-item: the game never makes this item: the prefix \"Jagged\" never comes on \"Short Sword\" from a monster at "
               "level 30; the game makes it at levels 4 to 9\n"
            << "";
        // One mistake gives three lines here: the reason, the usage of the command that was
        // called, and where to read more.
        QTest::newRow("a mistake shows its command's usage")
            << QStringList{"show", "--colour", sword} << 2
            << "vandrel-item: unknown option --colour\nusage: vandrel-item show [--dir DIR] [--json] FILE...\n"
               "(vandrel-item --help tells more)\n"
            << "";
    }
    void linesAndStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, written);
        // Made anew for each row and removed at the end of it, which is what lets the listing
        // below be compared exactly.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder.itm");
        writeFile(dir.filePath("empty.itm"), {});
        writeFile(dir.filePath("notes.txt"), QByteArray(400, 'x'));
        // A Hellfire example under a Diablo name: only the extension changes, the bytes keep their
        // own header.
        writeFile(dir.filePath("renamed.itm"), readFile(Examples + "/King's Long Sword of the Fox.hif"));
        writeFile(dir.filePath("long.itm"), RecordBuilder().itm() + QByteArray(4600, 'x'));
        // Offset 192 is the item graphic, and 200 is past Diablo's range. The next file adds spell
        // 40 at offset 224 for the row with two values.
        writeFile(dir.filePath("odd.hif"), RecordBuilder().byte(192, 200).hif());
        writeFile(dir.filePath("odder.hif"), RecordBuilder().byte(192, 200).byte(224, 40).hif());
        writeFile(dir.filePath("doppel.hif"), RecordBuilder().byte(368, 0x10).hif());
        writeFile(dir.filePath("blank.itm"), RecordBuilder().byte(0, 0).itm());
        writeFile(dir.filePath("rune.hif"), RecordBuilder().int32(8, 0).byte(192, 3).int32(360, 161).hif());
        SinglePlayerSave full, shareware;
        shareware.shareware = true;
        writeFile(dir.filePath("single_0.sv"), full.archive());
        writeFile(dir.filePath("spawn_0.sv"), shareware.archive());
        writeFile(dir.filePath("readonly.sv"), full.archive());
        // This has to follow the writing, since writeFile opens the file for writing.
        QFile::setPermissions(dir.filePath("readonly.sv"), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Takes the text by value, so the row's own string is left alone. The arguments and the
        // expected text go through the same replacement, and the paths in both agree.
        const auto fill = [&](QString s) { return s.replace("%D", dir.path()).replace("%E", Examples); };
        for (QString& a : args)
            a = fill(a);

        const auto r = runCli(args);
        // The text is compared before the status: when a row fails, the report then shows what the
        // program said.
        QCOMPARE(QString::fromUtf8(r.err), fill(err));
        QCOMPARE(r.status, status);
        // The fixtures themselves. The folder folder.itm is not among them because the listing
        // below asks for files only.
        const QStringList before{"blank.itm", "doppel.hif", "empty.itm",  "long.itm",    "notes.txt",  "odd.hif",
                                 "odder.hif", "readonly.sv", "renamed.itm", "rune.hif", "single_0.sv", "spawn_0.sv"};
        QStringList expected = before;
        if (!written.isEmpty())
            expected << written;
        // QDir lists by name. All names here are in lower case, so a plain sort gives the same
        // order, wherever the written file falls.
        expected.sort();
        // Hidden files are asked for too, so a temporary file left under a dotted name would fail
        // the row.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    // These rows name only the start of the second line, as the usage text goes on after it.
    void wrongOutputNames_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("usage");
        QTest::newRow("convert to an empty name") << QStringList{"convert", "%E/Short Sword.itm", ""}
                                                  << "vandrel-item: convert needs a file name to save to, not an empty text"
                                                  << "usage: vandrel-item convert ";
        QTest::newRow("picture that is no PNG")
            << QStringList{"picture", "%E/Short Sword.itm", "-o", "%D/a.bmp"}
            << "vandrel-item: %D/a.bmp: the picture is written as PNG; give a name ending in .png" << "usage: vandrel-item picture ";
    }
    void wrongOutputNames()
    {
        // The folder starts empty and each run is a mistake, so it has to be empty at the end as
        // well.
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        QFETCH(QString, usage);
        QTemporaryDir dir;
        for (QString& a : args)
            a.replace("%D", dir.path()).replace("%E", Examples);
        const auto r = runCli(args);
        QCOMPARE(r.status, 2);
        const QStringList lines = QString::fromUtf8(r.err).split('\n');
        QCOMPARE(lines[0], QString(firstLine).replace("%D", dir.path()));
        QVERIFY2(lines[1].startsWith(usage), qPrintable(lines[1]));
        // The usage must be that of the called command alone; a list of all commands would contain
        // the line for show.
        QVERIFY(!r.err.contains("vandrel-item show"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Asked for, a command's usage is its output, and no mistake.  A "-h"
    // past the verb of a search is a word left out, not a question.
    void helpAskedFor_data()
    {
        // "save put --help" gives the usage of save as a whole, beginning with its list verb. The
        // same goes for "vault add".
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("save") << QStringList{"save", "--help"} << QByteArray("usage: vandrel-item save list ");
        QTest::newRow("save put") << QStringList{"save", "put", "--help"} << QByteArray("usage: vandrel-item save list ");
        QTest::newRow("vault") << QStringList{"vault", "--help"} << QByteArray("usage: vandrel-item vault add ");
        QTest::newRow("vault -h") << QStringList{"vault", "-h"} << QByteArray("usage: vandrel-item vault add ");
        QTest::newRow("vault add") << QStringList{"vault", "add", "--help"} << QByteArray("usage: vandrel-item vault add ");
    }
    void helpAskedFor()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, starts);
        const auto r = runCli(args);
        QCOMPARE(r.status, 0);
        // Help goes to the standard output with status 0, and nothing may appear among the errors.
        QCOMPARE(r.err, QByteArray());
        QVERIFY2(r.out.startsWith(starts), r.out.constData());
    }

    // The version comes from the build as a string literal, joined to the text around it at
    // compile time.
    void version()
    {
        const auto r = runCli({"--version"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("vandrel-item " VANDREL_VERSION "\n"));
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
