// The vault's failures as a user meets them: one line that names the vault,
// in plain words; a vault on a read-only disk still read; a wait for
// another program said.

#include "cli/CliRunner.h"
#include "support/FullDisk.h"
#include "support/SinglePlayerSave.h"
#include "vault/Schema.h"
#include "vault/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <unistd.h>

using namespace vandrel;
using namespace vandrel::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

vault::sql::Connection raw(const QString& path)
{
    auto c = vault::sql::Connection::open(path, vault::sql::Connection::Mode::ReadWriteCreate);
    if (!std::holds_alternative<vault::sql::Connection>(c))
        qFatal("cannot open %s", qPrintable(path));
    return std::get<vault::sql::Connection>(std::move(c));
}

} // namespace

class TestVaultMessages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_item;

    CliResult vault(const QString& path, const QStringList& args) { return runCli(QStringList{args[0], "--vault", path} + args.mid(1)); }

    // One line, naming the vault, in none of SQLite's own words.
    static void saysPlainly(const CliResult& r, const QString& vault, const QString& says)
    {
        QCOMPARE(r.status, 1);
        const QByteArray expected = ("vandrel-item: " + vault + ": ").toUtf8();
        QVERIFY2(r.err.startsWith(expected), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
        const QByteArray words = r.err.mid(expected.size());
        QVERIFY2(words.contains(says.toUtf8()), r.err.constData());
        for (const char* raw : {"database", "SQLite", "sqlite", "locked", "readonly", "unable to open", "already exists"})
            QVERIFY2(!words.contains(raw), r.err.constData());
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        m_item = m_dir.filePath("potion.itm");
        QVERIFY(SinglePlayerSave::writeBytes(
            m_item, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + itemOf(base::Potion, 368, 2001)));
    }

    // A vault named in a folder not made yet gets its folder.
    void aMissingFolderIsMade()
    {
        const QString path = m_dir.filePath("not/made/yet/vault.sqlite");
        const CliResult r = runCli({"vault", "add", "--vault", path, m_item});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(QFile::exists(path));
    }

    // A full disk under the vault while an item is taken: the vault says
    // so, by its name, and the save is as it was.
    void aFullDisk()
    {
        FullDisk disk(m_dir.filePath("full"), "160k");
        if (!disk.mounted)
            QSKIP("needs root, to mount a small disk");
        const QString path = disk.path + "/vault.sqlite";
        QCOMPARE(runCli({"vault", "add", "--vault", path, m_item}).status, 0);
        {
            QFile filler(disk.path + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
            }
        }
        const QString save = m_dir.filePath("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QByteArray before = readAll(save);
        const CliResult r = runCli({"vault", "add", "--vault", path, "--take", save + ":body/head"});
        saysPlainly(r, path, "the vault's disk is full");
        QCOMPARE(readAll(save), before);
    }

    // Listed and extracted from a read-only disk; a change refused plainly.
    void aReadOnlyDisk()
    {
        FullDisk disk(m_dir.filePath("readonly"), "1m");
        if (!disk.mounted)
            QSKIP("needs root, to mount a disk");
        const QString path = disk.path + "/vault.sqlite";
        QCOMPARE(runCli({"vault", "add", "--vault", path, m_item}).status, 0);
        QVERIFY(disk.makeReadOnly());
        CliResult r = runCli({"vault", "list", "--vault", path});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(r.out.startsWith("vault:1  Potion of Healing"));
        const QString out = m_dir.filePath("from-readonly.itm");
        r = runCli({"vault", "extract", "--vault", path, "1", "-o", out});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(readAll(out), readAll(m_item));
        saysPlainly(runCli({"vault", "add", "--vault", path, m_item}), path, "read-only");
    }

    // Tables that are not as this program makes them (a migration that
    // finds its table there already) are named as the vault's.
    void unexpectedTables()
    {
        const QString path = m_dir.filePath("odd.sqlite");
        {
            const vault::sql::Connection db = raw(path);
            const QByteArray schema = "PRAGMA application_id = " + QByteArray::number(vault::VaultApplicationId) + ";"
                + vault::SchemaVersion1 + "CREATE TABLE moves (item INTEGER); PRAGMA user_version = 1; PRAGMA journal_mode = WAL;";
            QCOMPARE(db.execute(schema.constData()), std::nullopt);
        }
        saysPlainly(runCli({"vault", "list", "--vault", path}), path, "tables are not as this Vandrel makes them");
    }

    // The shared-memory file another user's program left beside the vault,
    // which this user may not write: it goes once nobody uses it, and the
    // vault, which this user may write, takes the change.
    void aStaleSharedMemoryOfAnotherUser()
    {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs root and setpriv, to act as another user");
        const QString folder = m_dir.filePath("shared");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& open : {m_dir.path(), folder})
            QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        const QString path = folder + "/vault.sqlite";
        QCOMPARE(runCli({"vault", "add", "--vault", path, m_item}).status, 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(SinglePlayerSave::writeBytes(path + "-shm", QByteArray(32768, '\0'))); // root's, 0644
        auto asNobody = [&](const QStringList& args) {
            QProcess p;
            p.start(setpriv, QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", VANDREL_BINARY_DIR "/bin/vandrel-item"} + args);
            if (!p.waitForFinished(45000))
                p.kill();
            return CliResult{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
        };
        const CliResult r = asNobody({"vault", "add", "--vault", path, m_item});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, QByteArray("vault:2 Potion of Healing\n"));
    }

    // A command that finds another program writing waits for it, and says so.
    void aWaitIsSaid()
    {
        const QString path = m_dir.filePath("busy.sqlite");
        QCOMPARE(runCli({"vault", "add", "--vault", path, m_item}).status, 0);
        const vault::sql::Connection other = raw(path);
        QCOMPARE(other.execute("BEGIN IMMEDIATE"), std::nullopt);
        std::thread finisher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1800));
            other.execute("COMMIT");
        });
        const CliResult r = runCli({"vault", "add", "--vault", path, m_item});
        finisher.join();
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.err, ("vandrel-item: " + path + ": waiting for another program that is using the vault (up to 30 seconds)\n").toUtf8());
        QCOMPARE(r.out, QByteArray("vault:2 Potion of Healing\n"));
    }
};

QTEST_GUILESS_MAIN(TestVaultMessages)
#include "tst_vaultmessages.moc"
