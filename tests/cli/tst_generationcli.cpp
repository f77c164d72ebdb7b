// vandrel-item regenerate, verify and generate.

#include "cli/CliRunner.h"
#include "generate/Regenerate.h"
#include "support/SaveArchive.h"
#include "support/SaveBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// A Long Sword from a level 20 monster, seed 1000, magic, 27 of 40
// durability, as the hero file packs it.
const QString PlatinumSword = QStringLiteral("e803000014017800021b280000000000000000");

// A file that cannot be opened reads as empty bytes, so a missing output fails the comparison that
// follows and does not stop the run.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works out the expected record in this process, through the same generation library, so the tests
// compare the program's file with what the library gives and not with stored bytes.
QByteArray recordOf(const QString& hex, Game game)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The copy below has no bound of its own: the hex must decode to at most PackedItem::Size
    // bytes. PlatinumSword's 38 digits give 19. A shorter string would leave zeros at the end.
    std::array<std::uint8_t, generate::PackedItem::Size> raw{};
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    // The engine has to match the --rules original that the tests pass on the command line, or the
    // two records could differ.
    const generate::Rules rules(game, generate::Engine::Original);
    const auto record = generate::encodeRecord(generate::regenerate(generate::PackedItem::fromBytes(raw), rules).item, game);
    // This constructor copies the bytes, so the result outlives the local record.
    return QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
}

} // namespace

