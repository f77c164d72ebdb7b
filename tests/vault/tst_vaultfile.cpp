// The vault's file: how it is made, which files it refuses (and never
// writes), how an older one is brought up to date, and how two programs
// share it.

#include "support/RecordBuilder.h"
#include "vault/Schema.h"
#include "vault/Sqlite.h"
#include "vault/Vault.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <sys/stat.h>
#include <thread>

using namespace vandrel::vault;
using vandrel::test::RecordBuilder;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. A folder therefore
// compares equal before and after.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly cuts the old content off, so the bytes become the whole file. QVERIFY needs a function
// returning void, and a failure leaves only this helper: the test is marked as failed but its
// caller goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

// Each call must build the same bytes, because tests compare a stored record with that of a fresh
// sword().
NewItem sword(const QString& file = QStringLiteral("/items/sword.itm"))
{
    NewItem item;
    item.record = RecordBuilder().int32(8, 1).text(61, "Short Sword").int32(360, 1).record();
    item.file = file;
    return item;
}

// For vaults that must open. A function that returns a value cannot use QVERIFY, so a refusal ends
// the whole run with its reason. Tests that expect a refusal call Vault::open() themselves.
Vault opened(const QString& path, Vault::Access access = Vault::Access::Change)
{
    auto v = Vault::open(path, access);
    if (const QString* why = std::get_if<QString>(&v))
        qFatal("%s", qPrintable(*why));
    return std::get<Vault>(std::move(v));
}

// A way to the file past the Vault class, for stamping, damaging or inspecting it. It creates a
// missing file, so a mistyped path shows up as an empty database and not as an error here.
sql::Connection raw(const QString& path)
{
    auto c = sql::Connection::open(path, sql::Connection::Mode::ReadWriteCreate);
    if (!std::holds_alternative<sql::Connection>(c))
        qFatal("cannot open %s", qPrintable(path));
    return std::get<sql::Connection>(std::move(c));
}

// An error becomes -1, which none of the callers expects, so their comparison fails instead of
// throwing.
qint64 integer(const sql::Connection& db, const char* sql)
{
    const auto n = db.integer(sql);
    return std::holds_alternative<qint64>(n) ? std::get<qint64>(n) : -1;
}

} // namespace

