// vandrel-item library and grail: every item of the saves in a folder and of
// the vault, with where it is; a broken save named once among them; the
// grail over a vault holding two uniques.

#include "cli/CliRunner.h"
#include "support/PackedHero.h"
#include "support/RecordBuilder.h"
#include "support/SaveArchive.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::test;

namespace {

// An identified unique of Diablo's table, as an item file.
QByteArray uniqueItemFile(int uid, const char* name, int baseIndex)
{
    // The name goes in at offset 61 and again at 125, the unique's number at 308 and the base
    // item's index at 360. The grail below prints "The Butcher's Cleaver" for a record named just
    // "Cleaver", so what it prints is not taken from this text.
    const QByteArray record = RecordBuilder(368)
                                  .int32(4, 1)
                                  .int32(56, 1)
                                  .byte(60, 2)
                                  .text(61, name)
                                  .text(125, name)
                                  .int32(308, uid)
                                  .bytes(332, {0xFF, 0xFF})
                                  .int32(360, baseIndex)
                                  .record(368);
    // The header is 28 characters and four zero bytes, 32 in all, and with the 368-byte record the
    // file has 400 bytes.
    return QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record;
}

// Output ends in a newline, so split leaves an empty last piece. Removing the empty strings makes
// size() count real lines and last() give the last printed one.
QStringList lines(const QByteArray& out)
{
    QStringList list = QString::fromUtf8(out).split('\n');
    list.removeAll(QString());
    return list;
}

} // namespace

// The slots share one folder of saves and one vault, made once in initTestCase. The tests only
// read these, as the expected counts and the numbers vault:1 and vault:2 depend on their content.
class TestLibraryCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_saves, m_vault;

    // Puts the shared folder and vault between the command and its own arguments, so a test passes
    // just its search words and flags.
    CliResult library(const QString& command, const QStringList& args)
    {
        return runCli(QStringList{command, "--folder", m_saves, "--vault", m_vault} + args);
    }

