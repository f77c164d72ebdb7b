// The library's moves act only on what the library showed: a row read
// before the save or the vault changed writes nothing and says so, and a
// row still true moves.

#include "library/Library.h"
#include "library/LibraryMoves.h"
#include "saves/SaveEditor.h"
#include "support/SinglePlayerSave.h"
#include "vault/Vault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::library;

namespace {

// Passed to the outside edit and to the take, move and put calls. It answers with no running game,
// so those outcomes do not hang on what else runs on the machine.
saves::Safety noGame()
{
    saves::Safety safety;
    safety.runningGame = [] { return std::optional<QString>(); };
    return safety;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The vault as another connection sees it: each item's id and record.
QList<QPair<qint64, QByteArray>> vaultHolds(const QString& path)
{
    // std::get throws when the vault did not open, so a bad path ends the test instead of passing
    // for an empty vault.
    auto opened = vault::Vault::open(path, vault::Vault::Access::Read);
    const vault::Vault& v = std::get<vault::Vault>(opened);
    const auto found = v.search({});
    QList<QPair<qint64, QByteArray>> held;
    for (const vault::StoredItem& item : std::get<std::vector<vault::StoredItem>>(found)) {
        const auto whole = v.item(item.id);
        const auto& stored = std::get<std::optional<vault::StoredItem>>(whole);
        // The search supplies the ids and a second lookup the record. An id that no longer
        // resolves stays in the list with empty bytes, so it still shows in a comparison.
        held << qMakePair(item.id, stored ? stored->record : QByteArray());
    }
    return held;
}

} // namespace

class TestLibraryMoves : public QObject {
    Q_OBJECT

private slots:
    // What another program did between the library's read and the move.
    void actsOnlyOnWhatItShows_data()
    {
        QTest::addColumn<QString>("move");   // take, move (to the other save), put (from the vault), delete
        QTest::addColumn<QString>("row");    // as the library showed it
        QTest::addColumn<QString>("change"); // none, the save's slot emptied, the vault's item replaced
        QTest::addColumn<QString>("says");   // empty: done
        const QString save = QStringLiteral("single_0.sv changed since the library read it");
        const QString vault = QStringLiteral("the vault changed since the library read it");
        // Taking inventory/1 out moves the bow from inventory/2 into it.
        QTest::newRow("take, another item in its place") << "take" << "single_0.sv:inventory/1" << "save inventory/1" << save;
        QTest::newRow("take, its place empty") << "take" << "single_0.sv:belt/0" << "save belt/0" << save;
        QTest::newRow("take, as shown") << "take" << "single_0.sv:inventory/1" << "none" << "";
        QTest::newRow("move, another item in its place") << "move" << "single_0.sv:inventory/1" << "save inventory/1" << save;
        QTest::newRow("move, as shown") << "move" << "single_0.sv:inventory/1" << "none" << "";
        QTest::newRow("put, another item in the vault") << "put" << "vault:1" << "vault" << vault;
        QTest::newRow("put, as shown") << "put" << "vault:1" << "none" << "";
        QTest::newRow("delete, another item in the vault") << "delete" << "vault:1" << "vault" << vault;
        QTest::newRow("delete, as shown") << "delete" << "vault:1" << "none" << "";
    }
    void actsOnlyOnWhatItShows()
    {
        QFETCH(QString, move);
        QFETCH(QString, row);
        QFETCH(QString, change);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves"), vaultPath = dir.filePath("vault.sqlite");
        QVERIFY(QDir().mkpath(saves));
        const QString save = saves + "/single_0.sv", other = saves + "/single_1.sv";
        // Both saves start from the same hero, and single_1.sv serves as the target of move and
        // put.
        const test::SinglePlayerSave hero;
        QVERIFY(hero.writeTo(save) && hero.writeTo(other));
        auto opened = Library::open(vaultPath);
        QVERIFY(std::holds_alternative<Library>(opened));
        Library& library = std::get<Library>(opened);
        vault::NewItem ring;
        // A potion record despite the variable's name. It is the first item added to a fresh
        // vault, and the rows naming vault:1 rely on it getting id 1.
        ring.record = test::itemOf(test::base::Potion, 368, 77);
        ring.file = dir.filePath("potion.itm");
        QVERIFY(std::holds_alternative<std::vector<qint64>>(library.vault().add({ring})));
        // Scan and search have to come before the outside change: rows then keeps what the library
        // showed, and shown points into it until the move.
        library.scan({LibraryFolder{saves, FolderKind::Added, true}});
        const auto rows = std::get<std::vector<LibraryItem>>(library.search({}, true));
        const auto shown = std::find_if(rows.begin(), rows.end(), [&](const LibraryItem& i) { return i.where == row; });
        QVERIFY(shown != rows.end());

        // Another program's change, through its own connection and file.
        if (change.startsWith("save ")) {
            auto edited = saves::EditableSave::open(save);
            // mid(5) drops "save ", so "save inventory/1" gives the place inventory/1.
            const auto place = std::get<saves::Place>(saves::parsePlace(change.mid(5)));
            QVERIFY(std::get<saves::EditableSave>(edited).remove(place, noGame()).done());
        } else if (change == "vault") {
            // A second connection removes item 1 and adds a potion whose record is built with 78
            // in place of 77, so the vault still holds one item, but not the one shown.
            auto v = std::get<vault::Vault>(vault::Vault::open(vaultPath, vault::Vault::Access::Change));
            QCOMPARE(std::get<bool>(v.remove(1)), true);
            vault::NewItem another = ring;
            another.record = test::itemOf(test::base::Potion, 368, 78);
            QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add({another})));
        }
        // Taken after the outside change and before the move, so a later difference can only come
        // from the move itself.
        const QByteArray saveBefore = readAll(save), otherBefore = readAll(other);
        const auto vaultBefore = vaultHolds(vaultPath);

        LibraryMoved moved;
        // Taking passes the file, slot and record of the shown row separately. The other calls get
        // the whole row, and move and put share one call, because the row itself tells whether the
        // item comes from a save or the vault.
        if (move == "take")
            moved = takeIntoVault(library.vault(), shown->item.file, shown->item.slot, shown->item.record, noGame());
        else if (move == "move" || move == "put")
            moved = putIntoSave(library.vault(), *shown, other, std::nullopt, noGame());
        else
            moved = deleteFromVault(library.vault(), *shown);
        if (says.isEmpty()) {
            QVERIFY2(moved.done, qPrintable(moved.why));
            return;
        }
        QCOMPARE(moved.why, says);
        // All three flags are checked, since a stale row has to be reported as stale as well as
        // refused.
        QVERIFY(moved.stale && moved.refused && !moved.done);
        QCOMPARE(readAll(save), saveBefore);
        // The target save and the vault are compared too, which catches a move that wrote one side
        // before noticing that the other had changed.
        QCOMPARE(readAll(other), otherBefore);
        QCOMPARE(vaultHolds(vaultPath), vaultBefore);
    }
};

// The Q_OBJECT class lives in this .cpp, so its moc output has to be included below for the
// program to link.
QTEST_GUILESS_MAIN(TestLibraryMoves)
#include "tst_librarymoves.moc"
