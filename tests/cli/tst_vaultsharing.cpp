// One vault shared by two vandrel-item processes and by two threads of this
// program, each with connections of its own, all moving items between their
// own saves and the vault at once.  After every step each of them counts its
// items: in its save plus in the vault, always exactly as many as it had.

#include "cli/CliRunner.h"
#include "saves/SavedGame.h"
#include "support/SinglePlayerSave.h"
#include "vault/Moves.h"
#include "vault/SaveItems.h"
#include "vault/Vault.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

using namespace vandrel;
using namespace vandrel::test;

namespace {

constexpr int ItemsOfAHero = 6; // what SinglePlayerSave holds

// The two items each sharer moves, and where a put gives them back.
struct Moving {
    // What take() is told: the exact slot to empty. The belt item is taken from belt/0 but given
    // back to just "belt", so a later cycle that takes from belt/0 again needs the put to have
    // filled that slot.
    const char* slot;
    const char* place;
};
constexpr Moving Moves[] = {{"body/head", "body/head"}, {"belt/0", "belt"}};

// Passed to takeFromSave and putIntoSave so that the answer about a running game is fixed at
// "none" and does not depend on what else the machine is doing.
saves::Safety noGame()
{
    saves::Safety safety;
    safety.runningGame = [] { return std::optional<QString>(); };
    return safety;
}

// One sharer: its own save and its own item file, one vault for all.
class Sharer {
public:
    // How a sharer reaches the vault: by a new vandrel-item process for each step, by one
    // connection kept for the whole run, or by a connection opened afresh at each step. check()
    // opens its own connection whichever kind it is.
    enum class Kind { Processes, LongConnection, ConnectionPerStep };

    // The save's path is made absolute once, here, because check() finds this sharer's items in
    // the vault by comparing their file with m_save as text. The item file's path is compared just
    // as it is given.
    Sharer(Kind kind, const QString& vault, const QString& save, const QString& itemFile, quint32 seed)
        : m_kind(kind), m_vault(vault), m_save(QFileInfo(save).absoluteFilePath()), m_itemFile(itemFile), m_seed(seed)
    {
    }

    // Runs the cycles; the first thing that went wrong, if anything did.
    QString run(int cycles, const QDeadlineTimer& deadline)
    {
        // The two entries of Moves take turns, and every third cycle also adds and removes the
        // item file's potion. A clean run of 60 cycles is thus 60 takes, 60 puts, 20 adds and 20
        // removes: 160 steps, with a check after each.
        for (int i = 0; i < cycles && m_failure.isEmpty(); ++i) {
            // Looked at only between cycles, so a cycle that has begun is finished first and may
            // run past the deadline.
            if (deadline.hasExpired())
                return QStringLiteral("%1: out of time after %2 steps").arg(m_save).arg(m_steps);
            const Moving& m = Moves[i % 2];
            const qint64 id = take(m.slot);
            // A failed step or check ends the chain: nothing is put back after a bad count, so the
            // message tells of the first fault and not of what followed from it.
            if (id > 0 && check())
                put(id, m.place) && check();
            if (i % 3 == 0 && m_failure.isEmpty()) {
                const qint64 kept = addItemFile();
                if (kept > 0 && check())
                    remove(kept) && check();
            }
        }
        return m_failure;
    }

private:
    // Keeps the first reason only, with the save and the step number that tell the sharers apart.
    // It returns false so that a bool method can end with "return fail(...)"; those that return an
    // id write "fail(...), 0", where the comma drops the false and gives 0, which run() takes as
    // no item.
    bool fail(const QString& why)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("%1, step %2: %3").arg(m_save).arg(m_steps).arg(why);
        return false;
    }

    // A command of the real program, as a user runs it; its exit status and
    // its output.
    std::pair<int, QJsonObject> command(const QStringList& args)
    {
        // Started and waited for inside the sharer's own thread; waitForFinished needs no event
        // loop there.
        QProcess p;
        p.start(QStringLiteral(VANDREL_BINARY_DIR "/bin/vandrel-item"), QStringList{"vault"} + args);
        // Longer than the vault's own wait for another program.
        if (!p.waitForFinished(45000)) {
            p.kill();
            // Waits for the killed process to be gone before the QProcess is destroyed.
            p.waitForFinished();
            return {-1, {{"error", "did not finish"}}};
        }
        const QByteArray err = p.readAllStandardError();
        const QByteArray out = p.readAllStandardOutput();
        // Output that is not JSON gives an empty object. remove runs without --json, so its caller
        // goes by the status alone.
        QJsonObject o = QJsonDocument::fromJson(out).object();
        // Joined to the object so that said() shows the program's own complaint in the failure
        // message.
        if (!err.isEmpty())
            o.insert("stderr", QString::fromUtf8(err));
        // A crash has no meaningful exit code, so it is given as -1, like a timeout, and no caller
        // can take it for success.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, o};
    }

