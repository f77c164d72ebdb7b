// The library: which folders it reads, what it reads again and what not, a
// save it cannot read among others, and the grail over what it found.

#include "library/Grail.h"
#include "library/Library.h"
#include "library/LibraryFolders.h"
#include "library/LiveFilter.h"
#include "library/Twins.h"
#include "support/SaveScenes.h"
#include "support/RecordBuilder.h"
#include "support/SinglePlayerSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vandrel;
using namespace vandrel::library;

namespace {

// Runs the library against made-up saves and vault items, and compares what its searches and scans
// return with lists written out here. The helpers turn the variants of Library::open and search
// into plain values and end the whole run on an error, so the tests only handle results. A
// scanning test writes its files, opens a database of its own below the shared temporary folder,
// scans, and then searches. All of them rely on initTestCase having pointed the environment into
// that folder first.
Library opened(const QString& vaultPath)
{
    auto library = Library::open(vaultPath);
    if (const QString* why = std::get_if<QString>(&library))
        qFatal("%s", qPrintable(*why));
    return std::get<Library>(std::move(library));
}

// An empty text sets no condition, so every item comes back. The text must parse: std::get throws
// when parseSearch returned an error instead of a query.
std::vector<LibraryItem> everything(const Library& library, const QString& text = {})
{
    const auto query = vault::parseSearch(text);
    const auto found = library.search(std::get<vault::SearchQuery>(query));
    if (const QString* why = std::get_if<QString>(&found))
        qFatal("%s", qPrintable(*why));
    return std::get<std::vector<LibraryItem>>(found);
}

// Keeps the order of the search, so a comparison with a list checks the sorting as well as the
// hits. A place reads "single_0.sv:body/head" for a save and "vault:1" for a vault item.
QStringList wheres(const std::vector<LibraryItem>& items)
{
    QStringList list;
    for (const LibraryItem& item : items)
        list << item.where;
    return list;
}

// A unique item record as the game keeps it: its unique's number in the
// game's table, identified.
QByteArray uniqueRecord(int uid, const char* name, int baseIndex)
{
    // The name is written twice, at 61 and 125, which leaves 64 bytes for the first copy. A uid of
    // 0 is a real unique, not a missing one: the grail test finds its first entry with it.
    return test::RecordBuilder(368)
        .int32(4, 1)
        .int32(56, 1)
        .byte(60, 2)
        .text(61, name)
        .text(125, name)
        .int32(308, uid)
        .bytes(332, {0xFF, 0xFF})
        .int32(360, baseIndex)
        .record(368);
}

// Gives a file a new time without touching its bytes, so a scan can notice the change by the time
// alone. A failed check here leaves only this helper; the calling test runs on.
void setMtime(const QString& path, qint64 seconds)
{
    // The first entry is the access time, the second the modification time.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once by initTestCase; foldersOfThisProcess builds an expected path from it.
    QString m_home;

private slots:
    // Must come before the first QSettings or currentFolderPlaces call, as those take their paths
    // from these variables.
    void initTestCase()
    {
        // Nothing of the user's own: their saves, settings or vault.
        m_home = m_dir.filePath("home");
        QVERIFY(QDir().mkpath(m_home));
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    }

    // The last row shows how duplicates fall out: of three added and two given folders three
    // remain. The port's own folder is already listed, "/saves/a" keeps its first kind,
    // "/saves/b/" loses its slash and "/saves/c/../d" becomes "/saves/d".
    void foldersFound_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("expected"); // kind letter and path
        QTest::newRow("the port's own, by XDG_DATA_HOME")
            << "/h" << "/x" << QStringList() << QStringList()
            << QStringList{"P /x/diasurgical/devilution", "F /h/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution"};
        QTest::newRow("below the home without XDG_DATA_HOME, or with a relative one")
            << "/h" << "rel" << QStringList() << QStringList()
            << QStringList{"P /h/.local/share/diasurgical/devilution", "F /h/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution"};
        QTest::newRow("added and given, each folder once")
            << "/h" << "" << QStringList{"/saves/a", "/saves/b/", "/h/.local/share/diasurgical/devilution"}
            << QStringList{"/saves/a", "/saves/c/../d"}
            << QStringList{"P /h/.local/share/diasurgical/devilution", "F /h/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution",
                           "A /saves/a", "A /saves/b", "G /saves/d"};
    }
    void foldersFound()
    {
        QFETCH(QString, home);
        QFETCH(QString, xdg);
        QFETCH(QStringList, added);
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        FolderPlaces places{home, xdg, {}, added, given};
        QStringList got;
        for (const LibraryFolder& f : libraryFolders(places)) {
            // The kind's number picks the letter, so the letters must stay in the order of
            // FolderKind's values.
            const char* kinds = "PFGAG";
            got << QString(QLatin1Char(kinds[int(f.kind)])) + u' ' + f.path;
            QVERIFY(!f.exists); // none of them is on this machine
        }
        QCOMPARE(got, expected);
    }

