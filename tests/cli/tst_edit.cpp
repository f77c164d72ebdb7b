/*
 * Runs vandrel-item through runCli and judges its convert, edit and generate commands by exit
 * status, by what they print and by the bytes they leave on disk. An edit's state is read from the
 * JSON that --json prints, through fieldsOf and text; saved files are read back through contents.
 * Actions on one command line take effect in the order given, so several tests depend on that
 * order. Tests that write files do so in a temporary folder of their own, which leaves the example
 * items as they were and lets the tests run in any order.
 */
#include "cli/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using vandrel::test::runCli;

namespace {

// The source folder macro has to be a string literal, since it is joined to the text after it at
// compile time. The examples serve as inputs and as expected bytes, so no run may name one of them
// as its output.
const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples");

// Takes the first line alone, as the JSON for one item is one line. Output that is not JSON gives
// an empty object, so a failed run shows up as empty field texts in the comparisons, not as a
// crash.
QJsonObject fieldsOf(const QByteArray& out)
{
    return QJsonDocument::fromJson(out.split('\n').first()).object()["fields"].toObject();
}

// A field that is missing, or whose text is not a string, gives an empty string.
QString text(const QJsonObject& fields, const char* name)
{
    return fields[QLatin1String(name)].toObject()["text"].toString();
}

// A file that cannot be opened reads as empty, so this cannot tell a missing file from an empty
// one; tests that need the difference ask QFileInfo::exists.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void convertBetweenFormats()
    {
        QTemporaryDir dir;
        const QString hif = dir.filePath("sword.hif"), itm = dir.filePath("back.itm");
        QCOMPARE(runCli({"convert", Examples + "/Short Sword.itm", hif}).status, 0);
        QFile longer(itm); // written over: nothing of it is left past the item
        // 5000 bytes are far more than the 400 of an .itm file, so a save that did not cut the old
        // file short would fail the byte comparison below.
        QVERIFY(longer.open(QIODevice::WriteOnly) && longer.write(QByteArray(5000, 'x')) == 5000);
        longer.close();
        QCOMPARE(runCli({"convert", hif, itm}).status, 0);
        // Going to .hif and back must lose nothing, header included.
        QCOMPARE(contents(itm), contents(Examples + "/Short Sword.itm"));
        QCOMPARE(contents(hif).left(18), QByteArray("HELLFIRE ITEM FILE"));

        // A read-only format converts to the same record.
        const QString ring = dir.filePath("ring.itm");
        QCOMPARE(runCli({"convert", Examples + "/Jade Ring of Vim.mif", ring}).status, 0);
        // The two headers differ in length, 32 bytes in .itm and 26 in .mif, so the comparison
        // starts after each. It runs to the end of both files and so covers the record's length
        // too.
        QCOMPARE(contents(ring).mid(32), contents(Examples + "/Jade Ring of Vim.mif").mid(26));
    }

    // The Diablo range warning is answered No unless --yes is given.
    void rangeWarningOnTheCommandLine()
    {
        QTemporaryDir dir;
        const QString odd = dir.filePath("odd.hif"), target = dir.filePath("odd.itm");
        // The .hif save accepts entry 200 with status 0. The same value becomes a question once
        // the target is an .itm file.
        QCOMPARE(runCli({"edit", Examples + "/Short Sword.itm", "--pick", "Graphic=200", "-o", odd}).status, 0);

        auto r = runCli({"convert", odd, target});
        QCOMPARE(r.status, 3);
        QCOMPARE(QString::fromUtf8(r.err),
                 "vandrel-item: " + target + ": Item Graphic 200 is out of Diablo's range; the game would crash (--yes saves anyway)\n");
        QVERIFY(!QFileInfo::exists(target));

        r = runCli({"convert", "--yes", odd, target});
        QCOMPARE(r.status, 0);
        // 400 is a complete file: the 32 byte header and a 368 byte record.
        QCOMPARE(QFileInfo(target).size(), 400);
    }