    QString said(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

    vault::Vault& vaultForStep()
    {
        // The first step opens the connection, in the thread that uses it. LongConnection then
        // keeps it, while ConnectionPerStep comes through here each time.
        if (!m_long || m_kind == Kind::ConnectionPerStep) {
            // The old connection is closed before the new one opens, so this sharer does not hold
            // both at once.
            m_long.reset();
            auto opened = vault::Vault::open(m_vault, vault::Vault::Access::Change);
            if (const QString* why = std::get_if<QString>(&opened))
                fail(*why);
            else
                m_long = std::make_unique<vault::Vault>(std::get<vault::Vault>(std::move(opened)));
        }
        return *m_long;
    }

    qint64 take(const char* slot)
    {
        ++m_steps;
        if (m_kind == Kind::Processes) {
            const auto [status, o] = command({"add", "--vault", m_vault, "--take", "--json", m_save + ':' + slot});
            // A key missing from the output reads as false or 0 here, and so counts as a failure.
            if (status != 0 || !o["taken"].toBool() || o["id"].toInteger() <= 0)
                return fail("take said " + said(o)), 0;
            return o["id"].toInteger();
        }
        vault::Vault& v = vaultForStep();
        if (!m_failure.isEmpty())
            return 0;
        const auto read = vault::readSaveItems(m_save);
        if (const QString* why = std::get_if<QString>(&read))
            return fail(*why), 0;
        const auto& items = std::get<vault::SaveItems>(read);
        // The contents just read are searched for the slot, and items.newItem() turns what is
        // found there into what the vault stores.
        const saves::SavedItem* item = saves::findSlot(items.contents, slot);
        if (!item)
            return fail(QStringLiteral("nothing at %1").arg(slot)), 0;
        auto opened = saves::EditableSave::open(m_save);
        if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
            return fail(r->message), 0;
        const vault::Moved moved = vault::takeFromSave(v, items.newItem(*item), std::get<saves::EditableSave>(opened), noGame());
        if (!moved.save.done() || moved.inBoth || moved.resumed)
            return fail("take: " + moved.save.message + moved.why), 0;
        return moved.id;
    }

    bool put(qint64 id, const char* place)
    {
        ++m_steps;
        if (m_kind == Kind::Processes) {
            const auto [status, o] = command({"put", "--vault", m_vault, "--to", place, "--json", QString::number(id), m_save});
            // The default is true for both keys, so an answer that leaves one out fails the step
            // instead of passing as a clean put.
            if (status != 0 || o["in_both"].toBool(true) || o["resumed"].toBool(true))
                return fail("put said " + said(o));
            return true;
        }
        vault::Vault& v = vaultForStep();
        if (!m_failure.isEmpty())
            return false;
        const auto found = v.item(id);
        const auto* item = std::get_if<std::optional<vault::StoredItem>>(&found);
        // Two different failures end here: the lookup gave an error, so there is no optional at
        // all, or it worked and the optional is empty because no item has that id.
        if (!item || !*item)
            return fail(QStringLiteral("vault:%1 is not there to put").arg(id));
        auto opened = saves::EditableSave::open(m_save);
        if (const auto* r = std::get_if<saves::ChangeResult>(&opened))
            return fail(r->message);
        const auto where = saves::parsePlace(QString::fromLatin1(place));
        const vault::Moved moved = vault::putIntoSave(v, **item, (*item)->record, std::get<saves::EditableSave>(opened),
                                                      std::get<saves::Place>(where), noGame());
        if (!moved.save.done() || moved.inBoth || moved.resumed)
            return fail("put: " + moved.save.message + moved.why);
        return true;
    }

    qint64 addItemFile()
    {
        ++m_steps;
        // Counted along with the step, so that check() knows how many copies to expect: 1 between
        // an add and its remove, otherwise 0.
        ++m_fileItems;
        if (m_kind == Kind::Processes) {
            const auto [status, o] = command({"add", "--vault", m_vault, "--json", m_itemFile});
            if (status != 0 || o["id"].toInteger() <= 0)
                return fail("add said " + said(o)), 0;
            return o["id"].toInteger();
        }
        vault::Vault& v = vaultForStep();
        if (!m_failure.isEmpty())
            return 0;
        vault::NewItem item;
        // The same base, number and seed from which the test wrote this sharer's item file. The
        // file itself is not read here; only its path is recorded, for check() to count by.
        item.record = itemOf(base::Potion, 368, m_seed);
        item.file = m_itemFile;
        const auto added = v.add({item});
        if (const QString* why = std::get_if<QString>(&added))
            return fail(*why), 0;
        return std::get<std::vector<qint64>>(added).front();
    }

    bool remove(qint64 id)
    {
        ++m_steps;
        --m_fileItems;
        if (m_kind == Kind::Processes) {
            const auto [status, o] = command({"remove", "--vault", m_vault, QString::number(id)});
            if (status != 0)
                return fail("remove said " + said(o));
            return true;
        }
        const auto removed = vaultForStep().remove(id);
        if (!m_failure.isEmpty())
            return false;
        // The call can succeed and still answer false; that is a failure too, since the id came
        // from this sharer's own add.
        if (!std::holds_alternative<bool>(removed) || !std::get<bool>(removed))
            return fail(QStringLiteral("vault:%1 was not removed").arg(id));
        return true;
    }

    // Every item of this sharer is in its save or in the vault, once, and
    // the vault is whole.
    bool check()
    {
        auto opened = vault::Vault::open(m_vault, vault::Vault::Access::Read);
        if (const QString* why = std::get_if<QString>(&opened))
            return fail(*why);
        const vault::Vault& v = std::get<vault::Vault>(opened);
        const auto found = v.search({});
        if (const QString* why = std::get_if<QString>(&found))
            return fail(*why);
        int fromSave = 0, fromFile = 0;
        for (const vault::StoredItem& item : std::get<std::vector<vault::StoredItem>>(found)) {
            // Items of the other sharers are passed over: they have other files, and may rightly
            // be in the middle of a move at this moment.
            if (item.file == m_save) {
                ++fromSave;
                // This sharer does one step at a time and its last one has ended, so none of its
                // items may still be marked as moving.
                if (item.move)
                    return fail(QStringLiteral("vault:%1 is said to be in a move").arg(item.id));
            }
            fromFile += item.file == m_itemFile;
        }
        const auto save = saves::openSave(m_save);
        if (const QString* why = std::get_if<QString>(&save))
            return fail(*why);
        const int inSave = int(std::get<saves::SaveContents>(save).items.size());
        // After a take of the helmet slot the sum is 5 + 1, after its put 6 + 0. A sum of 5 means
        // an item was lost, 7 that one is in both places.
        if (inSave + fromSave != ItemsOfAHero)
            return fail(QStringLiteral("%1 in the save and %2 in the vault").arg(inSave).arg(fromSave));
        if (fromFile != m_fileItems)
            return fail(QStringLiteral("%1 copies of the item file's item, not %2").arg(fromFile).arg(m_fileItems));
        // SQLite answers with the single row "ok" when it finds nothing wrong. An error or a
        // missing row counts as not whole.
        auto integrity = v.connection()->prepare("PRAGMA integrity_check");
        auto* s = std::get_if<vault::sql::Statement>(&integrity);
        if (!s || !s->step().value_or(false) || s->text(0) != QLatin1String("ok"))
            return fail(QStringLiteral("the vault is not whole: %1").arg(s ? s->text(0) : std::get<QString>(integrity)));
        return true;
    }

    Kind m_kind;
    QString m_vault, m_save, m_itemFile;
    quint32 m_seed;
    std::unique_ptr<vault::Vault> m_long;
    int m_fileItems = 0;
    int m_steps = 0;
    QString m_failure;
};

} // namespace