    // From the environment and the settings: the game data folder and the
    // added ones, as one text or a list; existing folders say so.
    void foldersOfThisProcess()
    {
        // Lies below the XDG_DATA_HOME set in initTestCase, so it is found as the port's own
        // folder.
        const QString port = m_dir.filePath("data/diasurgical/devilution");
        const QString gameData = m_dir.filePath("game");
        const QString added = m_dir.filePath("added");
        for (const QString& folder : {port, gameData, added})
            QVERIFY(QDir().mkpath(folder));
        {
            // The block ends the object's life before the folders are asked for, and its
            // destructor writes the values out.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Vandrel", "Vandrel");
            settings.setValue("GameData/Folder", gameData);
            settings.setValue(AddedFoldersKey, QStringList{added, m_dir.filePath("gone")});
        }
        const auto folders = libraryFolders(currentFolderPlaces({m_dir.filePath("given")}));
        QStringList got;
        for (const LibraryFolder& f : folders)
            got << QStringLiteral("%1 %2").arg(f.path, f.exists ? "yes" : "no");
        // Folders that do not exist, "gone" and "given" here, are listed too and only marked "no".
        QCOMPARE(got, (QStringList{port + " yes", m_home + "/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution no",
                                   gameData + " yes", added + " yes", m_dir.filePath("gone") + " no", m_dir.filePath("given") + " no"}));
        // A single text instead of a list must come back as a list of one. The temporary object
        // writes it out at the end of this statement.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vandrel", "Vandrel").setValue(AddedFoldersKey, added);
        QCOMPARE(currentFolderPlaces().added, QStringList{added});
    }

    // A save that cannot be read is listed once with why, and the saves
    // after it are read all the same; a second scan reads only what changed,
    // and a save that is gone is gone from the results.
    void scansReadWhatChanged()
    {
        const QString folder = m_dir.filePath("scan");
        QVERIFY(QDir().mkpath(folder));
        test::SinglePlayerSave hero;
        QVERIFY(hero.writeTo(folder + "/single_0.sv"));
        QVERIFY(test::SinglePlayerSave::writeBytes(folder + "/single_1.sv", QByteArray(4096, 'z')));
        QVERIFY(hero.writeTo(folder + "/single_2.sv"));
        QVERIFY(test::SinglePlayerSave::writeBytes(folder + "/notes.txt", "not a save"));
        const std::vector<LibraryFolder> folders{{folder, FolderKind::Given, true}};

        Library library = opened(m_dir.filePath("scan.sqlite"));
        QStringList readNow;
        auto progress = [&](int, int, const QString& path, bool read) {
            if (read)
                readNow << QFileInfo(path).fileName();
        };
        // As the window lists a save the moment the scan on its own thread
        // reports it: by then another connection sees what was kept of it.
        Library window = opened(m_dir.filePath("scan.sqlite"));
        QList<std::size_t> listedByWindow;
        ScanReport first = library.scan(folders, [&](int done, int total, const QString& path, bool read) {
            progress(done, total, path, read);
            window.adopt(path);
            listedByWindow << everything(window).size();
        });
        QCOMPARE(listedByWindow, (QList<std::size_t>{6, 6, 12}));
        QVERIFY2(!first.failure, qPrintable(first.failure.value_or(QString())));
        QCOMPARE(first.saves, 3);
        QCOMPARE(readNow, (QStringList{"single_0.sv", "single_1.sv", "single_2.sv"}));
        QCOMPARE(first.unreadable.size(), std::size_t(1));
        QCOMPARE(first.unreadable[0].path, folder + "/single_1.sv");
        QVERIFY(!first.unreadable[0].why.isEmpty() && !first.unreadable[0].why.contains('\n'));
        const QStringList places{"body/head", "body/left-hand", "inventory/0", "inventory/1", "inventory/2", "belt/0"};
        QStringList expected;
        for (const char* save : {"single_0.sv", "single_2.sv"})
            for (const QString& slot : places)
                expected << QLatin1String(save) + u':' + slot;
        auto all = everything(library);
        QCOMPARE(wheres(all), expected);
        QCOMPARE(all[0].item.hero, QStringLiteral("Aldric"));
        QCOMPARE(wheres(everything(library, "base:bow")), (QStringList{"single_0.sv:inventory/2", "single_2.sv:inventory/2"}));

        // Another program's connection sees the same cache; nothing changed.
        Library again = opened(m_dir.filePath("scan.sqlite"));
        readNow.clear();
        ScanReport second = again.scan(folders, progress);
        QCOMPARE(readNow, QStringList());
        QCOMPARE(second.read, 0);
        QCOMPARE(second.unreadable.size(), std::size_t(1)); // still listed, from what was kept
        QCOMPARE(wheres(everything(again)), expected);

        // The same size and a new time, or new bytes: read again.
        setMtime(folder + "/single_0.sv", 1000000);
        QVERIFY(test::SinglePlayerSave::writeBytes(folder + "/single_1.sv", QByteArray(4000, 'y')));
        QVERIFY(QFile::remove(folder + "/single_2.sv"));
        readNow.clear();
        ScanReport third = again.scan(folders, progress);
        QCOMPARE(readNow, (QStringList{"single_0.sv", "single_1.sv"}));
        QCOMPARE(third.saves, 2);
        QCOMPARE(third.unreadable.size(), std::size_t(1));
        QCOMPARE(wheres(everything(again)).size(), places.size());
        QVERIFY(wheres(everything(again)).startsWith("single_0.sv:body/head"));
    }