// One folder serves all the tests of a run, and files stay in it from test to test. A test that
// checks for an absent file therefore needs a name that no other test writes.
class TestGenerationCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void regenerateWritesTheRecord()
    {
        const CliResult r = runCli({"regenerate", "--rules", "original", PlatinumSword, "-o", path("sword.itm")});
        QCOMPARE(r.status, 0);
        const QByteArray file = readAll(path("sword.itm"));
        // 32 bytes of header and 368 of record, 400 in all.
        QCOMPARE(file.size(), 32 + 368);
        QVERIFY(file.startsWith("ITM01.I'll get that al'Thor!"));
        QCOMPARE(file.mid(32), recordOf(PlatinumSword, Game::Diablo));
        // The name starts at byte 125 of the record, byte 157 of the file, and "Platinum Sword" is
        // 14 characters long.
        QCOMPARE(file.mid(32 + 125, 14), QByteArray("Platinum Sword"));

        // No --game is given, yet the .hif name is accepted for the same packed item. Its 28 and
        // 372 bytes also add up to 400, so the size alone does not tell the two formats apart.
        QCOMPARE(runCli({"regenerate", "--rules", "original", PlatinumSword, "-o", path("sword.hif")}).status, 0);
        QCOMPARE(readAll(path("sword.hif")).size(), 28 + 372);
    }

    // The output name must come last in each row, since regenerateRefuses turns the last argument
    // into a path. Status 2 stands for a wrong command line, 1 for well-formed digits that give no
    // item.
    void regenerateRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too short") << QStringList{"e80300", "-o", "x.itm"} << 2 << "38 hexadecimal digits";
        // 38 characters is the right length, so only the check of the digits themselves can refuse
        // this row.
        QTest::newRow("not hexadecimal") << QStringList{QString(38, 'g'), "-o", "x.itm"} << 2 << "38 hexadecimal digits";
        QTest::newRow("no item file name") << QStringList{PlatinumSword, "-o", "x.png"} << 2 << "ending in .itm (Diablo) or .hif";
        QTest::newRow("Hellfire into a Diablo file") << QStringList{"--game", "hellfire", PlatinumSword, "-o", "x.itm"} << 2
                                                     << "the item is a Hellfire item; give an output name ending in .hif";
        // Differs from PlatinumSword in bytes 6 and 7, counted from 0: ffff in place of 7800 makes
        // it an empty slot.
        QTest::newRow("empty slot") << QStringList{"e80300001401ffff021b280000000000000000", "-o", "x.itm"} << 1
                                    << "the packed item is an empty slot";
        QTest::newRow("no such base item") << QStringList{"--rules", "original", "e8030000140150ff021b280000000000000000",
                                                          "-o", "x.itm"}
                                           << 1 << "outside its own tables";
    }
    void regenerateRefuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, reason);
        // Puts the output into the test folder, so that the last check looks exactly where the
        // program would have written.
        args.last() = path(qPrintable(args.last()));
        const CliResult r = runCli(QStringList{"regenerate"} + args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(reason.toUtf8()), r.err.constData());
        QVERIFY(!QFile::exists(args.last()));
    }

    void verifyGenuineAndEdited()
    {
        QCOMPARE(runCli({"regenerate", "--rules", "original", PlatinumSword, "-o", path("genuine.itm")}).status, 0);
        const CliResult genuine = runCli({"verify", "--rules", "original", path("genuine.itm")});
        QCOMPARE(genuine.status, 0);
        QCOMPARE(genuine.out, QStringLiteral("== %1 (Diablo, the original game's rules)\n"
                                             "Genuine: the game makes exactly this item\n")
                                  .arg(path("genuine.itm"))
                                  .toUtf8());

        QCOMPARE(runCli({"edit", path("genuine.itm"), "--set", "MaxDamage=99", "-o", path("edited.itm")}).status, 0);
        // Two files, one exit status: the genuine one alone gives 0, the edited one raises the
        // whole run to 4. The edited file is named last, so its verdict ends the output.
        const CliResult edited = runCli({"verify", "--rules", "original", path("genuine.itm"), path("edited.itm")});
        QCOMPARE(edited.status, 4);
        QVERIFY(edited.out.endsWith("Edited\n  Max Damage: the game makes 10, this item has 99\n"));

        const CliResult json = runCli({"verify", "--json", "--rules", "original", path("edited.itm")});
        const QJsonObject o = jsonLines(json.out).first();
        // The default of true makes a missing or non-boolean "genuine" fail here; without it such
        // a value would read as false and pass.
        QCOMPARE(o["genuine"].toBool(true), false);
        QCOMPARE(o["rules"].toString(), QStringLiteral("original"));
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(o["differences"].toArray().first().toObject(),
                 (QJsonObject{{"field", "MaxDamage"}, {"label", "Max Damage"}, {"game", "10"}, {"item", "99"}}));

        // Hellfire makes another item of the same seed.
        QCOMPARE(runCli({"verify", "--rules", "original", "--game", "hellfire", path("genuine.itm")}).status, 4);
        // A file that cannot be read outweighs an edited one.
        QCOMPARE(runCli({"verify", path("edited.itm"), path("missing.itm")}).status, 1);
    }

    void verifySavedItem()
    {
        const QString save = path("single_0.sv");
        // The sword is put only into the "game" part, at body position 4, which the command line
        // below calls body/left-hand; the "hero" part is all zeros.
        QVERIFY(writeSave(save, {{"hero", QByteArray(1266, '\0')},
                                 {"game", GameFileBuilder("RETL").hero("Aldric").body(4, recordOf(PlatinumSword, Game::Diablo)).bytes()}}));
        const CliResult r = runCli({"verify", "--rules", "original", save + ":body/left-hand"});
        QVERIFY2(r.status == 0, r.err.constData());
    }

    // The wished item comes out genuine, by construction.
    void generateFindsAGenuineItem()
    {
        // The base and the prefix are typed in another case than the output shows them, so this
        // also checks that case does not matter in a wish.
        const CliResult r = runCli({"generate", "--game", "diablo", "--source", "dungeon", "--level", "30", "--base",
                                    "long sword", "--prefix", "KING'S", "--suffix", "of the heavens", "-o", path("ks.itm")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("King's Sword of the heavens: seed "), r.out.constData());
        // The search starts at a random seed: a failure names the one it found.
        for (const QStringList& rules : {QStringList{}, QStringList{"--rules", "original"}}) {
            // The item must pass under the default rules as well as the original ones.
            const CliResult v = runCli(QStringList{"verify"} + rules + QStringList{path("ks.itm")});
            QVERIFY2(v.status == 0, (r.out + v.out).constData());
        }
    }

    // Two searches for the same wish start at random seeds and make two
    // items; none has the seed 0, which marks a blank item file.
    void generateNeverRepeatsNorGivesSeedZero()
    {
        const QStringList wish{"generate", "--game", "diablo", "--source", "smith", "--level", "1", "--base", "Cap"};
        // Runs the wish and cuts the seed out of the output, or gives -1 when the run fails or
        // names no seed. In "Cap: seed 1234, ..." the mark is at 3 and the comma at 14, so 14 - 3
        // - 7 = 4 digits are read from position 10. Text that is no number reads as 0, which the
        // callers' "> 0" also rejects.
        auto seedOf = [&](const QStringList& more, const char* out) {
            const CliResult r = runCli(wish + more + QStringList{"-o", path(out)});
            const qsizetype at = r.out.indexOf(": seed ");
            return r.status == 0 && at > 0 ? r.out.mid(at + 7, r.out.indexOf(',', at) - at - 7).toLongLong() : -1;
        };
        // Asking for seed 0 outright must still end at another seed.
        QVERIFY(seedOf({"--seed", "0"}, "cap0.itm") > 0);
        const qint64 a = seedOf({}, "cap1.itm"), b = seedOf({}, "cap2.itm");
        QVERIFY(a > 0 && b > 0 && a != b);
        // Converts the item that was asked for with seed 0: nothing may appear on the error
        // stream, and the copy must still verify.
        const CliResult converted = runCli({"convert", path("cap0.itm"), path("cap3.itm")});
        QVERIFY2(converted.err.isEmpty(), converted.err.constData());
        QCOMPARE(runCli({"verify", path("cap3.itm")}).status, 0);
    }

    void generateRefusesAtOnce()
    {
        // Level 3 is below the 6 that a Long Sword needs. runCli kills a program that runs past 60
        // seconds and gives -1 for it, so an endless search would fail the status check.
        const CliResult r = runCli({"generate", "--game", "diablo", "--source", "dungeon", "--level", "3", "--base",
                                    "Long Sword", "-o", path("never.itm")});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QByteArray("vandrel-item: the game never makes this item: \"Long Sword\" drops only from "
                                   "monsters of level 6 on; the game makes it at levels 6 to 63\n"));
        QVERIFY(!QFile::exists(path("never.itm")));
        // A source the program does not know ends with the same status 2 as an impossible wish.
        QCOMPARE(runCli({"generate", "--game", "diablo", "--source", "tavern", "--level", "3", "--base", "Cap", "-o",
                         path("x.itm")})
                     .status,
                 2);
    }
};

QTEST_GUILESS_MAIN(TestGenerationCli)
#include "tst_generationcli.moc"
