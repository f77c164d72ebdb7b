// Moves between a save and the vault: the destination is written, durably,
// before the source lets the item go, so that a move cut off after its first
// write leaves the item in both, said to be, and the next move finishes it.

#include "saves/SavedGame.h"
#include "support/SinglePlayerSave.h"
#include "vault/Moves.h"
#include "vault/SaveItems.h"
#include "vault/Vault.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::vault;

namespace {

saves::Safety noGame()
{
    saves::Safety safety;
    safety.runningGame = [] { return std::optional<QString>(); };
    return safety;
}

saves::Safety gameRunning()
{
    saves::Safety safety;
    safety.runningGame = [] { return std::optional<QString>(QStringLiteral("devilutionx (process 4242)")); };
    return safety;
}

Vault openVault(const QString& path)
{
    auto v = Vault::open(path, Vault::Access::Change);
    if (const QString* why = std::get_if<QString>(&v))
        qFatal("%s", qPrintable(*why));
    return std::get<Vault>(std::move(v));
}

saves::EditableSave openSave(const QString& path)
{
    auto s = saves::EditableSave::open(path);
    if (const auto* r = std::get_if<saves::ChangeResult>(&s))
        qFatal("%s", qPrintable(r->message));
    return std::get<saves::EditableSave>(std::move(s));
}

// How many of the save's items are exactly this record.
int copiesIn(const QString& save, const QByteArray& record)
{
    const auto opened = saves::openSave(save);
    int n = 0;
    for (const saves::SavedItem& item : std::get<saves::SaveContents>(opened).items)
        n += item.record == record;
    return n;
}

// A potion the hero's save does not have (its own have other seeds).
QByteArray newPotion()
{
    return test::itemOf(test::base::Potion, 368, 2001);
}

std::vector<StoredItem> everything(const Vault& v)
{
    return std::get<std::vector<StoredItem>>(v.search({}));
}

} // namespace

class TestVaultMoves : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    test::SinglePlayerSave m_hero;
    QString m_save, m_other, m_vault;

