/*
 * Runs the item program's show command and checks what it gives back: the exit status, standard
 * output and standard error. The tests call runCli, except the one for a file name that is not
 * UTF-8, which starts the program through bash. Input is either the example files or small records
 * made with RecordBuilder and written to a temporary folder that goes away with the test. With
 * --json, output is parsed by jsonLines into one object per file, in argument order, and the plain
 * text form is checked against those objects. Status 0 means that everything was shown, 1 that a
 * file could not be used, and 2 that the command line was wrong.
 */
#include "cli/CliRunner.h"
#include "support/RecordBuilder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using vandrel::test::jsonLines;
using vandrel::test::RecordBuilder;
using vandrel::test::runCli;

namespace {

// VANDREL_SOURCE_DIR has to expand to a string literal, because it is joined to "/examples" at
// compile time.
const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples");

// Every field of the main window that holds a part of the item.
const QStringList TextFields = {
    "IDName", "IDGold", "UIDName", "UnIDGold", "ItemClass", "MagicType", "ShowStatsUnique", "CurrentCharges", "MaxCharges",
    "SpellBonus", "Prefix", "Suffix", "NameType1", "NameType2", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8",
    "Key9", "Key10", "Key11", "Key12", "Key13", "Key14", "Key15", "Key16", "Key17", "Key18", "Key19", "Key20", "StrenghtBonus",
    "MagicBonus", "DexterityBonus", "VitalityBonus", "ResistFire", "ResistLightning", "ResistMagic", "StrenghtRequired",
    "MagicRequired", "DexterityRequired", "VitalityRequired", "HitPointBonus", "ManaBonus", "LightRad", "MinDamage", "MaxDamage",
    "ExtraDamage", "PlusDamage", "MinFireDamage", "MaxFireDamage", "MinLightningDamage", "MaxLightningDamage", "ArmorClass",
    "ArmorClassBonus", "TargetAC", "CurrentDur", "MaxDur", "RecDamage", "ChanceToHit"};
// These fields carry an index and a count in JSON. No name may stand in two of the three lists, or
// the sum that everyExamplePrintsEveryField compares with the number of printed fields would be
// too high.
const QStringList ListFields = {"Graphic", "ItemTypeList", "ItemPlacement", "ItemCodeList", "TextColor", "ItemClassList",
                                "MagicTypeList", "ShowStUnList", "SpellName", "PrefixList", "SuffixList", "NameType1List",
                                "NameTypeSub1List", "NameType2List", "NameTypeSub2List"};
// Fields that carry only a value, printed in the text form as 0 or 1. The spelling of a name, odd
// or not, has to match the program's output, since it is used as the JSON key.
const QStringList CheckFields = {
    "Doppel", "Identified", "Usable", "Indest", "Infra", "RndLifest", "RndSpeedArr", "Burning", "ExtraFireDam", "ExtraLightDam",
    "LoseHitPoints", "NotUsed1", "NotUsed2", "MArrows", "NotUsed4", "Bear", "NotUsed5", "Bat", "Vampire", "Leech", "Blood",
    "Readyness", "Swiftness", "Speed", "Haste", "Balance", "Stability", "Harmony", "FastBlock", "Thunder", "Thorns",
    "Curruption", "Thieves", "NotUsed6", "Demons", "AllResist", "Devastation", "Decay", "Peril", "Jesters", "DemonAC", "UndeadAC"};

// Returns the path it was given, so a call can stand where the file's name is wanted. A failure
// ends the whole run through qFatal: QVERIFY returns without a value and so cannot be used in a
// function that returns a string.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return path;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data is not a test but
// fills the rows for the slot of the same name, which then runs once per row.
class TestShow : public QObject {
    Q_OBJECT

private slots:
    void everyExamplePrintsEveryField()
    {
        // entryList gives bare names, so the folder is put in front of each below. Adding an
        // example means raising the 4 here and the one for the objects.
        const QStringList files = QDir(Examples).entryList(QDir::Files);
        QCOMPARE(files.size(), 4);
        QStringList paths;
        for (const QString& f : files)
            paths << Examples + '/' + f;
        const auto r = runCli(QStringList{"show", "--json"} + paths);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 4);
        for (const QJsonObject& o : objects) {
            const QJsonObject fields = o["fields"].toObject();
            // A missing field gives an undefined value, which toObject turns into an empty object.
            // The check then fails with the field's name as its message.
            for (const QString& name : TextFields)
                QVERIFY2(fields[name].toObject().contains("text") && fields[name].toObject().contains("locked")
                             && fields[name].toObject().contains("colour"),
                         qPrintable(name));
            for (const QString& name : ListFields)
                QVERIFY2(fields[name].toObject().contains("index") && fields[name].toObject().contains("count"), qPrintable(name));
            for (const QString& name : CheckFields)
                QVERIFY2(fields[name].toObject().contains("value"), qPrintable(name));
            // The loops above find fields that are missing; this finds ones that are not listed.
            // The lists hold 63, 15 and 42 names, so an object must have exactly 120 fields.
            QCOMPARE(fields.size(), TextFields.size() + ListFields.size() + CheckFields.size());
            QVERIFY(o["state"].toObject()["Reload"].toBool());
            QCOMPARE(o["messages"].toArray().size(), 0);
            QCOMPARE(o["caption"].toString(), "Vandrel - [" + o["file"].toString() + "]");
        }
    }