private slots:
    // Qt Test runs this once before the other slots, and a failure here skips them. The
    // environment is set before the first run of the program, so that no run looks into the real
    // home folder.
    void initTestCase()
    {
        // None of the user's own folders, settings or vault.
        qputenv("HOME", QFile::encodeName(m_dir.filePath("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
        m_saves = m_dir.filePath("saves");
        m_vault = m_dir.filePath("vault.sqlite");
        QVERIFY(QDir().mkpath(m_saves));
        QVERIFY(SinglePlayerSave().writeTo(m_saves + "/single_0.sv"));
        // A thousand letters are no archive. This is the broken save, and because of it the
        // library and grail runs over this folder end with status 1.
        QVERIFY(SinglePlayerSave::writeBytes(m_saves + "/single_1.sv", QByteArray(1000, 'x')));
        QVERIFY(scene::Stash().writeTo(m_saves + "/stash.sv"));
        QVERIFY(writeSave(m_saves + "/multi_0.sv", {{"hero", PackedHeroBuilder("Cain").belt(0, packedItem(1000, 0x114, 120, 2, 27, 40)).bytes(),
                                                     vandrel::saves::MultiPlayerPassword}}));
        // The order matters: the cleaver goes in first and becomes vault:1, the crown vault:2.
        // Both files lie beside the saves folder, not in it, and twinsSaidWhere uses cleaver.itm
        // again. std::pair decays the two names to const char*, so the list has one element type
        // although their lengths differ.
        for (const auto& [name, bytes] : {std::pair{"cleaver.itm", uniqueItemFile(0, "Cleaver", 6)},
                                          std::pair{"crown.itm", uniqueItemFile(1, "Undead Crown", 52)}}) {
            QVERIFY(SinglePlayerSave::writeBytes(m_dir.filePath(name), bytes));
            QCOMPARE(runCli({"vault", "add", "--vault", m_vault, m_dir.filePath(name)}).status, 0);
        }
    }

    // Each hero, the stash and the vault, where each item is; the broken
    // save said once, the rest listed, and the status says not all was read.
    void listsEveryItem()
    {
        const CliResult r = library("library", {});
        QCOMPARE(r.status, 1);
        // The reason is cut out of the actual output and put back into the expected text. What is
        // checked is that there is exactly one line, with the prefix and the full path; the
        // wording of the reason is free.
        QCOMPARE(QString::fromUtf8(r.err), "vandrel-item: " + m_saves + "/single_1.sv: " + lines(r.err).value(0).section(": ", 2) + "\n");
        const QStringList out = lines(r.out);
        // One item on Cain's belt, six of Aldric's, eight in the stash and two in the vault make
        // 17 lines.
        QCOMPARE(out.size(), 1 + 6 + 8 + 2);
        QCOMPARE(out.first(), QStringLiteral("multi_0.sv:belt/0  Long Sword  (diablo, magic)  Cain"));
        QVERIFY(out.contains("single_0.sv:inventory/2  Short Bow  (diablo, normal)  Aldric"));
        QVERIFY(out.filter(QRegularExpression("^stash\\.sv:stash/\\d+  ")).size() == 8);
        QCOMPARE(out.last(), QStringLiteral("vault:2  Undead Crown  (diablo, unique)"));

        // The same language as the vault's; a second run reads nothing again
        // and finds the same.
        const CliResult bows = library("library", {"--json", "base:bow"});
        const auto objects = jsonLines(bows.out);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0]["where"].toString(), QStringLiteral("single_0.sv:inventory/2"));
        // isNull() is false for a key that is not there, so the item of a save must carry "id"
        // with the value null.
        QVERIFY(objects[0]["id"].isNull());
        QCOMPARE(objects[0]["from"].toObject()["hero"].toString(), QStringLiteral("Aldric"));
        // Only the part before the first colon is compared; the place inside the stash is left
        // open.
        QCOMPARE(objects[1]["where"].toString().section(':', 0, 0), QStringLiteral("stash.sv"));
        QCOMPARE(objects[1]["base"].toString(), QStringLiteral("Long War Bow"));
        QCOMPARE(library("library", {}).out, r.out);
    }

    void grail()
    {
        const CliResult r = library("grail", {});
        QCOMPARE(r.status, 1); // the broken save, again
        const QStringList out = lines(r.out);
        QCOMPARE(out[0], QStringLiteral("found    The Butcher's Cleaver (Cleaver)  vault:1"));
        QCOMPARE(out[1], QStringLiteral("found    The Undead Crown (The Undead Crown)  vault:2"));
        QVERIFY(out[2].startsWith("missing  "));
        // The last line is the count, so the uniques are one fewer than the lines.
        QCOMPARE(out.last(), QStringLiteral("2 of %1 found").arg(out.size() - 1));

        const auto objects = jsonLines(library("grail", {"--json"}).out);
        QCOMPARE(objects.size(), out.size() - 1);
        // A copy that can be changed: last_seen depends on the time of the run, so it is checked
        // as a date and taken out before the whole object is compared.
        QJsonObject crown = objects[1];
        QVERIFY(QDateTime::fromString(crown.take("last_seen").toString(), Qt::ISODate).isValid());
        QCOMPARE(crown, (QJsonObject{{"name", "The Undead Crown"}, {"base", "The Undead Crown"}, {"found", true}, {"where", QJsonArray{"vault:2"}},
                                     {"last_where", "vault:2"}}));
        QCOMPARE(objects[2]["found"].toBool(), false);
        // Hellfire's are another list: none of these count there.
        QVERIFY(lines(library("grail", {"--game", "hellfire"}).out).last().startsWith("0 of "));
        // Names of games are words, in any case, as in a search.
        QCOMPARE(library("grail", {"--game", "Diablo"}).out, r.out);

        // Only the found, or only the missing; the count is of all.
        const QStringList found = lines(library("grail", {"--found"}).out);
        QCOMPARE(found, (QStringList{out[0], out[1], out.last()}));
        const QStringList missing = lines(library("grail", {"--missing"}).out);
        // The two found lines go and the count stays. With 50 uniques there would be 51 lines in
        // full and 49 here.
        QCOMPARE(missing.size(), out.size() - 2);
        QVERIFY(missing.filter(QRegularExpression("^found")).isEmpty());
        QCOMPARE(library("grail", {"--found", "--missing"}).status, 2);
    }

    // dupe and copy say where each item's twins are.
    void twinsSaidWhere()
    {
        // A vault of its own, so that numbering starts at vault:1 and the shared vault keeps its
        // two items.
        const QString twins = m_dir.filePath("twins.sqlite");
        for (int i = 0; i < 2; ++i)
            QCOMPARE(runCli({"vault", "add", "--vault", twins, m_dir.filePath("cleaver.itm")}).status, 0);
        // The bar is an argument of the search here, as no shell reads it. The status is not
        // compared, since the broken save is still in the folder.
        const CliResult r = runCli({"library", "--folder", m_saves, "--vault", twins, "copy", "|", "dupe", "unique"});
        QCOMPARE(lines(r.out), (QStringList{"vault:1  Cleaver  (diablo, unique)  twins: vault:2", "vault:2  Cleaver  (diablo, unique)  twins: vault:1"}));
        const auto objects = jsonLines(runCli({"library", "--folder", m_saves, "--vault", twins, "--json", "copy", "unique"}).out);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0]["twins"].toArray(), QJsonArray{"vault:2"});
    }

    // Status 1 goes with a folder that cannot be read, status 2 with a command line that is wrong.
    void mistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("a folder not there") << QStringList{"library", "--folder", "%D/none"} << 1 << "%D/none: no such folder";
        QTest::newRow("a wrong search") << QStringList{"library", "colour:blue"} << 2 << "colour";
        QTest::newRow("another game") << QStringList{"grail", "--game", "hellfire2"} << 2 << "--game is diablo or hellfire";
        QTest::newRow("grail takes no search") << QStringList{"grail", "sword"} << 2 << "grail takes no sword";
    }
    void mistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        // The rows are built without the folder's name; %D becomes the scratch folder here, in the
        // arguments and below in the expected text.
        args.replaceInStrings("%D", m_dir.path());
        const CliResult r = runCli(args << "--vault" << m_dir.filePath("other.sqlite"));
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(says.replace("%D", m_dir.path()).toUtf8()), r.err.constData());
    }
};

// A main without a GUI application. The moc output is included below because the class with
// Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestLibraryCommands)
#include "tst_librarycli.moc"
