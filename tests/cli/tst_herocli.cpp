// vandrel-item hero convert as a user runs it: the preview, the new save's
// name, the refusals and their exit status.

#include "cli/CliRunner.h"
#include "support/SaveScenes.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vandrel::test;

namespace {

// A missing file and an empty one look alike here, so a comparison proves something only when one
// side is known to have content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every test starts with one Diablo single player save alone in a new folder, which lets the tests
// list the whole folder to show that nothing else was written.
class TestHeroCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row; if a check
    // fails here, that test is not run.
    void init()
    {
        // Replacing the old object also deletes its folder, so paths from an earlier test are no
        // longer valid.
        m_tmp = std::make_unique<QTemporaryDir>(); // a folder of its own for each test
        QVERIFY(m_tmp->isValid());
        m_save = m_tmp->filePath(QStringLiteral("single_0.sv"));
        scene::Hero hero;
        hero.port = true;
        QVERIFY(hero.writeTo(m_save));
    }

    // The preview lists every item with its fate and writes nothing.
    void previewWritesNothing()
    {
        const CliResult r = runCli({"hero", "convert", "--to", "multiplayer", "--preview", "--json", m_save});
        QCOMPARE(r.status, 0);
        const auto lines = jsonLines(r.out);
        QCOMPARE(lines.size(), 1);
        const QJsonObject o = lines[0];
        QCOMPARE(o[QStringLiteral("to")].toString(), QStringLiteral("Diablo multiplayer"));
        // The key must be there with a null value: a missing key gives an undefined value, for
        // which isNull() is false.
        QVERIFY(o[QStringLiteral("written")].isNull());
        QCOMPARE(o[QStringLiteral("items")].toArray().size(), 20);
        QCOMPARE(o[QStringLiteral("items")].toArray()[0].toObject()[QStringLiteral("slot")].toString(), QStringLiteral("body/head"));
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), QStringList{QStringLiteral("single_0.sv")});
    }

    // Without -o the new save takes the first free number of the target's
    // name beside the old one, and says so.
    void writesTheFirstFreeName()
    {
        const QByteArray before = fileBytes(m_save);
        // The same command runs twice. The first run takes multi_0.sv, so the second finds it in
        // use and must move on to multi_1.sv.
        for (const char* name : {"multi_0.sv", "multi_1.sv"}) {
            const CliResult r = runCli({"hero", "convert", "--to", "multiplayer", m_save});
            QCOMPARE(r.status, 0);
            QVERIFY2(r.out.endsWith(QStringLiteral("wrote %1\n").arg(m_tmp->filePath(QLatin1String(name))).toUtf8()), r.out.constData());
            QVERIFY(r.out.contains("20 stay"));
        }
        // Converting writes a new save and leaves the source byte for byte as it was.
        QCOMPARE(fileBytes(m_save), before);
        const CliResult checked = runCli({"save", "check", m_tmp->filePath(QStringLiteral("multi_1.sv"))});
        QVERIFY2(checked.status == 0, checked.out.constData());
    }

    // What would not stay goes into the vault; a vault that cannot take it
    // stops the conversion before anything is written.
    void keepInVault()
    {
        const QString notAVault = m_tmp->filePath(QStringLiteral("notes.txt"));
        QVERIFY(scene::writeFile(notAVault, "not a vault"));
        // The vault path names an existing text file, so the run must fail with status 1 and leave
        // no spawn_0.sv behind.
        const CliResult refused = runCli({"hero", "convert", "--shareware", "--keep-in-vault", "--vault", notAVault, m_save});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("nothing was written"), refused.err.constData());
        QVERIFY(!QFileInfo::exists(m_tmp->filePath(QStringLiteral("spawn_0.sv"))));

        // No file has this name yet, so the run has to create the vault, and its items are
        // numbered from 1.
        const QString vault = m_tmp->filePath(QStringLiteral("vault.sqlite"));
        const CliResult r = runCli({"hero", "convert", "--shareware", "--keep-in-vault", "--vault", vault, m_save});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("body/chest") && r.out.contains("is cleared") && r.out.contains("kept in the vault instead"), r.out.constData());
        // The plate the shareware game lacks, and the Book of Stone Curse it clears.
        QVERIFY2(r.out.contains("kept in the vault: vault:1, vault:2\n"), r.out.constData());
        // A separate run reads the vault back, which shows that both items reached the disk.
        const CliResult listed = runCli({"vault", "list", "--vault", vault, "--json"});
        QCOMPARE(jsonLines(listed.out).size(), 2);
        QVERIFY(QFileInfo::exists(m_tmp->filePath(QStringLiteral("spawn_0.sv"))));
    }

    // Each row breaks one rule of the command line, hence status 2 throughout. Arguments with a
    // dot are taken as file names by refusals(), so other values must not contain one.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("its own mode") << QStringList{"--to", "single"} << 2 << "a Diablo single player hero already";
        // The ending is right for Hellfire and refusals() creates the file beforehand, so only the
        // name being taken can refuse it.
        QTest::newRow("a name taken") << QStringList{"--game", "hellfire", "-o", "taken.hsv"} << 2 << "exists";
        // This name is free, so the refusal comes from its ending alone.
        QTest::newRow("another game's name") << QStringList{"--game", "hellfire", "-o", "new.sv"} << 2 << "ends in .hsv";
        QTest::newRow("no such mode") << QStringList{"--to", "party"} << 2 << "--to needs single or multiplayer";
        QTest::newRow("both versions") << QStringList{"--full", "--shareware"} << 2 << "opposite versions";
    }

    // One line on the error stream; nothing written, nothing replaced.
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString taken = m_tmp->filePath(QStringLiteral("taken.hsv"));
        QVERIFY(scene::writeFile(taken, "another hero"));
        for (QString& a : args)
            if (a.contains(QLatin1Char('.')))
                a = m_tmp->filePath(a);
        const CliResult r = runCli(QStringList{"hero", "convert"} + args + QStringList{m_save});
        QCOMPARE(r.status, status);
        // Only the first line is searched, so a reason that came further down would not count.
        QVERIFY2(r.err.split('\n').first().contains(says.toUtf8()), r.err.constData());
        QCOMPARE(fileBytes(taken), QByteArray("another hero"));
        // entryList() sorts by name, so the expected names must be in that order too.
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), (QStringList{QStringLiteral("single_0.sv"), QStringLiteral("taken.hsv")}));
    }

    // 300 bytes of x under a proper save name: the command line is right but the content is not,
    // which gives status 1 and not 2. The single line break shows that no usage text follows the
    // reason.
    void unreadableSave()
    {
        const QString broken = m_tmp->filePath(QStringLiteral("single_5.sv"));
        QVERIFY(scene::writeFile(broken, QByteArray(300, 'x')));
        const CliResult r = runCli({"hero", "convert", "--to", "multiplayer", broken});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err.count('\n'), 1);
    }

private:
    // Held by pointer so that init() can swap in a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Full path of the save that init() writes, inside the current m_tmp.
    QString m_save;
};

QTEST_GUILESS_MAIN(TestHeroCli)
#include "tst_herocli.moc"