    void theMagicSwordShowsItsAffixes()
    {
        const auto r = runCli({"show", "--json", Examples + "/King's Long Sword of the Fox.hif"});
        QCOMPARE(r.status, 0);
        const QJsonObject f = jsonLines(r.out).first()["fields"].toObject();
        QCOMPARE(f["IDName"].toObject()["text"].toString(), "King's Long Sword of the Fox");
        QCOMPARE(f["NameType1"].toObject()["text"].toString(), "38");
        QCOMPARE(f["NameTypeSub1List"].toObject()["text"].toString(), "King's");
        QCOMPARE(f["NameTypeSub2List"].toObject()["text"].toString(), "the fox");
        QCOMPARE(f["ItemClass"].toObject()["text"].toString(), "125");
        QCOMPARE(f["HitPointBonus"].toObject()["text"].toString(), "12");
    }

    // The text form says what the JSON form says, in UTF-8: the file and the
    // caption, then "Name: text", "Name: [index] entry" or "Name: 0|1" for
    // every field, one a line.  Letters past ASCII included, in the file's
    // name as in the item's.
    void textLinesMatchTheJsonFields()
    {
        QTemporaryDir dir;
        // The literal is split before the "e" because a hex escape takes in every hex digit that
        // follows: \xe9e would be read as one number too big for a char.
        const QByteArray name = "\xc9p\xe9" "e \x80 of the Fox"; // "Épée € of the Fox" in Windows-1252
        // The %2 and %1 in the name are there to be printed unchanged. A message built by chained
        // QString::arg calls would replace them if the name went in before the last call.
        const QString accented = writeFile(dir.filePath(QString::fromUtf8("\xc3\xa9t\xc3\xa9 %2 %1.itm")),
                                           RecordBuilder().text(61, name).text(125, name).int32(328, -7).itm());
        const QStringList files = {accented, Examples + "/King's Long Sword of the Fox.hif", Examples + "/Jade Ring of Vim.mif"};
        const auto text = runCli(QStringList{"show"} + files);
        const auto json = runCli(QStringList{"show", "--json"} + files);
        QCOMPARE(text.status, 0);
        QCOMPARE(json.status, 0);
        const auto objects = jsonLines(json.out);
        QCOMPARE(objects.size(), files.size());
        // Comparing the two forms with each other would miss a wrong decoding common to both, so
        // one text is checked against a known result: byte 80 in Windows-1252 is the euro sign,
        // which is e2 82 ac in UTF-8.
        QCOMPARE(objects[0]["fields"].toObject()["IDName"].toObject()["text"].toString(),
                 QString::fromUtf8("\xc3\x89p\xc3\xa9" "e \xe2\x82\xac of the Fox"));

        // Counts bytes, not letters, in the text output. The headers are therefore turned into
        // UTF-8 before their size is added.
        qsizetype at = 0;
        for (const QJsonObject& o : objects) {
            const QByteArray header = "== " + o["file"].toString().toUtf8() + "\nCaption: " + o["caption"].toString().toUtf8() + "\n";
            QVERIFY2(text.out.mid(at).startsWith(header), header.constData());
            at += header.size();
            QStringList wanted;
            const QJsonObject fields = o["fields"].toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const QJsonObject f = it.value().toObject();
                // The kind of a field is told by its keys. List fields have a text as well, so
                // "locked" marks a text field, and "index" is asked for next.
                if (f.contains("locked"))
                    wanted << it.key() + ": " + f["text"].toString();
                else if (f.contains("index"))
                    wanted << it.key() + ": [" + QString::number(f["index"].toInt()) + "] " + f["text"].toString();
                else
                    wanted << it.key() + ": " + QString::number(f["value"].toInt());
            }
            // The next header ends this file's part. Adding 1 keeps the line break before it in
            // this part, so that the following header starts exactly at the new offset. The last
            // file runs to the end of the output.
            const qsizetype next = text.out.indexOf("\n== ", at);
            const qsizetype end = next < 0 ? text.out.size() : next + 1;
            QStringList lines = QString::fromUtf8(text.out.mid(at, end - at)).split('\n');
            QCOMPARE(lines.takeLast(), QString()); // the last line ends too
            // QJsonObject walks its keys in sorted order, which need not be the order of the text
            // lines. Sorting both sides leaves the order unchecked, but a missing, extra or
            // doubled line still fails.
            lines.sort();
            wanted.sort();
            QCOMPARE(lines, wanted);
            at = end;
        }
        // Nothing may follow the last file's fields.
        QCOMPARE(at, text.out.size());
    }

    // The armour piercing amount and the Hellfire effect bits, by name.
    void theKeptPowersShow()
    {
        QTemporaryDir dir;
        // 0x11 has two bits set, 0x01 and 0x10, which matches the two effects expected to be 1
        // below. The number at 328 comes back as TargetAC.
        const QString hif = writeFile(dir.filePath("a.hif"), RecordBuilder().int32(328, -3).byte(368, 0x11).hif());
        const QString itm = writeFile(dir.filePath("b.itm"), RecordBuilder().int32(328, 12).itm());
        const auto r = runCli({"show", "--json", hif, itm});
        QCOMPARE(r.status, 0);
        const auto objects = jsonLines(r.out);
        const QJsonObject a = objects[0]["fields"].toObject(), b = objects[1]["fields"].toObject();
        QCOMPARE(a["TargetAC"].toObject()["text"].toString(), "-3");
        QCOMPARE(b["TargetAC"].toObject()["text"].toString(), "12");
        const QHash<QString, int> bits{{"Devastation", 1}, {"Decay", 0}, {"Peril", 0}, {"Jesters", 0},
                                       {"Doppel", 1},      {"DemonAC", 0}, {"UndeadAC", 0}};
        for (auto it = bits.cbegin(); it != bits.cend(); ++it) {
            // The value has to be a JSON number: toInt gives 0 for true, so Devastation and Doppel
            // would fail if it were printed as a boolean.
            QCOMPARE(a[it.key()].toObject()["value"].toInt(), it.value());
            QCOMPARE(b[it.key()].toObject()["value"].toInt(), 0); // as a fresh read shows the Diablo file
        }
    }

    // A file that cannot be read shows no fields: one line on standard error
    // names it and says why, and with --json its object says so in place of
    // fields.  The rest of the batch is shown; the status is 1.
    void failuresAreReportedAndCounted_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("text") << false;
        QTest::newRow("json") << true;
    }
    void failuresAreReportedAndCounted()
    {
        QFETCH(bool, json);
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.itm");
        const QString shortFile = writeFile(dir.filePath("short.itm"), QByteArray(40, 'x'));
        const QString good = Examples + "/Short Sword.itm";
        // The good file comes last, so its output shows that the two failures before it did not
        // stop the batch.
        const auto r = runCli(QStringList{"show"} + (json ? QStringList{"--json"} : QStringList{}) + QStringList{missing, shortFile, good});
        QCOMPARE(r.status, 1);
        const QString shortReason = "The file is too short for an ITM item file: it has 40 bytes, the format needs 400.";
        // The whole of standard error is compared, so the lines must come in argument order with
        // nothing between or after them.
        QCOMPARE(QString::fromUtf8(r.err), "vandrel-item: " + missing + ": no such file\n" + "vandrel-item: " + shortFile
                                               + ": " + shortReason + "\n");
        if (!json) {
            QCOMPARE(r.out.count("== "), 1);
            QVERIFY(r.out.startsWith("== " + good.toUtf8() + "\n"));
            return;
        }
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 3);
        // keys() is sorted, so this holds whatever order the program prints them in. It also rules
        // out a caption for a file that was not read.
        QCOMPARE(objects[0].keys(), (QStringList{"error", "file", "messages"}));
        QCOMPARE(objects[0]["file"].toString(), missing);
        QCOMPARE(objects[0]["error"].toString(), "no such file");
        QCOMPARE(objects[0]["messages"].toArray().first().toObject()["title"].toString(), "Error");
        QCOMPARE(objects[1]["error"].toString(), shortReason);
        QVERIFY(!objects[1].contains("fields") && !objects[1].contains("state"));
        QCOMPARE(objects[2]["messages"].toArray().size(), 0);
        QVERIFY(objects[2].contains("fields"));
    }

    // Linux file names are bytes: a name that is not UTF-8 (here Latin-1) is
    // read by its bytes and printed with them.
    void aNameThatIsNotUtf8IsReadByItsBytes()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("sword.itm"), RecordBuilder().int32(204, 23).itm());
        QProcess shell;
        // Working inside the folder lets *.itm match the one renamed file and keeps the path out
        // of the printed name. In the command below, $0 is the program's path, octal 351 is the
        // byte e9, and exec makes the exit code the program's own.
        shell.setWorkingDirectory(dir.path());
        // The shell makes and passes the name: Qt would not let it through.
        shell.start("bash", {"-c", "mv sword.itm \"$(printf '\\351p\\351e.itm')\" && exec \"$0\" show *.itm",
                             VANDREL_BINARY_DIR "/bin/vandrel-item"});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.readAllStandardError(), QByteArray());
        QCOMPARE(shell.exitCode(), 0);
        // Kept as bytes throughout: decoding e9 as UTF-8 would replace it and hide what was really
        // printed.
        const QByteArray out = shell.readAllStandardOutput();
        const QByteArray name = "\xe9p\xe9" "e.itm";
        QVERIFY2(out.startsWith("== " + name + "\nCaption: Vandrel - [" + name + "]\n"), out.left(60).constData());
        // 23 is the number written at 204 above, so the file's contents were read and not just its
        // name echoed.
        QVERIFY(out.contains("\nMinDamage: 23\n"));
    }

    // Without its own data file the program does nothing, and says which file
    // it missed or could not use.
    void withoutItsDataFileTheProgramEnds_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        // A null array means that no file is written at all, which the test body tells by isNull.
        // An empty but non-null array would make an empty file instead.
        QTest::newRow("missing") << QByteArray() << "no such file";
        QTest::newRow("not Vandrel's") << QByteArray("[SpellList]\r\n0 - none\r\n")
                                       << "not a Vandrel reference data file (its [End] section is missing or altered)";
    }
    void withoutItsDataFileTheProgramEnds()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (!data.isNull())
            writeFile(dir.filePath("Vandrel.Txt"), data);
        // The example is a readable item, so the failure can only come from the data file looked
        // for in the folder given by --dir.
        const auto r = runCli({"show", "--dir", dir.path(), Examples + "/Short Sword.itm"});
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromUtf8(r.err), "vandrel-item: " + dir.filePath("Vandrel.Txt") + ": " + reason + "\n");
        QCOMPARE(r.out, QByteArray());
    }

    void wrongCommandLinesAreUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("show without files") << QStringList{"show"};
        QTest::newRow("unknown option") << QStringList{"show", "--colour", "a.itm"};
        // Here the option is the last word, with no folder after it.
        QTest::newRow("dir without folder") << QStringList{"show", "--dir"};
    }
    void wrongCommandLinesAreUsageErrors()
    {
        QFETCH(QStringList, args);
        const auto r = runCli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("usage: vandrel-item"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestShow)
#include "tst_show.moc"