// The tests work on one file from two sides: Vault is the code under test, and a raw SQLite
// connection prepares, spoils or inspects what it keeps. Vault's calls answer with a variant whose
// QString alternative is the reason for a failure; std::get throws if the other alternative is
// held. All tests share one temporary folder that is not emptied between them, so each test and
// each data row needs its own file name.
class TestVaultFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Made whole in one step, in WAL mode, stamped as ours and versioned;
    // nothing else is left beside it.
    void aNewVault()
    {
        const QString path = m_dir.filePath("new/vault.sqlite");
        // Reading a vault that is not there finds nothing and makes nothing.
        auto empty = opened(path, Vault::Access::Read);
        QVERIFY(std::get<std::vector<StoredItem>>(empty.search({})).empty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(m_dir.filePath("new")));
        // A change makes it, and its folder.

        {
            // The inner scope ends the vault before the raw connection looks at the file.
            Vault v = opened(path);
            QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add({sword()})));
        }
        const sql::Connection db = raw(path);
        // SQLite keeps both numbers in the database header, and they are 0 unless a program sets
        // them.
        QCOMPARE(integer(db, "PRAGMA application_id"), VaultApplicationId);
        QCOMPARE(integer(db, "PRAGMA user_version"), qint64(CurrentSchemaVersion));
        // WAL mode is stored in the file itself, so a new connection reports it without having
        // asked for it. The answer is text, which integer() cannot read.
        auto mode = db.prepare("PRAGMA journal_mode");
        auto& s = std::get<sql::Statement>(mode);
        QVERIFY(s.step().value_or(false));
        QCOMPARE(s.text(0), QStringLiteral("wal"));
        // Only names with ".new-" count as leftovers, since WAL mode may keep -wal and -shm files
        // beside an open database. Hidden is needed to list names that begin with a dot.
        QCOMPARE(QDir(m_dir.filePath("new")).entryList(QDir::Files | QDir::Hidden).filter(".new-"), QStringList());
    }

    // Refused with one line and left byte for byte as it was.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty") << "empty" << "not a vault: the file is empty";
        QTest::newRow("text") << "text" << "not a vault: not an SQLite database";
        QTest::newRow("another program's database") << "foreign" << "not a vault: an SQLite database of another program";
        // With a current version of 3, the file would be stamped 4 and the message would read
        // "version 4; this one knows up to 3".
        QTest::newRow("newer") << "newer" << QStringLiteral("a vault of a newer Vandrel (version %1; this one knows up to %2); left as it is").arg(CurrentSchemaVersion + 1).arg(CurrentSchemaVersion);
        QTest::newRow("damaged") << "damaged" << "the vault is damaged";
        QTest::newRow("a folder") << "folder" << "a folder, not a vault";
        QTest::newRow("a pipe") << "pipe" << "not a vault: not a file";
    }
    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(kind + ".sqlite");
        if (kind == "empty") {
            // SQLite itself takes a file of no bytes for a new, empty database, so this refusal
            // has to come from the vault's own check.
            writeAll(path, {});
        } else if (kind == "text") {
            // 22 bytes repeated 20 times make 440, more than SQLite's 100-byte header, so the file
            // is refused for its content and not for being short.
            writeAll(path, QByteArray("my notes on the vault\n").repeated(20));
        } else if (kind == "foreign") {
            // The table is called items, as in the vault. The name alone must not make a file
            // ours; this one has no application id.
            raw(path).execute("CREATE TABLE items (id INTEGER PRIMARY KEY, record BLOB)");
        } else if (kind == "newer") {
            {
                // Opening for change already makes a stamped vault, so only the version has to be
                // raised afterwards.
                Vault v = opened(path);
            }
            raw(path).execute(QByteArray("PRAGMA user_version = " + QByteArray::number(CurrentSchemaVersion + 1)).constData());
        } else if (kind == "damaged") {
            {
                Vault v = opened(path);
                // Enough rows to spread over several pages. The vault closes at the end of the
                // scope, which moves the WAL's content into the main file that is read next.
                std::vector<NewItem> many(200, sword());
                QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add(many)));
            }
            // Every page but the first: the file still says it is a vault.
            QByteArray bytes = readAll(path);
            QVERIFY(bytes.size() > 3 * 4096);
            // Starts after the first 4096-byte page, which holds the header. The pattern varies by
            // position: byte 4096 becomes 0xA5, and byte 4097 becomes 0xA5 ^ 0x07 = 0xA2.
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(0xA5 ^ (i * 7));
            writeAll(path, bytes);
        } else if (kind == "pipe") {
            // Opening a pipe for reading blocks until someone writes to it, so the vault has to
            // look at the kind of file before it opens it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // Each kind not named above ends here as a folder, so a new row in the table needs its
            // own branch.
            QVERIFY(QDir().mkpath(path));
        }
        // The pipe is left out because reading it would wait for a writer that never comes.
        const QByteArray before = kind == "pipe" ? QByteArray() : readAll(path);

        auto change = Vault::open(path, Vault::Access::Change);
        QVERIFY(std::holds_alternative<QString>(change));
        QVERIFY2(std::get<QString>(change).startsWith(says), qPrintable(std::get<QString>(change)));
        QVERIFY(!std::get<QString>(change).contains('\n'));
        // Reading refuses it at the latest when it reads what is damaged.
        auto read = Vault::open(path, Vault::Access::Read);
        // Only the damaged file may get this far, as its first page is whole. Its search must then
        // fail with the same message, not return a shorter list.
        if (auto* v = std::get_if<Vault>(&read)) {
            QCOMPARE(kind, QStringLiteral("damaged"));
            const auto found = v->search({});
            QVERIFY(std::holds_alternative<QString>(found));
            QVERIFY2(std::get<QString>(found).startsWith(says), qPrintable(std::get<QString>(found)));
        } else {
            QVERIFY(std::get<QString>(read).startsWith(says));
        }
        if (kind != "pipe")
            QCOMPARE(readAll(path), before);
    }

    // A vault of the first version is brought up to the current one, its
    // items kept, and then does all a new one does.
    void migratesFromTheFirstVersion()
    {
        const QString path = m_dir.filePath("first.sqlite");
        const QByteArray record = sword().record;
        {
            const sql::Connection db = raw(path);
            // The old layout is built by hand: our application id, the first schema, and version
            // 1, which tells the vault that there is something to migrate.
            const QByteArray schema = "PRAGMA application_id = " + QByteArray::number(VaultApplicationId) + ";"
                + SchemaVersion1 + "PRAGMA user_version = 1; PRAGMA journal_mode = WAL;";
            QCOMPARE(db.execute(schema.constData()), std::nullopt);
            // Only the record is a parameter. The id is NULL, so the three runs get ids 1, 2 and
            // 3, and all three rows carry the sword's names and numbers in their other columns.
            auto insert = db.prepare(
                "INSERT INTO items VALUES (NULL, ?, 0, NULL, 0, 0, '/items/sword.itm', NULL, NULL, '2026-01-02T03:04:05Z', "
                "'Short Sword', 'Short Sword', '', 'Short Sword', 0, '', '', '', 0, 1, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 6, 18, 0, 0, 20, 20, 0, 50, 1)");
            auto& s = std::get<sql::Statement>(insert);
            s.bind(1, record);
            QVERIFY(s.step().has_value());
            // Only row 1 gets search text here; rows 2 and 3 go in without any.
            auto text = db.prepare("INSERT INTO items_text (rowid, names, lines) VALUES (1, 'Short Sword', 'damage: 2-6')");
            QVERIFY(std::get<sql::Statement>(text).step().has_value());
            // A record damaged before the vault kept sums stays damaged.
            s.reset();
            // SQLite refuses to bind a statement that has run until it is reset. Two bytes are too
            // short for a record, so row 2 must come out as damaged rather than be given a sum
            // that makes it look whole.
            s.bind(1, QByteArray("\1\2"));
            QVERIFY(s.step().has_value());
            // A staff kept before its spell searched as its suffix.
            s.reset();
            s.bind(1, RecordBuilder()
                          .int32(8, 10)
                          .int32(56, 1)
                          .text(61, "Short Staff of Charged Bolt")
                          .text(125, "Short Staff of Charged Bolt")
                          .int32(220, 23)
                          .int32(224, 30)
                          .bytes(332, {0xFF, 0xFF})
                          .int32(360, 5)
                          .record());
            QVERIFY(s.step().has_value());
        }
        // Opening for reading is enough to migrate; the next line checks the version through a
        // separate connection.
        Vault v = opened(path, Vault::Access::Read);
        QCOMPARE(integer(raw(path), "PRAGMA user_version"), qint64(CurrentSchemaVersion));
        const auto item = std::get<std::optional<StoredItem>>(v.item(1));
        QVERIFY(item);
        QCOMPARE(item->record, record);
        QCOMPARE(item->added, QStringLiteral("2026-01-02T03:04:05Z"));
        QCOMPARE(std::get<std::vector<StoredItem>>(v.search(std::get<SearchQuery>(parseSearch("sword maxdam=6")))).size(), 1u);
        QVERIFY(!item->damaged);
        QVERIFY(std::get<std::optional<StoredItem>>(v.item(2))->damaged);
        // The row was inserted with the sword's names, so this suffix can only come from reading
        // the staff's record again.
        QCOMPARE(std::get<std::optional<StoredItem>>(v.item(3))->facts.suffix, QStringLiteral("of Charged Bolt"));
        QCOMPARE(std::get<std::vector<StoredItem>>(v.search(std::get<SearchQuery>(parseSearch("suffix:bolt")))).size(), 1u);
        // The new version's table: a move can be noted.
        Vault changed = opened(path);
        QCOMPARE(changed.markPut(1, m_dir.filePath("single_0.sv"), record), std::nullopt);
        QVERIFY(std::get<std::optional<StoredItem>>(changed.item(1))->move);
        QCOMPARE(std::get<bool>(changed.keepSearch("swords", "sword")), false);
        // The kept search belongs to this vault, so the query goes through its own parse() and not
        // the free parseSearch().
        QCOMPARE(std::get<std::vector<StoredItem>>(changed.search(std::get<SearchQuery>(changed.parse("@swords")))).size(), 1u);
    }

    // "vault:2" never comes to name another item once 2 is gone, not even
    // once the vault is empty and opened anew.
    void idsAreNeverGivenTwice()
    {
        const QString path = m_dir.filePath("ids.sqlite");
        {
            Vault v = opened(path);
            QCOMPARE(std::get<std::vector<qint64>>(v.add({sword(), sword()})), (std::vector<qint64>{1, 2}));
            QCOMPARE(std::get<bool>(v.remove(2)), true);
            // Removing an id that is gone is no error; it just reports that nothing was removed.
            QCOMPARE(std::get<bool>(v.remove(2)), false);
            // SQLite's plain row ids continue from the largest one present, which would give 2
            // again here.
            QCOMPARE(std::get<std::vector<qint64>>(v.add({sword()})), (std::vector<qint64>{3}));
            QCOMPARE(std::get<bool>(v.remove(1)), true);
            QCOMPARE(std::get<bool>(v.remove(3)), true);
        }
        Vault v = opened(path);
        // The table is empty by now, and plain row ids would start over at 1. Getting 4 shows that
        // the last id given is remembered in the file.
        QCOMPARE(std::get<std::vector<qint64>>(v.add({sword()})), (std::vector<qint64>{4}));
    }

    // A row changed beneath the vault is listed as damaged and its record
    // never handed out; the rows beside it are as they were.
    void aDamagedRowIsNeverTakenForAnItem_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("two bytes") << QByteArray("UPDATE items SET record = x'0102' WHERE id = 2");
        QTest::newRow("zeroed") << QByteArray("UPDATE items SET record = zeroblob(368) WHERE id = 2");
        // substr counts from 1, so bytes 1 to 100 and 102 onwards stay and byte 101 becomes 01.
        // The length is unchanged, so only a check of the content finds it. The cast is needed
        // because || yields text.
        QTest::newRow("one bit") << QByteArray("UPDATE items SET record = CAST(substr(record, 1, 100) || x'01' || substr(record, 102) AS BLOB) WHERE id = 2");
        // As long as the packed form the test stores, and the record is untouched, so the check
        // has to cover the packed bytes too.
        QTest::newRow("packed form") << QByteArray("UPDATE items SET packed = zeroblob(19) WHERE id = 2");
        QTest::newRow("other game") << QByteArray("UPDATE items SET hellfire = 1 WHERE id = 2");
        // A missing sum counts as damage. Rows from the first version have none either, but they
        // are given theirs during the migration.
        QTest::newRow("sum gone") << QByteArray("UPDATE items SET record_sum = NULL WHERE id = 2");
    }
    void aDamagedRowIsNeverTakenForAnItem()
    {
        QFETCH(QByteArray, change);
        // The tag goes into the name because the rows of the table share one folder.
        const QString path = m_dir.filePath(QStringLiteral("damaged-%1.sqlite").arg(QTest::currentDataTag()));
        NewItem packed = sword();
        // Only the second item has a packed form, so that the "packed form" change has something
        // to spoil.
        packed.packed = QByteArray(19, '\7');
        {
            Vault v = opened(path);
            QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add({sword(), packed, sword()})));
        }
        QCOMPARE(raw(path).execute(change.constData()), std::nullopt);
        Vault v = opened(path, Vault::Access::Read);
        const auto listed = std::get<std::vector<StoredItem>>(v.search({}, true));
        QCOMPARE(listed.size(), 3u);
        // Checks both directions: row 2 is marked and has no record, and its neighbours are
        // unmarked and still have theirs.
        for (const StoredItem& item : listed) {
            QCOMPARE(item.damaged, item.id == 2);
            QCOMPARE(item.record.isEmpty(), item.id == 2);
        }
        const auto two = std::get<std::optional<StoredItem>>(v.item(2));
        QVERIFY(two);
        QVERIFY(two->damaged);
        QVERIFY(two->record.isEmpty() && !two->packed);
        QCOMPARE(std::get<std::optional<StoredItem>>(v.item(1))->record, sword().record);
    }

    // All or nothing: one record that is no item keeps every other out too.
    void addIsAllOrNothing()
    {
        Vault v = opened(m_dir.filePath("all.sqlite"));
        NewItem shortOne = sword();
        shortOne.record.truncate(100);
        // The good sword comes first, so a vault that stored items one by one would already have
        // kept it when the short record fails.
        QVERIFY(std::holds_alternative<QString>(v.add({sword(), shortOne})));
        QVERIFY(std::get<std::vector<StoredItem>>(v.search({})).empty());
    }

    // A second program waits for the first to finish writing.
    void waitsForAnotherWriter()
    {
        const QString path = m_dir.filePath("shared.sqlite");
        Vault v = opened(path);
        const sql::Connection other = raw(path);
        // IMMEDIATE takes the write lock at once, without waiting for a first write.
        QCOMPARE(other.execute("BEGIN IMMEDIATE"), std::nullopt);
        std::thread finisher([&] {
            // The lock is held for 300 ms while add() runs on the main thread, so add() has to
            // wait and not report a busy database.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.execute("COMMIT");
        });
        const auto added = v.add({sword()});
        // Joined before the check, because a failing QVERIFY returns at once, and destroying a
        // thread that is still joinable ends the program.
        finisher.join();
        QVERIFY(std::holds_alternative<std::vector<qint64>>(added));
    }

    void defaultPath_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/data/home") << "/data/home/Vandrel/vault.sqlite";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share/Vandrel/vault.sqlite";
        QTest::newRow("relative, ignored") << QByteArray("data") << QDir::homePath() + "/.local/share/Vandrel/vault.sqlite";
    }
    void defaultPath()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        const QByteArray kept = qgetenv("XDG_DATA_HOME");
        // An empty value in the table stands for a variable that is not set at all.
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
        QCOMPARE(defaultVaultPath(), expected);
        qputenv("XDG_DATA_HOME", kept);
    }

    // An expected -1 means that the text names no vault item; real ids start at 1, so 0 is refused
    // as well.
    void ids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("id");
        QTest::newRow("bare") << "12" << qint64(12);
        QTest::newRow("named") << "vault:7" << qint64(7);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("sign") << "-3" << qint64(-1);
        QTest::newRow("letters") << "vault:7a" << qint64(-1);
        QTest::newRow("empty name") << "vault:" << qint64(-1);
        // These 19 digits would still fit into a qint64, so the text is refused for its length and
        // not for overflowing.
        QTest::newRow("too long") << "1234567890123456789" << qint64(-1);
    }
    void ids()
    {
        QFETCH(QString, text);
        QFETCH(qint64, id);
        QCOMPARE(vaultIdOf(text).value_or(-1), id);
    }
};

// No widgets are used here, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestVaultFile)
#include "tst_vaultfile.moc"