    // Only the saves of the folders read this time are listed, and the
    // vault's items follow them; the user's text never changes the SQL.
    void searchesSavesAndVault()
    {
        const QString a = m_dir.filePath("a"), b = m_dir.filePath("b");
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        QVERIFY(test::SinglePlayerSave().writeTo(a + "/single_0.sv"));
        QVERIFY(test::SinglePlayerSave().writeTo(b + "/single_5.sv"));
        Library library = opened(m_dir.filePath("both.sqlite"));
        library.scan({{a, FolderKind::Given, true}, {b, FolderKind::Given, true}});
        QCOMPARE(everything(library).size(), std::size_t(12));
        vault::NewItem kept;
        kept.record = uniqueRecord(0, "Cleaver", 6);
        kept.file = "/items/cleaver.itm";
        auto v = vault::Vault::open(m_dir.filePath("both.sqlite"), vault::Vault::Access::Change);
        QVERIFY(std::holds_alternative<std::vector<qint64>>(std::get<vault::Vault>(v).add({kept})));

        library.scan({{b, FolderKind::Given, true}});
        QCOMPARE(wheres(everything(library, "potion")), (QStringList{"single_5.sv:inventory/0", "single_5.sv:belt/0"}));
        QCOMPARE(wheres(everything(library, "unique")), QStringList{"vault:1"});
        QCOMPARE(everything(library, "hero:\"');DROP_TABLE_library_items;%\"").size(), std::size_t(0));
        QCOMPARE(everything(library).size(), std::size_t(7));

        // As the player types: each text filters the items read once; a
        // malformed one says why and leaves the list as it was.
        LiveFilter live(library);
        QCOMPARE(live.reload(), std::nullopt);
        QCOMPARE(live.shown().size(), std::size_t(7));
        struct Typed {
            const char* text;
            std::vector<int> shown;
            bool malformed;
        };
        for (const Typed& typed : {Typed{"potion", {2, 5}, false}, Typed{"potion life>", {2, 5}, true}, Typed{"potion lif", {}, false},
                                   Typed{"cleaver", {6}, false}, Typed{"-unique -bow", {0, 1, 2, 3, 5}, false}}) {
            const auto why = live.setSearch(QLatin1String(typed.text));
            QCOMPARE(why.has_value(), typed.malformed);
            QCOMPARE(live.shown(), typed.shown);
        }
        QCOMPARE(live.items()[6].where, QStringLiteral("vault:1"));
    }

