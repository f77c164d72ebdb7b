// The vault against the floors of the same work written by hand in SQL, on
// the same kind of database in the same run: a search for a word and two
// numbers over 100,000 items, and 10,000 item files added by one
// `vault add`.  Also the vault's size per item.

#include "cli/Commands.h"
#include "generate/Regenerate.h"
#include "generate/Tables.h"
#include "vault/ItemFacts.h"
#include "vault/SearchKeys.h"
#include "vault/Sqlite.h"
#include "vault/Vault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using namespace vandrel;

// Two fixtures turn the same kind of made items into a filled vault and into item files with their
// raw records, and the product's path and the hand-written path are timed on that shared data. The
// search benchmarks only read the one vault, while the add benchmarks start each pass from a new
// empty one. Fixtures are built on first use, ahead of the timed loops, so making items never
// counts. The `found` counters of the two searches should agree, or the two times are not of the
// same work.
constexpr int SearchedItems = 100000;
constexpr int AddedItems = 10000;
// VaultSearchFloor spells this search out again in SQL, so a change to the word or to either
// number has to be made in both places.
const QString Search = QStringLiteral("sword dam>=50 tohit>=10");

// Items as the game makes them from a monster, across every base item that
// drops and every level: their names, affixes and numbers spread as a
// player's would.
std::vector<QByteArray> madeItems(int count)
{
    // Everything below follows from a counter and not from a random source, so each run asks for
    // the same items.
    const generate::Rules rules(Game::Diablo, generate::Engine::Port);
    const generate::Tables& tables = generate::tablesFor(rules);
    std::vector<int> bases;
    // What is kept is the index into the table, because a packed item names its base by that
    // index. Entry 0 is left out.
    for (std::size_t i = 1; i < tables.bases.size(); ++i)
        if (tables.bases[i].drop != generate::DropRate::Never)
            bases.push_back(int(i));
    std::vector<QByteArray> records;
    // The loop counts the records made, not the seeds tried: a seed that makes no item is passed
    // over and the next one takes its place.
    for (std::uint32_t seed = 1; int(records.size()) < count; ++seed) {
        generate::PackedItem packed;
        // Unsigned arithmetic wraps at 2^32, and the factor is odd, so different counters still
        // give different seeds that lie far apart: 1 gives 2654435761 and 2 gives 1013904226.
        packed.seed = seed * 2654435761u;
        // Runs through 1 to 50 and never gives 0: counter 49 gives 50, counter 50 gives 1.
        packed.createInfo = std::uint16_t(1 + seed % 50);
        packed.baseIndex = std::uint16_t(bases[seed % bases.size()]);
        packed.identifiedAndQuality = 1;
        const generate::Regenerated made = generate::regenerate(packed, rules);
        if (made.outcome != generate::Outcome::Made)
            continue;
        const std::vector<std::uint8_t> bytes = generate::encodeRecord(made.item, Game::Diablo);
        // The byte array takes its own copy, as `bytes` is gone at the end of this pass.
        records.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return records;
}

vault::Vault openVault(const QString& path)
{
    // The result holds either the vault or the reason it could not be opened. qFatal does not
    // return, so the std::get below always finds a vault.
    auto v = vault::Vault::open(path, vault::Vault::Access::Change);
    if (const QString* why = std::get_if<QString>(&v))
        qFatal("%s", qPrintable(*why));
    return std::get<vault::Vault>(std::move(v));
}

vault::sql::Connection connect(const QString& path)
{
    auto c = vault::sql::Connection::open(path, vault::sql::Connection::Mode::ReadWrite);
    if (!std::holds_alternative<vault::sql::Connection>(c))
        qFatal("cannot open %s", qPrintable(path));
    auto db = std::get<vault::sql::Connection>(std::move(c));
    // SQLite keeps this setting per connection and not in the file, so it is set on each one
    // opened here. With it a commit waits for the disk, and that wait is part of the floor's time.
    db.execute("PRAGMA synchronous = FULL");
    return db;
}

struct SearchFixture {
    QTemporaryDir dir;
    // Built from `dir`, which therefore has to stay declared before it.
    QString path = dir.filePath("vault.sqlite");
    qint64 bytesPerItem = 0;

    SearchFixture()
    {
        vault::Vault v = openVault(path);
        // All the items go to the vault in a single call. They share one file, hero and slot, so
        // only the record differs between them.
        std::vector<vault::NewItem> items;
        for (const QByteArray& record : madeItems(SearchedItems)) {
            vault::NewItem item;
            item.record = record;
            item.file = QStringLiteral("/home/player/.local/share/diasurgical/devilution/single_0.sv");
            item.hero = QStringLiteral("Aldric");
            item.slot = QStringLiteral("inventory/0");
            items.push_back(item);
        }
        if (!std::holds_alternative<std::vector<qint64>>(v.add(items)))
            qFatal("the vault took no items");
        // What the file holds once the log is folded into it.
        connect(path).execute("PRAGMA wal_checkpoint(TRUNCATE)");
        // Only the main file is measured, so without the checkpoint above, rows still in the log
        // would be missed. The division drops the fraction: 123,456,789 bytes would give 1234.
        bytesPerItem = QFileInfo(path).size() / SearchedItems;
    }
};

SearchFixture& searchFixture()
{
    // Built once, although the library may call a benchmark several times to settle its iteration
    // count, and not at all when a filter leaves out both searches.
    static SearchFixture f;
    return f;
}

void VaultSearch(benchmark::State& state)
{
    SearchFixture& f = searchFixture();
    const vault::Vault v = openVault(f.path);
    std::size_t found = 0;
    for (auto _ : state) {
        // Parsing stands inside the loop because it is part of what a search costs, as preparing
        // the SQL is in the floor.
        const auto query = vault::parseSearch(Search);
        const auto items = v.search(std::get<vault::SearchQuery>(query));
        found = std::get<std::vector<vault::StoredItem>>(items).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    state.counters["bytes_per_item"] = double(f.bytesPerItem);
}
BENCHMARK(VaultSearch)->Unit(benchmark::kMillisecond);

// The same search as one would write it by hand: the full-text match joined
// to the items, the two numbers, the same columns read into the same
// values.
void VaultSearchFloor(benchmark::State& state)
{
    SearchFixture& f = searchFixture();
    const vault::sql::Connection db = connect(f.path);
    // The order matters: the loop below reads these by position. There are 18 names here, at 0 to
    // 17, so the number columns added next begin at 18.
    QStringList columns{"t.id", "t.hellfire", "t.shareware", "t.multiplayer", "t.from_file", "t.from_hero", "t.from_slot",
                        "t.added", "t.name", "t.stored_name", "t.identified_name", "t.base", "t.quality", "t.prefix",
                        "t.suffix", "t.unique_name", "t.identified", "t.genuine"};
    for (const vault::SearchKey* key : vault::numberKeys())
        columns << QStringLiteral("t.\"%1\"").arg(QLatin1String(key->column.data(), qsizetype(key->column.size())));
    const QString sql = QStringLiteral("SELECT %1 FROM items_text JOIN items AS t ON t.id = items_text.rowid "
                                       "WHERE items_text MATCH 'sword' AND t.dam >= 50 AND t.tohit >= 10 ORDER BY t.id")
                            .arg(columns.join(QStringLiteral(", ")));
    std::size_t found = 0;
    for (auto _ : state) {
        auto prepared = db.prepare(sql);
        auto& s = std::get<vault::sql::Statement>(prepared);
        std::vector<vault::StoredItem> items;
        // A step that gives no value ends the reading just as the end of the rows does.
        while (s.step().value_or(false)) {
            vault::StoredItem item;
            item.id = s.integer(0);
            item.origin.hellfire = s.integer(1) != 0;
            item.file = s.text(4);
            item.hero = s.text(5);
            item.slot = s.text(6);
            item.added = s.text(7);
            item.facts.name = s.text(8);
            item.facts.storedName = s.text(9);
            item.facts.identifiedName = s.text(10);
            item.facts.base = s.text(11);
            item.facts.quality = int(s.integer(12));
            item.facts.prefix = s.text(13);
            item.facts.suffix = s.text(14);
            item.facts.unique = s.text(15);
            // Number n sits in column 18 + n, so n = 2 reads column 20. This needs numberKeys() to
            // list its keys in the order of `numbers`, NumberKeyCount of them.
            for (std::size_t n = 0; n < vault::NumberKeyCount; ++n)
                item.facts.numbers[n] = s.integer(18 + int(n));
            items.push_back(std::move(item));
        }
        found = items.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(VaultSearchFloor)->Unit(benchmark::kMillisecond);

struct AddFixture {
    QTemporaryDir dir;
    QStringList files;
    std::vector<QByteArray> records;

    AddFixture()
    {
        QDir().mkpath(dir.filePath("items"));
        records = madeItems(AddedItems);
        // `files` and `records` grow in step: entry i of both is the same item, which
        // VaultAddFloor relies on when it pairs them.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("items/%1.itm").arg(i));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(path));
            // The text is 28 bytes and the zeros 4, so the record starts at byte 32. The file is
            // flushed and closed when `f` leaves scope.
            f.write(QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + records[i]);
            files << path;
        }
    }

    // An empty vault for each run, made before the clock runs.
    QString freshVault(benchmark::State& state, const char* name)
    {
        state.PauseTiming();
        const QString path = dir.filePath(QLatin1String(name));
        // SQLite's side files go along with the main one, so that no log of the last pass is left
        // beside the new vault. Removing a file that is not there does no harm.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        // The vault is closed again at the end of this statement, leaving a file with its tables
        // ready for whoever opens it next.
        openVault(path);
        state.ResumeTiming();
        return path;
    }
};

AddFixture& addFixture()
{
    static AddFixture f;
    return f;
}

// vandrel-item vault add with 10,000 item files, from the command line on:
// each file read, its facts worked out, all kept in one transaction.
void VaultAdd(benchmark::State& state)
{
    AddFixture& f = addFixture();
    // The 10,000 lines it prints go nowhere.
    std::fflush(stdout);
    // A second descriptor for the real output, needed to put it back after each pass.
    const int kept = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        const QString path = f.freshVault(state, "add.sqlite");
        ::dup2(null, STDOUT_FILENO);
        // Called in this process, so starting a program is not in the time.
        const int status = cli::run(QStringList{"vault", "add", "--vault", path} + f.files, QString());
        // This has to come before the output is put back, or lines still in the buffer would
        // appear among the benchmark's results.
        std::fflush(stdout);
        ::dup2(kept, STDOUT_FILENO);
        if (status != 0)
            state.SkipWithError("vault add failed");
    }
    ::close(null);
    ::close(kept);
    state.counters["items"] = double(f.files.size());
}
BENCHMARK(VaultAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

// What reading the 10,000 files alone costs, the same way, one read each:
// the part of an add that no insert can do for it.
void ReadItemFiles(benchmark::State& state)
{
    AddFixture& f = addFixture();
    // One buffer serves all the files. It is far larger than any of them, so a single read takes
    // in a whole file.
    QByteArray bytes(32768, Qt::Uninitialized);
    for (auto _ : state) {
        for (const QString& path : f.files) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, bytes.data(), std::size_t(bytes.size())));
            ::close(fd);
        }
    }
    state.counters["items"] = double(f.files.size());
}
BENCHMARK(ReadItemFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same rows, worked out beforehand, inserted in one
// transaction with the statements prepared once.
void VaultAddFloor(benchmark::State& state)
{
    AddFixture& f = addFixture();
    // Worked out ahead of the loop, so the floor times the inserts and not the facts.
    std::vector<vault::ItemFacts> facts;
    for (const QByteArray& record : f.records)
        facts.push_back(*vault::itemFacts(record, {}));
    QStringList numbers, marks;
    // Names and marks are added in pairs, so the statement has as many marks as number columns.
    for (const vault::SearchKey* key : vault::numberKeys()) {
        numbers << QStringLiteral("\"%1\"").arg(QLatin1String(key->column.data(), qsizetype(key->column.size())));
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral(
        "INSERT INTO items (record, hellfire, packed, shareware, multiplayer, from_file, from_hero, from_slot, added, name, "
        "stored_name, identified_name, base, quality, prefix, suffix, unique_name, identified, genuine, %1) "
        "VALUES (?, 0, NULL, 0, 0, ?, NULL, NULL, '2026-12-18T00:00:00Z', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2)")
                               .arg(numbers.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (auto _ : state) {
        const QString path = f.freshVault(state, "floor.sqlite");
        const vault::sql::Connection db = connect(path);
        // Statements belong to one connection, so each pass prepares its own and then uses them
        // for every row. Declared after `db`, they are also destroyed before it.
        auto addItem = std::get<vault::sql::Statement>(db.prepare(insert));
        auto addText = std::get<vault::sql::Statement>(db.prepare("INSERT INTO items_text (rowid, names, lines) VALUES (?, ?, ?)"));
        // Takes the write lock at once. Without a transaction around the loop, every insert would
        // be a commit with its own wait for the disk.
        db.execute("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < facts.size(); ++i) {
            const vault::ItemFacts& x = facts[i];
            // Twelve values in the order of the statement's marks, then the numbers. An item whose
            // `genuine` is not known gets a null there.
            std::vector<vault::sql::Value> values{f.records[i], f.files[qsizetype(i)], x.name, x.storedName,
                                                  x.identifiedName, x.base, qint64(x.quality), x.prefix, x.suffix,
                                                  x.unique, qint64(x.identified), x.genuine ? vault::sql::Value(qint64(*x.genuine)) : vault::sql::Value()};
            for (const qint64 n : x.numbers)
                values.emplace_back(n);
            // SQLite refuses new values on a statement that has been stepped and not reset.
            addItem.reset();
            addItem.bindAll(values);
            addItem.step();
            addText.reset();
            // The id is that of the item row just inserted, read before the next insert can change
            // it. It becomes the text row's rowid, on which the search joins the two tables.
            addText.bindAll({db.lastInsertId(), x.names, x.lines});
            addText.step();
        }
        // Inside the timed part, since writing the rows out to disk is much of what an add costs.
        db.execute("COMMIT");
    }
    state.counters["items"] = double(facts.size());
}
BENCHMARK(VaultAddFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Outlives the benchmarks but not the fixtures: those are static, and remove their temporary
    // folders after main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