private slots:
    void init()
    {
        static int n = 0;
        ++n;
        m_save = m_dir.filePath(QStringLiteral("single_%1.sv").arg(n));
        m_other = m_dir.filePath(QStringLiteral("other_%1.sv").arg(n));
        m_vault = m_dir.filePath(QStringLiteral("vault_%1.sqlite").arg(n));
        QVERIFY(m_hero.writeTo(m_save));
        QVERIFY(m_hero.writeTo(m_other));
    }

    // Taken out of the save: the vault holds it before the save lets it go.
    void takeCutOffAfterTheVaultIsWritten()
    {
        const auto items = std::get<SaveItems>(readSaveItems(m_save));
        const NewItem helm = items.newItem(*saves::findSlot(items.contents, "body/head"));
        QVERIFY(helm.packed); // the hero file's packed copy comes along
        {
            Vault v = openVault(m_vault);
            saves::EditableSave save = openSave(m_save);
            const Moved moved = takeFromSave(v, helm, save, noGame(), [&]() -> std::optional<QString> {
                // The first write is on the disk: another program sees it.
                const Vault other = openVault(m_vault);
                if (everything(other).size() != 1)
                    return QStringLiteral("the vault does not hold the item yet");
                return QStringLiteral("killed");
            });
            QVERIFY(moved.inBoth);
            QCOMPARE(moved.why, QStringLiteral("killed"));
        }
        // As found after the crash: in both, and said to be.
        QCOMPARE(copiesIn(m_save, helm.record), 1);
        Vault v = openVault(m_vault);
        const std::vector<StoredItem> kept = everything(v);
        QCOMPARE(kept.size(), 1u);
        QVERIFY(kept[0].move);
        const auto still = stillInSave(*kept[0].move);
        QVERIFY(still);
        QCOMPARE(still->slot, QStringLiteral("body/head"));

        // The next take of it finishes the move instead of keeping it twice.
        saves::EditableSave save = openSave(m_save);
        const Moved again = takeFromSave(v, helm, save, noGame());
        QVERIFY(again.save.done());
        QVERIFY(again.resumed);
        QCOMPARE(again.id, kept[0].id);
        QCOMPARE(copiesIn(m_save, helm.record), 0);
        const std::vector<StoredItem> after = everything(v);
        QCOMPARE(after.size(), 1u);
        QVERIFY(!after[0].move);
        const auto whole = std::get<std::optional<StoredItem>>(v.item(after[0].id));
        QCOMPARE(whole->record, helm.record);
        QCOMPARE(whole->packed, helm.packed);
    }

    // Put into the save: the save holds it before the vault lets it go.
    void putCutOffAfterTheSaveIsWritten()
    {
        const QByteArray potion = newPotion();
        NewItem item;
        item.record = potion;
        item.file = m_dir.filePath("potion.itm");
        Vault v = openVault(m_vault);
        const qint64 id = std::get<std::vector<qint64>>(v.add({item})).front();
        const StoredItem stored = *std::get<std::optional<StoredItem>>(v.item(id));
        {
            saves::EditableSave save = openSave(m_save);
            const Moved moved = putIntoSave(v, stored, potion, save, saves::Place{saves::Area::Belt, 3, {}, {}, {}}, noGame(),
                                            [&]() -> std::optional<QString> {
                                                if (copiesIn(m_save, potion) != 1)
                                                    return QStringLiteral("the save does not hold the item yet");
                                                return QStringLiteral("killed");
                                            });
            QVERIFY(moved.inBoth);
            QCOMPARE(moved.why, QStringLiteral("killed"));
            QCOMPARE(moved.save.slot, QStringLiteral("belt/3"));
        }
        const StoredItem both = *std::get<std::optional<StoredItem>>(v.item(id));
        QVERIFY(both.move);
        QCOMPARE(stillInSave(*both.move)->slot, QStringLiteral("belt/3"));

        // Put into another save, it says where else it is.
        {
            saves::EditableSave other = openSave(m_other);
            Vault copy = openVault(m_vault);
            const Moved elsewhere = putIntoSave(copy, both, potion, other, saves::Place{saves::Area::Belt, 4, {}, {}, {}}, gameRunning());
            QCOMPARE(elsewhere.alsoIn, QFileInfo(m_save).absoluteFilePath());
            QVERIFY(!elsewhere.save.done()); // the game runs: nothing written there
        }
        // Put into the same save again, it is not put a second time.
        saves::EditableSave save = openSave(m_save);
        const Moved again = putIntoSave(v, both, potion, save, saves::Place{}, noGame());
        QVERIFY(again.resumed);
        QVERIFY(!again.inBoth);
        QCOMPARE(again.save.slot, QStringLiteral("belt/3"));
        QCOMPARE(copiesIn(m_save, potion), 1);
        QVERIFY(everything(v).empty());
    }

    // The save holds the item's twin (the same seed, creation and base), so
    // the put gives it a fresh seed; cut off then, the next put of it finds
    // it under its new seed and does not put it a second time.
    void putCutOffAfterAFreshSeed()
    {
        QByteArray twin = m_hero.potion();
        twin[196] = 9; // another value: not the save's own bytes
        NewItem item;
        item.record = twin;
        item.file = m_dir.filePath("twin.itm");
        Vault v = openVault(m_vault);
        const qint64 id = std::get<std::vector<qint64>>(v.add({item})).front();
        const int itemsBefore = int(std::get<saves::SaveContents>(saves::openSave(m_save)).items.size());
        QString slot;
        {
            saves::EditableSave save = openSave(m_save);
            const StoredItem stored = *std::get<std::optional<StoredItem>>(v.item(id));
            const Moved moved = putIntoSave(v, stored, twin, save, saves::Place{}, noGame(),
                                            [] { return std::optional<QString>(QStringLiteral("killed")); });
            QVERIFY(moved.inBoth);
            QVERIFY(moved.save.seedChanged);
            slot = moved.save.slot;
        }
        const StoredItem both = *std::get<std::optional<StoredItem>>(v.item(id));
        QVERIFY(both.move);
        const auto still = stillInSave(*both.move);
        QVERIFY(still);
        QCOMPARE(still->slot, slot);

        saves::EditableSave save = openSave(m_save);
        const Moved again = putIntoSave(v, both, twin, save, saves::Place{}, noGame());
        QVERIFY(again.resumed);
        QCOMPARE(again.save.slot, slot);
        QCOMPARE(int(std::get<saves::SaveContents>(saves::openSave(m_save)).items.size()), itemsBefore + 1);
        QVERIFY(everything(v).empty());
    }

    // A move the save refuses changes nothing: the item stays where it was,
    // and nothing says it is anywhere else.
    void refusedMovesLeaveTheItemWhereItWas()
    {
        const QByteArray saveBytes = [&] {
            QFile f(m_save);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const auto items = std::get<SaveItems>(readSaveItems(m_save));
        Vault v = openVault(m_vault);
        saves::EditableSave save = openSave(m_save);
        const Moved taken = takeFromSave(v, items.newItem(*saves::findSlot(items.contents, "inventory/2")), save, gameRunning());
        QCOMPARE(taken.save.status, saves::ChangeResult::Status::Refused);
        QVERIFY(everything(v).empty());

        NewItem item;
        item.record = newPotion();
        item.file = m_dir.filePath("potion.itm");
        const qint64 id = std::get<std::vector<qint64>>(v.add({item})).front();
        const StoredItem stored = *std::get<std::optional<StoredItem>>(v.item(id));
        const Moved put = putIntoSave(v, stored, item.record, save, saves::Place{}, gameRunning());
        QCOMPARE(put.save.status, saves::ChangeResult::Status::Refused);
        const std::vector<StoredItem> kept = everything(v);
        QCOMPARE(kept.size(), 1u);
        QVERIFY(!kept[0].move);

        QFile f(m_save);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saveBytes);
    }

    // Killed after the vault noted a put but before the save was written:
    // the note alone does not make the item "also in" the save.
    void aNoteWithoutTheWriteIsNoCopy()
    {
        NewItem item;
        item.record = m_hero.sword();
        item.file = m_dir.filePath("sword.itm");
        Vault v = openVault(m_vault);
        const qint64 id = std::get<std::vector<qint64>>(v.add({item})).front();
        QByteArray other = item.record;
        other[300] = 7; // not the save's own sword
        QCOMPARE(v.markPut(id, m_save, other), std::nullopt);
        const StoredItem stored = *std::get<std::optional<StoredItem>>(v.item(id));
        QVERIFY(!stillInSave(*stored.move));
    }

    // Two items of one save taken one after the other: the first take moves
    // the last inventory item into its entry, and the second still finds its
    // own item.
    void takingSeveralFromOneSave()
    {
        const auto items = std::get<SaveItems>(readSaveItems(m_save));
        Vault v = openVault(m_vault);
        saves::EditableSave save = openSave(m_save);
        const NewItem potion = items.newItem(*saves::findSlot(items.contents, "inventory/0"));
        const NewItem bow = items.newItem(*saves::findSlot(items.contents, "inventory/2"));
        QVERIFY(takeFromSave(v, potion, save, noGame()).save.done());
        const Moved second = takeFromSave(v, bow, save, noGame());
        QVERIFY(second.save.done());
        QCOMPARE(second.save.slot, QStringLiteral("inventory/0"));
        QCOMPARE(copiesIn(m_save, bow.record), 0);
        const std::vector<StoredItem> kept = everything(v);
        QCOMPARE(kept.size(), 2u);
        QCOMPARE(kept[1].slot, QStringLiteral("inventory/2")); // as the player named it
    }

    // Another save put in this one's place just before the move's write
    // takes it: the move writes nothing, and the item stays where it was
    // (the vault holds it, or lets the new copy go again).
    void aSaveReplacedAsTheMoveWritesIt()
    {
        test::SinglePlayerSave another;
        another.port = false;
        saves::Safety safety = noGame();
        safety.atStep = [&](files::WriteStep step, const QString&) {
            if (step != files::WriteStep::Flushed)
                return;
            QVERIFY(another.writeTo(m_other));
            QVERIFY(QFile::remove(m_save) && QFile::rename(m_other, m_save));
        };
        const auto items = std::get<SaveItems>(readSaveItems(m_save));
        Vault v = openVault(m_vault);
        saves::EditableSave first = openSave(m_save);
        const Moved taken = takeFromSave(v, items.newItem(*saves::findSlot(items.contents, "inventory/2")), first, safety);
        QCOMPARE(taken.save.status, saves::ChangeResult::Status::Refused);
        QVERIFY(everything(v).empty());

        QVERIFY(m_hero.writeTo(m_save));
        NewItem item;
        item.record = newPotion();
        item.file = m_dir.filePath("potion.itm");
        const qint64 id = std::get<std::vector<qint64>>(v.add({item})).front();
        const StoredItem stored = *std::get<std::optional<StoredItem>>(v.item(id));
        saves::EditableSave second = openSave(m_save);
        const Moved put = putIntoSave(v, stored, item.record, second, saves::Place{}, safety);
        QCOMPARE(put.save.status, saves::ChangeResult::Status::Refused);
        const std::vector<StoredItem> kept = everything(v);
        QCOMPARE(kept.size(), 1u);
        QVERIFY(!kept[0].move);
        QFile f(m_save);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), another.archive());
    }
};

QTEST_GUILESS_MAIN(TestVaultMoves)
#include "tst_vaultmoves.moc"