    // Typing 300 into MagicType leaves its list alone; the next click in
    // another field writes the selected entry's code back.
    void typedCodeAndTheNextClick()
    {
        // Entry 3 is picked before 300 is typed, so the text and the list hold different numbers
        // and it shows which of them changed last.
        auto r = runCli({"edit", "--json", Examples + "/Short Sword.itm", "--pick", "MagicTypeList=3", "--set", "MagicType=300"});
        QCOMPARE(r.status, 0);
        auto f = fieldsOf(r.out);
        QCOMPARE(text(f, "MagicType"), "300");
        QCOMPARE(f["MagicTypeList"].toObject()["index"].toInt(), 3);

        r = runCli({"edit", "--json", Examples + "/Short Sword.itm", "--pick", "MagicTypeList=3", "--set", "MagicType=300", "--click",
                    "IDGold"});
        f = fieldsOf(r.out);
        QCOMPARE(text(f, "MagicType"), "3");
    }

    // One run mixes typing, checking and picking, then opens a list. The opening comes last
    // because it is what runs the checks on the values typed before it.
    void actionsReachTheHandlers()
    {
        const auto r = runCli({"edit", "--json", Examples + "/Short Sword.itm", "--set", "Key7=999", "--check", "Indest=1",
                               "--set", "IDName=King's Short Sword of the Fox", "--pick", "NameType1List=38", "--dropdown",
                               "TextColor"});
        QCOMPARE(r.status, 0);
        const auto f = fieldsOf(r.out);
        QCOMPARE(text(f, "Key7"), "0"); // repaired by the checks the list opening ran
        // Checking Indest alone brings the next three results: the current durability becomes 255,
        // and the maximum is locked and changes colour.
        QCOMPARE(text(f, "CurrentDur"), "255");
        QVERIFY(f["MaxDur"].toObject()["locked"].toBool());
        QCOMPARE(f["MaxDur"].toObject()["colour"].toInt(), 15);
        // Picking entry 38 writes its code into the text field beside the list, and the second
        // list then shows the prefix that the typed IDName begins with.
        QCOMPARE(text(f, "NameType1"), "38");
        QCOMPARE(text(f, "NameTypeSub1List"), "King's");
    }

