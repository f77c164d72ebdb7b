// vandrel-item vault: items of every kind of file and save kept byte for
// byte, searched, moved between the vault and saves, and named as vault:ID
// wherever an item is read.

#include "cli/CliRunner.h"
#include "support/PackedHero.h"
#include "support/SaveArchive.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"
#include "vault/Vault.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace vandrel::test;

namespace {

const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray itmFile(const QByteArray& record)
{
    return QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record;
}

} // namespace

class TestVaultCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_vault;

    // Runs vault commands on the test's own vault.
    CliResult vault(const QString& command, const QStringList& args)
    {
        return runCli(QStringList{"vault", command, "--vault", m_vault} + args);
    }

    qint64 added(const QString& item)
    {
        const CliResult r = vault("add", {"--json", item});
        if (r.status != 0)
            qWarning("%s", r.err.constData());
        return QJsonDocument::fromJson(r.out).object()["id"].toInteger(-1);
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Never the user's own folders, even where a command uses its default.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        m_vault = file("vault.sqlite");
        for (const QString& name : QDir(Examples).entryList(QDir::Files))
            QVERIFY(QFile::copy(Examples + '/' + name, file(name)));
        QVERIFY(SinglePlayerSave().writeTo(file("single_0.sv")));
        SinglePlayerSave hellfire;
        hellfire.hellfire = true;
        QVERIFY(hellfire.writeTo(file("single_1.hsv")));
        QVERIFY(scene::Stash().writeTo(file("stash.sv")));
        // A multiplayer hero keeps only packed items: a Long Sword from a
        // level 20 monster, seed 1000, on the belt.
        QVERIFY(writeSave(file("multi_0.sv"), {{"hero", PackedHeroBuilder("Cain").belt(0, packedItem(1000, 0x114, 120, 2, 27, 40)).bytes(),
                                                vandrel::saves::MultiPlayerPassword}}));
    }

    // More names than a batch holds, most on standard input: every item is
    // kept once and named in the order given, a file that cannot be read
    // among them is named on standard error and the others are kept.
    void namesOnStandardInput()
    {
        const QString folder = file("many");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray sword = readAll(Examples + "/Short Sword.itm");
        constexpr int Count = 4096 + 37;
        QByteArray names;
        for (int i = 0; i < Count; ++i) {
            const QString path = QStringLiteral("%1/%2.itm").arg(folder).arg(i);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(sword) == sword.size());
            names += QFile::encodeName(path) + (i % 2 ? "\r\n" : "\n");
            if (i == 3000)
                names += QFile::encodeName(folder + "/missing.itm") + "\n\n";
        }
        // A test run without a standard input of its own would hand its
        // first pipe's end, as descriptor 0, to the program, which loses it.
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0)
            QCOMPARE(::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        QProcess p;
        p.start(QStringLiteral(VANDREL_BINARY_DIR "/bin/vandrel-item"),
                {"vault", "add", "--vault", file("many.sqlite"), "--json", file("Short Sword.itm"), "-"});
        QVERIFY(p.waitForStarted());
        p.write(names);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitCode() == 1, err.constData());
        QCOMPARE(err.count("missing.itm"), 1);
        QList<qint64> ids;
        QStringList from;
        for (const QJsonObject& line : jsonLines(p.readAllStandardOutput()))
            if (line.contains("id")) {
                ids << line["id"].toInteger();
                from << line["from"].toObject()["file"].toString();
            }
        QCOMPARE(ids.size(), Count + 1);
        for (int i = 1; i < ids.size(); ++i)
            QVERIFY(ids[i] > ids[i - 1]);
        QCOMPARE(from.first(), file("Short Sword.itm"));
        QCOMPARE(from[3001], QStringLiteral("%1/3000.itm").arg(folder));
        QCOMPARE(from.last(), QStringLiteral("%1/%2.itm").arg(folder).arg(Count - 1));
    }

    // What goes in comes out byte for byte: the record of an item file in a
    // file of its own game, and a save's record as `save extract` writes it.
    void keptByteForByte_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("expected"); // a file holding what OUT must hold, or the save's slot
        QTest::addColumn<QString>("game");
        QTest::newRow("itm") << "Short Sword.itm" << "a.itm" << "Short Sword.itm" << "diablo";
        QTest::newRow("hif") << "King's Long Sword of the Fox.hif" << "b.hif" << "King's Long Sword of the Fox.hif" << "hellfire";
        QTest::newRow("mif") << "Jade Ring of Vim.mif" << "c.itm" << "" << "diablo";
        QTest::newRow("die") << "Potion of Healing.die" << "d.itm" << "" << "diablo";
        QTest::newRow("Diablo save") << "single_0.sv:body/head" << "e.itm" << "single_0.sv:body/head" << "diablo";
        QTest::newRow("Hellfire save") << "single_1.hsv:inventory/2" << "f.hif" << "single_1.hsv:inventory/2" << "hellfire";
        QTest::newRow("stash") << "stash.sv:stash/3" << "g.itm" << "stash.sv:stash/3" << "diablo";
        QTest::newRow("multiplayer, made anew") << "multi_0.sv:belt/0" << "h.itm" << "multi_0.sv:belt/0" << "diablo";
    }
    void keptByteForByte()
    {
        QFETCH(QString, item);
        QFETCH(QString, out);
        QFETCH(QString, expected);
        QFETCH(QString, game);
        const qint64 id = added(file(item));
        QVERIFY(id > 0);
        QByteArray wanted;
        if (expected.contains(':')) {
            const QString extracted = file("expected-" + out);
            const QStringList parts = expected.split(':');
            QCOMPARE(runCli({"save", "extract", file(parts[0]), parts[1], "-o", extracted}).status, 0);
            wanted = readAll(extracted);
        } else if (!expected.isEmpty()) {
            wanted = readAll(file(expected));
        } else {
            // A .mif or .die record in a Diablo item file.
            const QByteArray source = readAll(file(item));
            wanted = itmFile(source.right(368));
        }
        const CliResult r = vault("extract", {QString::number(id), "-o", file(out)});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(readAll(file(out)), wanted);

        // Listed with where it came from.
        const QList<QJsonObject> listed = jsonLines(vault("list", {"--json"}).out);
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const QJsonObject& o) { return o["id"].toInteger() == id; });
        QVERIFY(it != listed.end());
        QCOMPARE((*it)["game"].toString(), game);
        const QJsonObject from = (*it)["from"].toObject();
        const QString source = item.section(':', 0, 0);
        QCOMPARE(from["file"].toString(), QFileInfo(file(source)).absoluteFilePath());
        QCOMPARE(from["slot"], item.contains(':') ? QJsonValue(item.section(':', 1)) : QJsonValue());
        QVERIFY(QDateTime::fromString((*it)["added"].toString(), Qt::ISODate).isValid());
    }

    // One line an item, and the numbers of the game's description in JSON.
    void listing()
    {
        m_vault = file("listing.sqlite");
        const qint64 id = added(file("King's Long Sword of the Fox.hif"));
        QCOMPARE(id, qint64(1));
        QCOMPARE(added(file("single_0.sv:body/head")), qint64(2));
        const CliResult text = vault("list", {});
        QCOMPARE(text.status, 0);
        QCOMPARE(QString::fromUtf8(text.out),
                 "vault:1  King's Long Sword of the Fox  (hellfire, magic)  " + QFileInfo(file("King's Long Sword of the Fox.hif")).absoluteFilePath()
                     + "\nvault:2  Helm  (diablo, normal)  " + QFileInfo(file("single_0.sv")).absoluteFilePath() + ":body/head, Aldric\n");
        const QJsonObject o = jsonLines(vault("list", {"--json", "king's"}).out).value(0);
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, QJsonValue>>{
                 {"name", "Long Sword"}, {"identified_name", "King's Long Sword of the Fox"}, {"quality", "magic"},
                 {"base", "Long Sword"}, {"prefix", "King's"}, {"suffix", "of the Fox"}, {"unique", QJsonValue()},
                 {"tohit", 30}, {"dam", 160}, {"life", 12}, {"mindam", 2}, {"maxdam", 10}, {"reqstr", 30}, {"reqdex", 30},
                 {"dur", 40}, {"maxdur", 40}, {"also_in", QJsonValue()}})
            QCOMPARE(o[key], value);
        // A search on the command line is the language's.
        QCOMPARE(vault("list", {"sword", "life>=12", "reqdex<=30"}).out.count('\n'), 1);
        QCOMPARE(vault("list", {"sword", "life>12"}).out, QByteArray());
    }

    // A search kept under a name stands for itself in vault list, and in
    // another kept search; it is kept in the vault's file, so another
    // program sees it.
    void keptSearches()
    {
        m_vault = file("kept.sqlite");
        added(file("King's Long Sword of the Fox.hif"));
        added(file("Short Sword.itm"));
        added(file("single_0.sv:body/head"));
        auto search = [&](const QStringList& args) { return runCli(QStringList{"search"} + args); };
        const CliResult kept = search({"save", "--vault", m_vault, "blades", "swo", "|", "axe"});
        QVERIFY2(kept.status == 0, kept.err.constData());
        QCOMPARE(kept.out, QByteArray("kept @blades: swo | axe\n"));
        QCOMPARE(search({"save", "--vault", m_vault, "plain-blades", "@Blades", "-magic"}).status, 0);
        QCOMPARE(vault("list", {"@plain-blades"}).out.count('\n'), 1);
        QCOMPARE(vault("list", {"@blades", "OR", "helm"}).out.count('\n'), 3);
        QCOMPARE(search({"list", "--vault", m_vault}).out, QByteArray("@blades  swo | axe\n@plain-blades  @Blades -magic\n"));

        // A loop is refused when kept, not found at each use.
        const CliResult loop = search({"save", "--vault", m_vault, "blades", "sword", "@plain-blades"});
        QCOMPARE(loop.status, 2);
        QCOMPARE(loop.err, QByteArray("vandrel-item: @Blades uses itself: @blades → @plain-blades → @Blades\n"));
        QCOMPARE(search({"save", "--vault", m_vault, "bad", "(sword"}).err, QByteArray("vandrel-item: missing ) after \"sword\"\n"));
        QCOMPARE(search({"save", "--vault", m_vault, "2nd", "sword"}).status, 2);
        QCOMPARE(search({"save", "--vault", m_vault, "blades", "sword"}).out, QByteArray("replaced @blades: sword\n"));

        QCOMPARE(search({"remove", "--vault", m_vault, "BLADES"}).out, QByteArray("removed @BLADES\n"));
        const CliResult gone = vault("list", {"@plain-blades"});
        QCOMPARE(gone.status, 2);
        QCOMPARE(gone.err, QByteArray("vandrel-item: @plain-blades: no search is kept under the name Blades\n"));
        QCOMPARE(search({"remove", "--vault", m_vault, "blades"}).status, 2);
        const QList<QJsonObject> listed = jsonLines(search({"list", "--vault", m_vault, "--json"}).out);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0]["name"].toString(), "plain-blades");
    }

    void searchMistakes_data()
    {
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown key") << QStringList{"colour:blue"} << "vandrel-item: unknown key colour in colour:blue; the keys are base ";
        QTest::newRow("malformed") << QStringList{"life>=x"} << "vandrel-item: malformed condition life>=x: life needs a whole number after >=\n";
        QTest::newRow("open quote") << QStringList{"\"king's"} << "vandrel-item: the quote in \"king's is not closed\n";
    }
    void searchMistakes()
    {
        QFETCH(QStringList, query);
        QFETCH(QString, says);
        const CliResult r = vault("list", query);
        QCOMPARE(r.status, 2);
        QVERIFY2(QString::fromUtf8(r.err).startsWith(says), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }

    // The usual vault is below $XDG_DATA_HOME, made on the first add.
    void theUsualVault()
    {
        const QString usual = m_dir.filePath("data/Vandrel/vault.sqlite");
        QVERIFY(!QFile::exists(usual));
        QCOMPARE(runCli({"vault", "list"}).status, 0);
        QVERIFY(!QFile::exists(usual));
        const CliResult r = runCli({"vault", "add", file("Short Sword.itm")});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, QByteArray("vault:1 Short Sword\n"));
        QVERIFY(QFile::exists(usual));
        // ... and vault:ID names its items wherever an item is read.
        const CliResult shown = runCli({"describe", "vault:1"});
        QCOMPARE(shown.status, 0);
        QVERIFY(shown.out.startsWith("== vault:1 (Diablo, white)\nShort Sword\n"));
        QCOMPARE(runCli({"show", "vault:9"}).err, QByteArray("vandrel-item: vault:9: the vault holds no vault:9\n"));
    }

    // Taken out of the save once the vault holds it, with a backup; put
    // back as save put puts an item, and out of the vault.
    void takeAndPut()
    {
        m_vault = file("moves.sqlite");
        const QString save = file("single_5.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        CliResult r = vault("add", {"--take", save + ":inventory/2"});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, ("vault:1 Short Bow (taken from " + save + " inventory/2, backup: " + save + ".bak)\n").toUtf8());
        QCOMPARE(QJsonDocument::fromJson(runCli({"save", "list", "--json", save}).out).object()["items"].toArray().size(), 5);

        r = vault("put", {"--json", "vault:1", save});
        QVERIFY2(r.status == 0, r.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["slot"].toString(), QStringLiteral("inventory/2"));
        QCOMPARE(o["backup"].toString(), save + ".bak.001");
        QCOMPARE(o["in_both"].toBool(true), false);
        QCOMPARE(vault("list", {}).out, QByteArray());
        QCOMPARE(vault("put", {"1", save}).status, 2); // gone from the vault

        // A copy of an item the save holds gets a fresh seed, and is told so.
        r = vault("add", {save + ":inventory/2"});
        QVERIFY2(r.status == 0, r.err.constData());
        r = vault("put", {"vault:2", save});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(r.err.contains("the new one's seed 1005 became "), r.err.constData());

        // A Hellfire item goes into a Diablo save converted.
        const qint64 ring = added(file("King's Long Sword of the Fox.hif"));
        r = vault("put", {QString::number(ring), save});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(r.err.contains("converted from a Hellfire item to a Diablo item"), r.err.constData());
    }

    // Several items taken from one save in one command: each is named by the
    // slot the user named and by the name the vault lists it under, and the
    // backups the change removed are said.  A put into a stash file goes to
    // the stash without being told so.
    void takeSeveralAndPutIntoAStash()
    {
        m_vault = file("several.sqlite");
        const QString save = file("several/single_0.sv");
        QVERIFY(QDir().mkpath(file("several")));
        QVERIFY(SinglePlayerSave().writeTo(save));
        for (const char* old : {".bak", ".bak.001", ".bak.002", ".bak.003", ".bak.004", ".bak.005"})
            QVERIFY(SinglePlayerSave::writeBytes(save + old, "an older backup"));
        CliResult r = vault("add", {"--take", save + ":inventory/1", save + ":inventory/2"});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, ("vault:1 500 gold pieces (taken from " + save + " inventory/1, backup: " + save + ".bak.006; removed the oldest backup, "
                         + save + ".bak.001)\n"
                         "vault:2 Short Bow (taken from " + save + " inventory/2, backup: " + save + ".bak.006)\n")
                            .toUtf8());
        QVERIFY(!QFile::exists(save + ".bak.001"));
        QVERIFY(vault("list", {}).out.contains("vault:1  500 gold pieces  "));

        const QString stash = file("several/stash.sv");
        QVERIFY(scene::Stash().writeTo(stash));
        r = vault("put", {"--json", "vault:2", stash});
        QVERIFY2(r.status == 0, r.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QVERIFY2(o["slot"].toString().startsWith("stash/"), r.out.constData());
        QCOMPARE(o["backups_removed"].toArray(), QJsonArray());
    }

    // An item in both a save and the vault, as a move cut off leaves it:
    // listed as such, and the next move finishes the first.
    void anItemInBoth()
    {
        m_vault = file("both.sqlite");
        const QString save = file("single_6.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QString potion = file("new potion.itm");
        QVERIFY(SinglePlayerSave::writeBytes(potion, itmFile(itemOf(base::Potion, 368, 2001))));
        const qint64 id = added(potion);
        QCOMPARE(runCli({"save", "put", "--to", "belt/4", save, potion}).status, 0);
        {
            auto v = vandrel::vault::Vault::open(m_vault, vandrel::vault::Vault::Access::Change);
            QCOMPARE(std::get<vandrel::vault::Vault>(v).markPut(id, save, itemOf(base::Potion, 368, 2001)), std::nullopt);
        }
        const QString absolute = QFileInfo(save).absoluteFilePath();
        QVERIFY(vault("list", {}).out.endsWith(("  (also still in " + absolute + " at belt/4)\n").toUtf8()));
        QCOMPARE(jsonLines(vault("list", {"--json"}).out).value(0)["also_in"].toObject(),
                 (QJsonObject{{"file", absolute}, {"slot", "belt/4"}}));
        const CliResult r = vault("put", {QString::number(id), save});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(r.out, (save + ": vault:" + QString::number(id) + " Potion of Healing was at belt/4 already, from a move that was cut off\n").toUtf8());
        QCOMPARE(vault("list", {}).out, QByteArray());
    }

    void removeAndRefusals()
    {
        m_vault = file("remove.sqlite");
        const qint64 id = added(file("Short Sword.itm"));
        CliResult r = vault("remove", {QString::number(id)});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("removed vault:1 Short Sword\n"));
        r = vault("remove", {"vault:1"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QByteArray("vandrel-item: the vault holds no vault:1\n"));
        QCOMPARE(vault("remove", {"one"}).status, 2);
        QCOMPARE(vault("add", {"vault:3"}).status, 2);
        QCOMPARE(vault("add", {file("single_0.sv:body/chest")}).status, 2);
        QCOMPARE(vault("add", {file("gone.itm")}).status, 1);
        QCOMPARE(vault("extract", {QString::number(id), "-o", file("x.itm")}).status, 2);

        // Not a vault: one line, exit 1, never written.
        const QString notes = file("notes.sqlite");
        QVERIFY(SinglePlayerSave::writeBytes(notes, "my notes\n"));
        m_vault = notes;
        r = vault("add", {file("Short Sword.itm")});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, ("vandrel-item: " + notes + ": not a vault: not an SQLite database\n").toUtf8());
        QCOMPARE(readAll(notes), QByteArray("my notes\n"));
    }

    // A row changed beneath the vault: listed as damaged, and never
    // extracted (as it was kept, or converted) or put into a save as an item; it can be removed.
    void aDamagedRow()
    {
        m_vault = file("damaged.sqlite");
        const qint64 id = added(file("Short Sword.itm"));
        {
            auto c = vandrel::vault::sql::Connection::open(m_vault, vandrel::vault::sql::Connection::Mode::ReadWrite);
            QCOMPARE(std::get<vandrel::vault::sql::Connection>(c).execute("UPDATE items SET record = x'0102'"), std::nullopt);
        }
        const QString damaged = "damaged: its record is not the one that was kept";
        QVERIFY(vault("list", {}).out.endsWith(("  (" + damaged + ")\n").toUtf8()));
        QCOMPARE(jsonLines(vault("list", {"--json"}).out).value(0)["damaged"].toBool(), true);
        QVERIFY(runCli({"library", "--vault", m_vault, "--folder", m_dir.path()}).out.endsWith(("  (" + damaged + ")\n").toUtf8()));

        const QString save = file("single_8.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QByteArray before = readAll(save);
        for (const QString& out : {QStringLiteral("x.itm"), QStringLiteral("x.hif")}) {
            const CliResult r = vault("extract", {QString::number(id), "-o", file(out)});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(damaged.toUtf8()), r.err.constData());
            QVERIFY(!QFile::exists(file(out)));
        }
        CliResult r = vault("put", {QString::number(id), save});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(damaged.toUtf8()), r.err.constData());
        QCOMPARE(readAll(save), before);
        QCOMPARE(vault("remove", {QString::number(id)}).status, 0);
    }

    // verify checks a vault item under the rules of the save it came from.
    void verifyUnderTheSavesRules()
    {
        m_vault = file("verify.sqlite");
        QVERIFY(added(file("multi_0.sv:belt/0")) > 0);
        qputenv("XDG_DATA_HOME", m_dir.filePath("verify-data").toUtf8());
        QVERIFY(QDir().mkpath(m_dir.filePath("verify-data/Vandrel")));
        QVERIFY(QFile::copy(m_vault, m_dir.filePath("verify-data/Vandrel/vault.sqlite")));
        const CliResult r = runCli({"verify", "vault:1"});
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        QVERIFY2(r.status == 0, r.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestVaultCommands)
#include "tst_vault.moc"