class TestVaultSharing : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void manySharersAtOnce()
    {
        // Set before any process starts, since the children inherit it; their data then stays in
        // the temporary folder.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        const QString vault = m_dir.filePath("vault.sqlite");
        const Sharer::Kind kinds[] = {Sharer::Kind::Processes, Sharer::Kind::Processes, Sharer::Kind::LongConnection,
                                      Sharer::Kind::ConnectionPerStep};
        std::vector<std::unique_ptr<Sharer>> sharers;
        for (int i = 0; i < 4; ++i) {
            const QString save = m_dir.filePath(QStringLiteral("single_%1.sv").arg(i));
            QVERIFY(SinglePlayerSave().writeTo(save));
            const QString itemFile = m_dir.filePath(QStringLiteral("potion %1.itm").arg(i));
            // Seeds 3000 to 3003 give each sharer a potion of its own, and the same seed goes to
            // its Sharer below.
            const QByteArray record = itemOf(base::Potion, 368, 3000 + i);
            QVERIFY(SinglePlayerSave::writeBytes(itemFile, QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record));
            sharers.push_back(std::make_unique<Sharer>(kinds[i], vault, save, itemFile, 3000 + i));
        }
        // The vault is there before they start, as it is for a player.
        QVERIFY(std::holds_alternative<vault::Vault>(vault::Vault::open(vault, vault::Vault::Access::Change)));

        const QDeadlineTimer deadline(120000);
        // Sized before the threads start, so each writes its own element with no lock and nothing
        // is reallocated under them.
        std::vector<QString> failures(sharers.size());
        std::vector<std::thread> threads;
        // The index is captured by value, because the loop changes it while the threads run.
        for (std::size_t i = 0; i < sharers.size(); ++i)
            threads.emplace_back([&, i] { failures[i] = sharers[i]->run(60, deadline); });
        // All are joined before anything is verified: a failing QVERIFY2 returns from the
        // function, and destroying a thread that is still joinable would end the program.
        for (std::thread& t : threads)
            t.join();
        for (const QString& failure : failures)
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestVaultSharing)
#include "tst_vaultsharing.moc"
