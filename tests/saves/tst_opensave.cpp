// Saves written as archives, opened through the archive reader.

#include "saves/SavedGame.h"
#include "support/SaveArchive.h"
#include "support/SaveBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::saves;
using namespace vandrel::test;

namespace {

// Writes small saves into a temporary folder, opens them with openSave and checks either the
// contents listed or the reason given. The result holds one or the other, and failureOf turns it
// into text that is empty on success. The tests that expect contents print that text when opening
// fails, while the refusal test searches it, so a save opened by mistake fails there too: an empty
// text contains none of the expected words.
QString failureOf(const std::variant<SaveContents, QString>& r)
{
    return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QString();
}

} // namespace

class TestOpenSave : public QObject {
    Q_OBJECT

private slots:
    void listsWhatTheArchiveHolds()
    {
        QTemporaryDir dir;
        // The tag decides what the hellfire check below sees; the item records are 372 bytes to go
        // with it, against 368 in the stash test.
        GameFileBuilder game("HELF");
        const QByteArray amulet = itemRecord(372, "Amulet", "Amulet of Zeal", 'a');
        const QByteArray belt = itemRecord(372, "Potion of Healing", "", 'p');
        game.hero("Halia").gold(99).body(3, amulet).belt(0, belt);
        const QString path = dir.filePath("single_2.hsv");
        // The hero file is all zeros, so the name and gold checked below can only come from the
        // game file.
        QVERIFY(writeSave(path, {{"hero", QByteArray(1266, '\0')}, {"game", game.bytes()}}));

        const auto result = openSave(path);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        const SaveContents& c = std::get<SaveContents>(result);
        QVERIFY(c.hellfire);
        QCOMPARE(c.hero, QStringLiteral("Halia"));
        QCOMPARE(c.gold, 99);
        QCOMPARE(c.items.size(), size_t(2));
        QCOMPARE(findSlot(c, QStringLiteral("body/amulet"))->record, amulet);
        QCOMPARE(findSlot(c, QStringLiteral("belt/0"))->record, belt);
        // An empty slot gives a null pointer, not an item with an empty record.
        QCOMPARE(findSlot(c, QStringLiteral("belt/1")), nullptr);
    }

    void stashArchive()
    {
        QTemporaryDir dir;
        const QByteArray axe = itemRecord(368, "Axe");
        const QString path = dir.filePath("stash.sv");
        // Neither a hero nor a game file is present: the stash items alone make an archive that
        // opens.
        QVERIFY(writeSave(path, {{"spstashitems", stashFile(0, {axe}, 1)}}));
        const auto result = openSave(path);
        QVERIFY2(std::holds_alternative<SaveContents>(result), qPrintable(failureOf(result)));
        QCOMPARE(findSlot(std::get<SaveContents>(result), QStringLiteral("stash/0"))->record, axe);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        // Three values are keywords that pick how the file is made: "archive", "sectors" and
        // "folder". Other contents are written as they stand, and a name starting with "missing"
        // creates nothing.
        QTest::addColumn<QByteArray>("contents"); // the file itself, unless an archive is made
        QTest::addColumn<QString>("says");
        QTest::newRow("no such file") << "missing.sv" << QByteArray() << "no such file";
        QTest::newRow("not an archive") << "single_0.sv" << QByteArray(2000, 'z') << "not a saved game";
        // Differs from the missing file: here a file of zero bytes does exist on disk.
        QTest::newRow("empty file") << "single_0.sv" << QByteArray("") << "not a saved game";
        QTest::newRow("hero of no known password") << "multi_0.sv" << QByteArray("archive") << "the hero file does not decode";
        QTest::newRow("folder") << "folder.sv" << QByteArray("folder") << "folder";
        // The archive reader, not the codec, finds this one.
        QTest::newRow("sector table damaged") << "single_0.sv" << QByteArray("sectors") << "single_0.sv\": the archive is damaged";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (contents == "archive")
            QVERIFY(writeSave(path, {{"hero", QByteArray(1266, '\0'), "not a password"}}));
        else if (contents == "sectors") {
            // The game file first, so that its table of sectors starts right
            // after the archive's 32-byte header.
            QVERIFY(writeSave(path, {{"game", GameFileBuilder("RETL").bytes()}, {"hero", QByteArray(1266, '\0')}}));
            // Opened for reading and writing because write-only would cut the archive to nothing.
            // Only the first four bytes of the sector table change, and the file closes at the end
            // of this block, before openSave reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(32));
            f.write(QByteArray(4, '\xff'));
        } else if (contents == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (!name.startsWith(QLatin1String("missing"))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        const QString why = failureOf(openSave(path));
        // Compares a fragment, so the wording around it and the temporary path stay free.
        QVERIFY2(why.contains(says), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestOpenSave)
#include "tst_opensave.moc"
