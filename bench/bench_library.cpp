// The library over 50 saves of the port's real size: the first scan (every
// save read, its items worked out and kept) against the floor of reading
// and decoding the saves' `game` files and inserting the same rows worked
// out beforehand; a second scan with nothing
// changed; one keystroke of the live search over 10,000 items; and dupe
// over the 50 saves and 10,000 vault items against the same search written
// by hand in SQL.

#include "generate/Regenerate.h"
#include "generate/Tables.h"
#include "library/Library.h"
#include "library/LiveFilter.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"
#include "vault/SaveItems.h"
#include "vault/SearchKeys.h"
#include "support/SinglePlayerSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace vandrel;

constexpr int Saves = 50;
constexpr int LiveItems = 10000;

// Items as the game makes them from monsters, of every base item that drops.
std::vector<QByteArray> madeItems(int count, std::uint32_t first)
{
    const generate::Rules rules(Game::Diablo, generate::Engine::Port);
    const generate::Tables& tables = generate::tablesFor(rules);
    std::vector<int> bases;
    for (std::size_t i = 1; i < tables.bases.size(); ++i)
        if (tables.bases[i].drop != generate::DropRate::Never)
            bases.push_back(int(i));
    std::vector<QByteArray> records;
    for (std::uint32_t seed = first; int(records.size()) < count; ++seed) {
        generate::PackedItem packed;
        packed.seed = seed * 2654435761u;
        packed.createInfo = std::uint16_t(1 + seed % 50);
        packed.baseIndex = std::uint16_t(bases[seed % bases.size()]);
        packed.identifiedAndQuality = 1;
        const generate::Regenerated made = generate::regenerate(packed, rules);
        if (made.outcome != generate::Outcome::Made)
            continue;
        const std::vector<std::uint8_t> bytes = generate::encodeRecord(made.item, Game::Diablo);
        records.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return records;
}

// A hero late in the game: every body slot worn, 25 items in the pack, a
// full belt, and eight levels' files, about 450 KB as the port writes it.
QByteArray heroSave(int n)
{
    const std::vector<QByteArray> items = madeItems(40, std::uint32_t(1 + 40 * n));
    test::GameFileBuilder game("RETL");
    game.hero("Aldric").gold(5000);
    std::size_t k = 0;
    for (int i = 0; i < 7; ++i)
        game.body(i, items[k++]);
    for (int j = 0; j < 25; ++j)
        game.inventory(j, items[k++]);
    game.inventoryCount(25);
    for (int b = 0; b < 8; ++b)
        game.belt(b, items[k++]);
    test::SinglePlayerSave s;
    auto encoded = [](const QByteArray& plain) { return saves::encodeInnerFile(plain, saves::SinglePlayerPassword); };
    std::vector<test::LayoutFile> files{{"hero", encoded(s.hero())}, {"game", encoded(game.bytes())}};
    QByteArray level(45600, '\0');
    for (int i = 0; i < level.size(); ++i)
        level[i] = char((i * 7919 + n) >> 5);
    for (int l = 0; l < 8; ++l)
        files.push_back({"perml0" + std::to_string(l), encoded(level), false});
    return test::gameLayoutArchive(files);
}

struct Fixture {
    QTemporaryDir dir;
    QString saves = dir.filePath("saves");
    std::vector<library::LibraryFolder> folders{{saves, library::FolderKind::Given, true}};
    qint64 bytes = 0;

    Fixture()
    {
        QDir().mkpath(saves);
        for (int n = 0; n < Saves; ++n) {
            const QByteArray save = heroSave(n);
            bytes += save.size();
            test::SinglePlayerSave::writeBytes(QStringLiteral("%1/single_%2.sv").arg(saves).arg(n), save);
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

library::Library opened(const QString& path)
{
    auto l = library::Library::open(path);
    if (const QString* why = std::get_if<QString>(&l))
        qFatal("%s", qPrintable(*why));
    return std::get<library::Library>(std::move(l));
}

void removeVault(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// From nothing: the cache made, every save read on the reading threads,
// each item's search columns worked out and kept.
void LibraryFirstScan(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath("first.sqlite");
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeVault(path);
        state.ResumeTiming();
        library::Library library = opened(path);
        const library::ScanReport report = library.scan(f.folders);
        if (report.read != Saves || !report.unreadable.empty())
            state.SkipWithError("not every save was read");
        state.PauseTiming();
        items = int(std::get<std::vector<library::LibraryItem>>(library.search({})).size());
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["bytes_per_save"] = double(f.bytes / Saves);
}
BENCHMARK(LibraryFirstScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same with the vault made already, as when the player has one: only
// the cache is empty.
void LibraryFirstScanVaultMade(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath("made.sqlite");
    removeVault(path);
    opened(path);
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto c = vault::sql::Connection::open(path, vault::sql::Connection::Mode::ReadWrite);
            std::get<vault::sql::Connection>(c).execute("DELETE FROM library_files");
        }
        state.ResumeTiming();
        library::Library library = opened(path);
        if (library.scan(f.folders).read != Saves)
            state.SkipWithError("not every save was read");
    }
}
BENCHMARK(LibraryFirstScanVaultMade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The rows a scan keeps for each save, worked out once beforehand.
struct SaveRows {
    QString path;
    std::vector<vault::NewItem> items;
};

const std::vector<SaveRows>& rowsOfEverySave()
{
    static const std::vector<SaveRows> rows = [] {
        std::vector<SaveRows> all;
        for (const QString& name : QDir(fixture().saves).entryList(QDir::Files)) {
            SaveRows save{fixture().saves + u'/' + name, {}};
            auto read = vault::readSaveItems(save.path);
            const auto& items = std::get<vault::SaveItems>(read);
            for (const saves::SavedItem& saved : items.contents.items) {
                vault::NewItem item = items.newItem(saved);
                item.facts = vault::itemFacts(item.record, item.origin);
                save.items.push_back(std::move(item));
            }
            all.push_back(std::move(save));
        }
        return all;
    }();
    return rows;
}

vault::sql::Statement prepared(const vault::sql::Connection& db, const QString& text)
{
    auto s = db.prepare(text);
    if (const QString* why = std::get_if<QString>(&s))
        qFatal("%s", qPrintable(*why));
    return std::get<vault::sql::Statement>(std::move(s));
}

// The floor: the least any cache of the saves must do.  Each save's
// archive opened and its `game` file read and decoded, one save after the
// other, and the same rows the scan keeps, worked out beforehand, inserted
// into a made vault in one transaction with statements prepared once.
void LibraryScanFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::vector<SaveRows>& rows = rowsOfEverySave();
    const QString path = f.dir.filePath("floor.sqlite");
    removeVault(path);
    opened(path);
    auto opened = vault::sql::Connection::open(path, vault::sql::Connection::Mode::ReadWrite);
    const auto& db = std::get<vault::sql::Connection>(opened);
    db.execute("PRAGMA synchronous = NORMAL");
    QStringList columns, marks;
    for (const vault::SearchKey* key : vault::numberKeys()) {
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(key->column.data(), qsizetype(key->column.size())));
        marks << QStringLiteral("?");
    }
    vault::sql::Statement addFile =
        prepared(db, QStringLiteral("INSERT INTO library_files (path, device, inode, size, mtime, error, hero) VALUES (?, 0, 0, 0, 0, NULL, ?)"));
    vault::sql::Statement addItem = prepared(
        db, QStringLiteral("INSERT INTO library_items (file, record, hellfire, packed, shareware, multiplayer, from_file, from_hero, from_slot, "
                           "name, stored_name, identified_name, base, quality, prefix, suffix, unique_name, identified, genuine, %1) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2)")
                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    vault::sql::Statement addText = prepared(db, QStringLiteral("INSERT INTO library_text (rowid, names, lines) VALUES (?, ?, ?)"));
    std::vector<vault::sql::Value> values;
    for (auto _ : state) {
        state.PauseTiming();
        db.execute("DELETE FROM library_files");
        state.ResumeTiming();
        db.execute("BEGIN IMMEDIATE");
        for (const SaveRows& save : rows) {
            auto inner = saves::openInnerFiles(save.path);
            auto& files = *std::get<std::unique_ptr<saves::InnerFiles>>(inner);
            const auto game = files.read("game");
            auto plain = saves::decodeInnerFile(std::get<QByteArray>(game), saves::SinglePlayerPassword);
            benchmark::DoNotOptimize(plain);
            addFile.reset();
            addFile.bindAll({vault::sql::RawText{QFile::encodeName(save.path)}, save.items.front().hero});
            addFile.step();
            const qint64 file = db.lastInsertId();
            for (const vault::NewItem& item : save.items) {
                const vault::ItemFacts& facts = *item.facts;
                values = {file, item.record, qint64(0), item.packed ? vault::sql::Value(*item.packed) : vault::sql::Value(), qint64(0), qint64(0),
                          vault::sql::RawText{QFile::encodeName(item.file)}, item.hero, item.slot, facts.name, facts.storedName,
                          facts.identifiedName, facts.base, qint64(facts.quality), facts.prefix, facts.suffix, facts.unique,
                          qint64(facts.identified), facts.genuine ? vault::sql::Value(qint64(*facts.genuine)) : vault::sql::Value()};
                for (const qint64 n : facts.numbers)
                    values.emplace_back(n);
                addItem.reset();
                addItem.bindAll(values);
                addItem.step();
                addText.reset();
                addText.bindAll({db.lastInsertId(), facts.names, facts.lines});
                addText.step();
            }
        }
        db.execute("COMMIT");
    }
}
BENCHMARK(LibraryScanFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing changed since the last scan: the library opened, every save
// looked at and found as it was.
void LibraryRescan(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath("again.sqlite");
    removeVault(path);
    opened(path).scan(f.folders);
    for (auto _ : state) {
        library::Library library = opened(path);
        const library::ScanReport report = library.scan(f.folders);
        if (report.read != 0 || report.saves != Saves)
            state.SkipWithError("a save was read again");
    }
}
BENCHMARK(LibraryRescan)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 items: the 50 saves' 2,000 and 8,000 in the vault.
struct LiveFixture {
    QString path = fixture().dir.filePath("live.sqlite");
    std::optional<library::Library> library;
    std::optional<library::LiveFilter> live;

    LiveFixture()
    {
        removeVault(path);
        library.emplace(opened(path));
        library->scan(fixture().folders);
        std::vector<vault::NewItem> kept;
        for (const QByteArray& record : madeItems(LiveItems - Saves * 40, 1000000)) {
            vault::NewItem item;
            item.record = record;
            item.file = QStringLiteral("/home/player/items/kept.itm");
            kept.push_back(item);
        }
        if (!std::holds_alternative<std::vector<qint64>>(library->vault().add(kept)))
            qFatal("the vault took no items");
        live.emplace(*library);
        if (live->reload() || live->items().size() != std::size_t(LiveItems))
            qFatal("the library does not hold %d items", LiveItems);
    }
};

// One keystroke: the text as typed so far parsed, searched and the list of
// shown items made anew.  /0 the last letter of "sword dam>=5" (a word and
// a number), /1 a search box emptied (every item shown), /2 "plate".
void LiveSearchKeystroke(benchmark::State& state)
{
    static LiveFixture f;
    const QString texts[] = {QStringLiteral("sword dam>=5"), QString(), QStringLiteral("plate"), QStringLiteral("swo | axe | bow | plate")};
    const QString text = texts[state.range(0)];
    std::size_t shown = 0;
    for (auto _ : state) {
        if (const auto why = f.live->setSearch(text))
            state.SkipWithError(qPrintable(*why));
        shown = f.live->shown().size();
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(LiveSearchKeystroke)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The 50 saves and 10,000 items in the vault, one in fifty of them a copy
// of an item of a save: twins across the saves and the vault.
struct DupeFixture {
    QString path = fixture().dir.filePath("dupe.sqlite");
    std::optional<library::Library> library;

    DupeFixture()
    {
        removeVault(path);
        library.emplace(opened(path));
        library->scan(fixture().folders);
        const auto saved = std::get<std::vector<library::LibraryItem>>(library->search({}, true));
        std::vector<vault::NewItem> kept;
        const std::vector<QByteArray> made = madeItems(LiveItems, 2000000);
        for (std::size_t i = 0; i < made.size(); ++i) {
            vault::NewItem item;
            item.record = i % 50 == 0 ? saved[i / 50 % saved.size()].item.record : made[i];
            item.file = QStringLiteral("/home/player/items/kept.itm");
            kept.push_back(item);
        }
        if (!std::holds_alternative<std::vector<qint64>>(library->vault().add(kept)))
            qFatal("the vault took no items");
    }
};

DupeFixture& dupeFixture()
{
    static DupeFixture f;
    return f;
}

// dupe as every face runs it: the search read and turned into SQL, which
// items match asked of SQLite.
void LibraryDupe(benchmark::State& state)
{
    DupeFixture& f = dupeFixture();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto query = f.library->vault().parse(QStringLiteral("dupe"));
        const auto keys = f.library->matchingKeys(std::get<vault::SearchQuery>(query));
        found = std::get<std::vector<qint64>>(keys).size();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(LibraryDupe)->Unit(benchmark::kMillisecond);

// The same written by hand: the twins grouped once, then joined to the
// saves' items and the vault's.
void LibraryDupeFloor(benchmark::State& state)
{
    DupeFixture& f = dupeFixture();
    auto opened = vault::sql::Connection::open(f.path, vault::sql::Connection::Mode::ReadWrite);
    const auto& db = std::get<vault::sql::Connection>(opened);
    vault::sql::Statement s = prepared(
        db, QStringLiteral("WITH twins AS (SELECT h, s, b FROM (SELECT hellfire AS h, substr(record, 1, 6) AS s, substr(record, 361, 4) AS b "
                           "FROM library_items UNION ALL SELECT hellfire, substr(record, 1, 6), substr(record, 361, 4) FROM items) "
                           "GROUP BY h, s, b HAVING count(*) > 1) "
                           "SELECT t.id FROM library_items AS t JOIN twins ON t.hellfire = twins.h AND substr(t.record, 1, 6) = twins.s "
                           "AND substr(t.record, 361, 4) = twins.b "
                           "UNION ALL SELECT -t.id FROM items AS t JOIN twins ON t.hellfire = twins.h AND substr(t.record, 1, 6) = twins.s "
                           "AND substr(t.record, 361, 4) = twins.b"));
    std::size_t found = 0;
    for (auto _ : state) {
        s.reset();
        std::vector<qint64> keys;
        while (s.step().value_or(false))
            keys.push_back(s.integer(0));
        found = keys.size();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(LibraryDupeFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // None of the user's own folders or vault.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
