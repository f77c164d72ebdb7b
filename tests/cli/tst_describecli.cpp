/*
 * Runs the describe, show and edit commands of vandrel-item as separate processes and compares
 * their exit status, text and JSON. Input comes from the example files or from items that the edit
 * command builds in a temporary folder. JSON output is split into one object a line before it is
 * checked. The description from describe serves as the reference for the one that show nests in
 * its own output.
 */
#include "cli/CliRunner.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using vandrel::test::jsonLines;
using vandrel::test::runCli;

namespace {

const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples/");
const QString Sword = Examples + "King's Long Sword of the Fox.hif";
const QString Short = Examples + "Short Sword.itm";

// A value that is no array gives an empty list, and an element that is no string gives an empty
// string, so unexpected JSON leads to a failed comparison and not to a crash.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

} // namespace

class TestDescribeCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // An item made by the editor itself from an example.
    QString made(const QString& name, const QStringList& actions)
    {
        // The file lives in the test object's temporary folder, so it lasts for the whole run and
        // a repeated name would refer to the same file.
        const QString path = m_dir.filePath(name);
        const auto r = runCli(QStringList{"edit", Short} + actions + QStringList{"-o", path});
        // The QtTest check macros return without a value and cannot be used in a function that
        // returns a QString, so a failed edit aborts the whole run.
        if (r.status != 0)
            qFatal("edit failed: %s", r.err.constData());
        return path;
    }

private slots:
    void describesEachFileAsItsGame()
    {
        const auto r = runCli({"describe", "--json", Sword, Short});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 2);
        const QJsonObject& sword = objects[0];
        // QJsonObject returns its keys in sorted order, whatever order the program printed them
        // in. Comparing the full list also catches added keys.
        QCOMPARE(QStringList(sword.keys()), QStringList({"colour", "dropped", "file", "game", "lines", "name", "unique"}));
        QCOMPARE(sword["file"].toString(), Sword);
        QCOMPARE(sword["game"].toString(), QStringLiteral("hellfire"));
        QCOMPARE(sword["colour"].toString(), QStringLiteral("blue"));
        QCOMPARE(sword["name"].toString(), QStringLiteral("King's Long Sword of the Fox"));
        QCOMPARE(strings(sword["lines"]), QStringList({"damage: 2-10  Dur: 40/40", "to hit: +30%, +160% damage",
                                                       "Hit Points : +12", "Required: 30 Str 30 Dex"}));
        QVERIFY(sword["dropped"].toArray().isEmpty());
        // The key has to be present with a null value; for an absent key isNull() would be false.
        QVERIFY(sword["unique"].isNull());
        QCOMPARE(objects[1]["game"].toString(), QStringLiteral("diablo"));
        QCOMPARE(objects[1]["colour"].toString(), QStringLiteral("white"));
    }

    void gameSwitchAndText()
    {
        // A fixed damage, a unique's side box and a fifth line the game drops.
        const QString unique = made("unique.itm", {"--pick", "TextColor=2", "--check", "Identified=1", "--set", "IDName=Cleaver",
                                                   "--set", "ShowStatsUnique=0", "--set", "MinDamage=6", "--set", "MaxDamage=6",
                                                   "--set", "MagicType=23", "--set", "MaxCharges=5", "--set", "Prefix=15"});
        // value(0) gives an empty object when nothing was printed, so the comparisons below fail
        // instead of reading past the end of the list.
        const auto hellfire = jsonLines(runCli({"describe", "--json", "--game", "hellfire", unique}).out).value(0);
        const auto diablo = jsonLines(runCli({"describe", "--json", "--game", "diablo", unique}).out).value(0);
        QCOMPARE(hellfire["game"].toString(), QStringLiteral("hellfire"));
        // With equal minimum and maximum, Hellfire shows the number once, where Diablo shows the
        // range 6-6.
        QVERIFY(strings(hellfire["lines"]).value(0).startsWith("damage: 6  "));
        QVERIFY(strings(diablo["lines"]).value(0).startsWith("damage: 6-6  "));
        // With the damage line these make four lines shown. The fifth, the requirements, must
        // therefore turn up in "dropped".
        QCOMPARE(strings(diablo["lines"]).mid(1), QStringList({"Charges: 0/5", "Extra charges", "unique item"}));
        QCOMPARE(strings(diablo["dropped"]).size(), 1);
        // The title of the side box follows the unique chosen by ShowStatsUnique and not the
        // item's own name, which was set to Cleaver.
        QCOMPARE(diablo["unique"].toObject()["title"].toString(), QStringLiteral("The Butcher's Cleaver"));
        QCOMPARE(strings(diablo["unique"].toObject()["lines"]).size(), 3);

        // Without --game the file's own game decides, which is Diablo for this one.
        const auto text = runCli({"describe", unique});
        QCOMPARE(text.status, 0);
        const QStringList lines = QString::fromUtf8(text.out).split('\n');
        QCOMPARE(lines.value(0), "== " + unique + " (Diablo, gold)");
        QCOMPARE(lines.value(1), QStringLiteral("Cleaver"));
        QCOMPARE(lines.value(2), QStringLiteral("  damage: 6-6  Dur: 24/24"));
        QVERIFY(lines.value(6).startsWith("  [not shown by the game] Required:"));
        QCOMPARE(lines.value(7), QStringLiteral("unique side box: The Butcher's Cleaver"));
    }

    void showAndEditCarryTheSameDescription()
    {
        const auto described = jsonLines(runCli({"describe", "--json", Sword}).out).value(0);
        QJsonObject expected = described;
        // The nested description has no file name of its own; apart from that the two objects must
        // be equal in full.
        expected.remove("file");
        const auto shown = jsonLines(runCli({"show", "--json", Sword}).out).value(0);
        QCOMPARE(shown["description"].toObject(), expected);
        const auto edited = jsonLines(runCli({"edit", "--json", Sword, "--set", "PlusDamage=20"}).out).value(0);
        // The example has +160% damage, so +20% shows that the description is made after the edit
        // has been applied.
        QCOMPARE(strings(edited["description"].toObject()["lines"]).value(1), QStringLiteral("to hit: +30%, +20% damage"));
    }

    void failuresAndWrongCommandLines()
    {
        const QString missing = m_dir.filePath("missing.itm");
        // The missing file comes first on purpose: it must set the status to 1 without keeping the
        // second file from being described.
        const auto r = runCli({"describe", "--json", missing, Short});
        const auto s = runCli({"show", "--json", missing});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, s.err);
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 2);
        // For a file that cannot be read, describe prints the same error object as show, in the
        // place where the description would be.
        QCOMPARE(objects[0], jsonLines(s.out).value(0));
        QCOMPARE(objects[1]["name"].toString(), QStringLiteral("Short Sword"));

        // Status 2 stands for a wrong command line, as opposed to 1 for a file that failed. The
        // cases are an unknown game, a missing game name, no file at all, and --game given to
        // show, which does not accept it.
        QCOMPARE(runCli({"describe", "--game", "doom", Short}).status, 2);
        QCOMPARE(runCli({"describe", "--game"}).status, 2);
        QCOMPARE(runCli({"describe"}).status, 2);
        QCOMPARE(runCli({"show", "--game", "diablo", Short}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestDescribeCli)
#include "tst_describecli.moc"