    // Twins anywhere the library reads: the same hero's save in two folders
    // holds the same items twice; the vault holds a played copy of one of
    // them (the same item to the game, not the same bytes) and a byte-for-
    // byte copy of a stash's ring.
    void dupesAndCopiesEverywhere()
    {
        const QString a = m_dir.filePath("twins-a"), b = m_dir.filePath("twins-b");
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        QVERIFY(test::SinglePlayerSave().writeTo(a + "/single_0.sv"));
        QVERIFY(test::SinglePlayerSave().writeTo(b + "/single_3.sv"));
        test::scene::Stash stash;
        stash.items.resize(2); // the plate and the bow
        QVERIFY(stash.writeTo(b + "/stash.sv"));
        const QString path = m_dir.filePath("twins.sqlite");
        Library library = opened(path);
        const std::vector<LibraryFolder> folders{{a, FolderKind::Given, true}, {b, FolderKind::Given, true}};
        library.scan(folders);
        const auto saved = everything(library, "");
        const auto helm = std::find_if(saved.begin(), saved.end(), [](const LibraryItem& i) { return i.where == "single_0.sv:body/head"; });
        const auto bow = std::find_if(saved.begin(), saved.end(), [](const LibraryItem& i) { return i.where == "stash.sv:stash/1"; });
        QVERIFY(helm != saved.end() && bow != saved.end());
        const auto all = library.search(std::get<vault::SearchQuery>(vault::parseSearch(QString())), true);
        const auto& records = std::get<std::vector<LibraryItem>>(all);
        auto recordAt = [&](const QString& where) {
            for (const LibraryItem& i : records)
                if (i.where == where)
                    return i.item.record;
            return QByteArray();
        };
        vault::NewItem played, copied;
        played.record = recordAt("single_0.sv:body/head");
        played.record[236] = char(played.record[236] - 1); // a point of durability lost
        copied.record = recordAt("stash.sv:stash/1");
        played.file = copied.file = "/items/kept.itm";
        QVERIFY(std::holds_alternative<std::vector<qint64>>(library.vault().add({played, copied})));
        library.scan(folders);

        const auto dupes = everything(library, "dupe");
        QCOMPARE(wheres(dupes).size(), 6 + 6 + 1 + 2); // both heroes, the stash's bow, the vault's two
        QVERIFY(!wheres(dupes).contains("stash.sv:stash/0")); // the plate is alone
        QCOMPARE(wheres(everything(library, "copy")).size(), 6 + 6 + 1 + 1);
        QVERIFY(wheres(everything(library, "copy")).contains("vault:2"));
        QVERIFY(!wheres(everything(library, "copy")).contains("vault:1"));
        QCOMPARE(wheres(everything(library, "dupe base:helm")), (QStringList{"single_0.sv:body/head", "single_3.sv:body/head", "vault:1"}));
        QCOMPARE(wheres(everything(library, "-dupe")), QStringList{"stash.sv:stash/0"});
        // The vault's own search knows only the vault: none of its items has a twin there.
        QCOMPARE(std::get<std::vector<vault::StoredItem>>(library.vault().search(std::get<vault::SearchQuery>(vault::parseSearch("dupe")))).size(),
                 std::size_t(0));

        // Each says where its twins are, itself left out.
        const auto found = library.search(std::get<vault::SearchQuery>(vault::parseSearch("base:helm")), true);
        const auto& helms = std::get<std::vector<LibraryItem>>(found);
        QCOMPARE(twinsOf(helms, records, TwinKind::SameItem).front(), (QStringList{"single_3.sv:body/head"}));
        const auto again = library.search(std::get<vault::SearchQuery>(vault::parseSearch(QString())), true);
        const auto& every = std::get<std::vector<LibraryItem>>(again);
        QCOMPARE(twinsOf(helms, every, TwinKind::SameItem).front(), (QStringList{"single_3.sv:body/head", "vault:1"}));
        QCOMPARE(twinsOf(helms, every, TwinKind::SameBytes).front(), (QStringList{"single_3.sv:body/head"}));
        QCOMPARE(twinsAskedFor(std::get<vault::SearchQuery>(vault::parseSearch("copy | dupe"))), std::optional(TwinKind::SameItem));
        QCOMPARE(twinsAskedFor(std::get<vault::SearchQuery>(vault::parseSearch("-(copy)"))), std::optional(TwinKind::SameBytes));

        // What the window counts of what matches: where it is.
        LiveFilter live(library);
        QCOMPARE(live.reload(), std::nullopt);
        QCOMPARE(live.setSearch("dupe"), std::nullopt);
        const LiveFilter::Counts c = live.counts();
        QCOMPARE((QList<int>{c.items, c.onHeroes, c.heroes, c.inStashes, c.stashes, c.inVault}), (QList<int>{15, 12, 2, 1, 1, 2}));
        QCOMPARE(live.twinsOfShown(0), (QStringList{"single_3.sv:body/head", "vault:1"}));
        QCOMPARE(live.setSearch("helm"), std::nullopt);
        QCOMPARE(live.twinsOfShown(0), QStringList());
    }