    // The value is read by a second run from the saved file, so it must have gone through the
    // record and not just through the editor's fields.
    void savedEditReadsBack()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("edited.itm");
        QCOMPARE(runCli({"edit", Examples + "/Short Sword.itm", "--set", "MinDamage=7", "--click", "MaxDamage", "-o", out}).status, 0);
        const auto r = runCli({"show", "--json", out});
        QCOMPARE(text(fieldsOf(r.out), "MinDamage"), "7");
    }

    void keptPowersByName()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("piercing.hif");
        const auto r = runCli({"edit", Examples + "/Short Sword.itm", "--check", "Peril=1", "--check", "UndeadAC=1", "--set",
                               "TargetAC=9", "--click", "MinDamage", "-o", out});
        QCOMPARE(r.status, 0);
        const QByteArray saved = contents(out);
        // 28 skips the .hif header and 328 is the place in the record. The number is stored low
        // byte first, so 9 reads as 09 00 00 00.
        QCOMPARE(saved.mid(28 + 328, 4), QByteArray::fromHex("09000000"));
        // Both check boxes share one value: 0x44 is 0x40 and 0x04 together, so losing either box
        // changes it. With no length given, the file must also end after these four bytes.
        QCOMPARE(saved.mid(28 + 368), QByteArray::fromHex("44000000"));
    }

    // A save that fails says so in one line naming the target, writes
    // nothing, and ends with status 1; the window's "Error: " is not repeated.
    void failedSavesWriteNothing_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("target"); // in the scratch folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("byte that does not fit") << QStringList{"--set", "MagicRequired=-1"} << "out.itm"
                                                << "MagicRequired holds -1, which does not fit in one byte (0 to 255).";
        // An empty reason leaves the wording open; the form of the line, the status and the empty
        // folder are still checked.
        QTest::newRow("missing folder") << QStringList{} << "nowhere/out.itm" << QString();
    }
    void failedSavesWriteNothing()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder.itm");
        const QString out = dir.filePath(target);
        const auto r = runCli(QStringList{"edit", Examples + "/Short Sword.itm"} + actions + QStringList{"-o", out});
        QCOMPARE(r.status, 1);
        const QString err = QString::fromUtf8(r.err);
        const QString line = "vandrel-item: " + out + ": ";
        QVERIFY2(err.startsWith(line) && err.count('\n') == 1 && !err.contains("Error:"), qPrintable(err));
        if (!reason.isEmpty())
            QCOMPARE(err, line + reason.arg(out) + "\n");
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(r.out.contains("== ")); // the item itself was read and edited
    }

    // An item is never written over a saved game: one line names it, the
    // status is 2, and the save is as it was.
    void savedGamesAreRefused()
    {
        QTemporaryDir dir;
        // Four signature bytes and filler, not a readable archive: the refusal has to work without
        // opening the save as one.
        const QByteArray save = QByteArray("MPQ\x1A", 4) + QByteArray(318000, 's');
        const QString sv = dir.filePath("single_0.sv");
        QFile f(sv);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(save) == save.size());
        f.close();
        // An archive under an item file's name is refused all the same.
        const QString trap = dir.filePath("trap.itm");
        QVERIFY(QFile::copy(sv, trap));
        for (const QStringList& args :
             {QStringList{"convert", Examples + "/Short Sword.itm", sv},
              QStringList{"edit", Examples + "/Short Sword.itm", "--set", "MinDamage=5", "-o", sv},
              QStringList{"generate", "--game", "diablo", "--source", "dungeon", "--level", "30", "--base", "long sword", "-o", trap}}) {
            // The output name has to stay the last argument of each row, as it is used for the
            // expected message and for the comparison afterwards.
            const QString target = args.last();
            const auto r = runCli(args);
            QCOMPARE(r.status, 2);
            QCOMPARE(QString::fromUtf8(r.err),
                     "vandrel-item: " + target + ": This file is a saved game or a game archive; Vandrel never writes an item over one.\n");
            QCOMPARE(contents(target), save);
        }
    }

    // An unreadable input ends the run before any action or save. Plain output stays empty, while
    // --json still prints an object, with the reason under "error" and no "fields".
    void anUnreadableItemIsNotEdited()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.hif"), out = dir.filePath("out.itm");
        auto r = runCli({"edit", missing, "--set", "Key7=3", "-o", out});
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromUtf8(r.err), "vandrel-item: " + missing + ": no such file\n");
        QCOMPARE(r.out, QByteArray());
        QVERIFY(!QFileInfo::exists(out));

        r = runCli({"edit", "--json", missing});
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["error"].toString(), "no such file");
        QVERIFY(!o.contains("fields"));
    }

    // Mistakes in the actions themselves end with status 2, unlike the saves above that fail with
    // status 1. Each row holds one action and a part of the message that must name the field or
    // option at fault.
    void badActionsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown field") << QStringList{"--set", "Strength=5"} << QByteArray("there is no field named Strength");
        QTest::newRow("set on a list") << QStringList{"--set", "Graphic=5"} << QByteArray("Graphic is not a text field");
        QTest::newRow("pick on a text") << QStringList{"--pick", "Key1=5"} << QByteArray("Key1 is not a list");
        QTest::newRow("index outside") << QStringList{"--pick", "TextColor=3"} << QByteArray("TextColor has no entry 3");
        QTest::newRow("negative index") << QStringList{"--pick", "TextColor=-1"} << QByteArray("TextColor has no entry -1");
        QTest::newRow("check value") << QStringList{"--check", "Indest=2"} << QByteArray("--check takes 0 or 1");
        QTest::newRow("check on a text") << QStringList{"--check", "Key1=1"} << QByteArray("Key1 is not a check box");
        QTest::newRow("missing value") << QStringList{"--set", "Key1"} << QByteArray("--set takes Field=value");
    }
    // The action comes before a valid -o, so the missing file shows that the mistake stopped the
    // save.
    void badActionsWriteNothing()
    {
        QFETCH(QStringList, action);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        const QString out = dir.filePath("never.itm");
        const auto r = runCli(QStringList{"edit", Examples + "/Short Sword.itm"} + action + QStringList{"-o", out});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(says), r.err.constData());
        QVERIFY(!QFileInfo::exists(out));
    }
};

// Starts without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestEdit)
#include "tst_edit.moc"