    // A unique once listed stays found, with where and when it was last
    // seen, after it has left the library; each game remembers its own.
    void grailRemembers()
    {
        Library library = opened(m_dir.filePath("remember.sqlite"));
        vault::NewItem cleaver;
        cleaver.record = uniqueRecord(0, "Cleaver", 6);
        cleaver.file = "/items/cleaver.itm";
        QVERIFY(std::holds_alternative<std::vector<qint64>>(library.vault().add({cleaver})));
        library.scan({});
        auto entries = [&](Game game) {
            const auto seen = library.seenUniques(game == Game::Hellfire);
            return grail(game, everything(library, "unique"), std::get<std::vector<SeenUnique>>(seen));
        };
        QCOMPARE(entries(Game::Diablo)[0].where, QStringList{"vault:1"});

        // Sold: nothing the library reads has it any more.
        QCOMPARE(std::get<bool>(library.vault().remove(1)), true);
        library.scan({});
        const auto diablo = entries(Game::Diablo);
        QVERIFY(diablo[0].where.isEmpty());
        QVERIFY(diablo[0].found());
        QCOMPARE(diablo[0].lastWhere, QStringLiteral("vault:1"));
        QVERIFY(QDateTime::fromString(diablo[0].lastSeen, Qt::ISODate).isValid());
        QCOMPARE(grailShown(diablo, GrailShown::Found).size(), std::size_t(1));
        QCOMPARE(grailShown(diablo, GrailShown::Missing).size(), diablo.size() - 1);
        QCOMPARE(foundCount(entries(Game::Hellfire)), 0);
        // Another program's library remembers it too: it is in the vault's file.
        Library other = opened(m_dir.filePath("remember.sqlite"));
        QCOMPARE(std::get<std::vector<SeenUnique>>(other.seenUniques(false)).size(), std::size_t(1));
    }

    // The grail: every unique of the game, found where the player has it,
    // items of the other game not counted.
    void grailOverTwoUniques()
    {
        const QString path = m_dir.filePath("grail.sqlite");
        auto opening = vault::Vault::open(path, vault::Vault::Access::Change);
        // Refers into opening, which has to stay alive as long as v is used.
        vault::Vault& v = std::get<vault::Vault>(opening);
        vault::NewItem cleaver, crown, hellfireCrown;
        cleaver.record = uniqueRecord(0, "Cleaver", 6);
        crown.record = uniqueRecord(1, "Undead Crown", 52);
        hellfireCrown = crown;
        // A Hellfire record is four bytes longer; the Diablo record fills its first 368 bytes.
        hellfireCrown.record = test::RecordBuilder(372).record(372);
        hellfireCrown.record.replace(0, 368, crown.record);
        hellfireCrown.origin.hellfire = true;
        // Has to run before add, because the list passed there copies the items.
        for (vault::NewItem* item : {&cleaver, &crown, &hellfireCrown})
            item->file = "/items/unique.itm";
        QVERIFY(std::holds_alternative<std::vector<qint64>>(v.add({cleaver, crown, hellfireCrown})));
        Library library = opened(path);
        // No folders means no saves, so only the vault's items remain.
        library.scan({});

        const auto diablo = grail(Game::Diablo, everything(library));
        QCOMPARE(foundCount(diablo), 2);
        // The record says "Cleaver", so this name comes from the game's table by the unique's
        // number, 0.
        QCOMPARE(diablo[0].name, QStringLiteral("The Butcher's Cleaver"));
        QCOMPARE(diablo[0].base, QStringLiteral("Cleaver"));
        QCOMPARE(diablo[0].where, QStringList{"vault:1"});
        QCOMPARE(diablo[1].where, QStringList{"vault:2"});
        QVERIFY(!diablo[2].found());
        const auto hellfire = grail(Game::Hellfire, everything(library));
        QVERIFY(hellfire.size() > diablo.size());
        // Only the third item is marked as Hellfire. Its unique has number 1 in both games' lists.
        QCOMPARE(foundCount(hellfire), 1);
        QCOMPARE(hellfire[1].where, QStringList{"vault:3"});
    }
};

// Starts without a display, since nothing here draws.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
