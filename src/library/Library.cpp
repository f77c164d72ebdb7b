/*
 * Reads the player's saves into a cache inside the vault's file and searches that cache together
 * with the vault's own items. A scan compares the stamp of each save with the cached one, reads
 * the changed saves on worker threads, and writes the results from the calling thread alone, in
 * batches. The temporary table library_seen ties the parts together: scanning and adopt() fill it,
 * and the searches list only the cached items whose save is in it. It belongs to one connection,
 * so a freshly opened Library lists no save items until one of those has run.
 */
#include "library/Library.h"

#include "files/NativeNames.h"
#include "vault/FactColumns.h"
#include "vault/SaveItems.h"
#include "vault/SearchKeys.h"
#include "vault/SearchSql.h"
#include "threads/UsableCores.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vandrel::library {

namespace sql = vault::sql;

namespace {

// Twins are sought among every item the library lists: the saves the last
// scan saw and the vault.
constexpr const char* EveryItem = "SELECT hellfire, record FROM library_items WHERE file IN (SELECT file FROM temp.library_seen) "
                                  "UNION ALL SELECT hellfire, record FROM items";
constexpr vault::ItemSource SaveItemsSource{"library_items", "library_text", EveryItem};
constexpr vault::ItemSource VaultItemsSource{"items", "items_text", EveryItem};

// Paths are bound as raw text in their native form, and readItem() and the scan turn them back
// with fromNativeName(). A lookup by path finds its row only if it goes through here as well.
sql::Value pathText(const QString& path)
{
    return sql::RawText{files::nativeName(path)};
}

// The order here is the order in which readItem() takes the columns: seven fixed ones at 0 to 6,
// then the facts from 7 on. A column added before the facts must also be added to readItem() and
// to the 7 in RecordColumn.
const QString ItemColumns =
    QStringLiteral("t.id, t.hellfire, t.shareware, t.multiplayer, t.from_file, t.from_hero, t.from_slot, ") + vault::factColumns("t.");
constexpr int RecordColumn = 7 + vault::FactColumnCount;

vault::StoredItem readItem(const sql::Statement& s, bool records)
{
    vault::StoredItem item;
    int c = 0;
    item.id = s.integer(c++);
    item.origin.hellfire = s.integer(c++) != 0;
    item.origin.shareware = s.integer(c++) != 0;
    item.origin.multiplayer = s.integer(c++) != 0;
    item.file = files::fromNativeName(s.rawText(c++));
    item.hero = s.text(c++);
    item.slot = s.text(c++);
    vault::readFacts(s, c, item.facts);
    if (records) {
        item.record = s.blob(RecordColumn);
        if (!s.isNull(RecordColumn + 1))
            item.packed = s.blob(RecordColumn + 1);
    }
    return item;
}

using ReadSave = std::variant<std::vector<vault::NewItem>, QString>;

// A save's items with their search columns worked out: the slow part of a
// scan, done on the reading threads.
ReadSave readSave(const QString& path)
{
    auto read = vault::readSaveItems(path);
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    const vault::SaveItems& save = std::get<vault::SaveItems>(read);
    std::vector<vault::NewItem> items;
    items.reserve(save.contents.items.size());
    for (const saves::SavedItem& saved : save.contents.items) {
        vault::NewItem item = save.newItem(saved);
        // An item whose facts cannot be worked out is dropped here, which is why Keeper::keep()
        // may dereference item.facts without a check.
        item.facts = vault::itemFacts(item.record, item.origin);
        if (item.facts)
            items.push_back(std::move(item));
    }
    return items;
}

// What the cache remembers of a save. A save whose last read failed has its error kept with its
// stamp, so while it stays unchanged the scan reports the error again without opening the file.
struct CachedFile {
    qint64 id = 0;
    FileStamp stamp;
    std::optional<QString> error;
};

std::optional<QString> failed(const std::variant<sql::Statement, QString>& prepared)
{
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    return std::nullopt;
}

} // namespace

// Only the file name is kept of the path: "/saves/single_0.sv" with the slot "inventory/3" gives
// "single_0.sv:inventory/3". Saves of the same name in two folders therefore get the same text.
QString whereText(const QString& file, const QString& slot)
{
    return QFileInfo(file).fileName() + u':' + slot;
}

std::variant<Library, QString> Library::open(const QString& vaultPath)
{
    // The vault is made, checked and brought up to date as it always is.
    auto opened = vault::Vault::open(vaultPath, vault::Vault::Access::Read);
    // db() dereferences the connection, so a vault that read access opened without one is opened a
    // second time for change.
    if (auto* read = std::get_if<vault::Vault>(&opened); read && !read->connection())
        opened = vault::Vault::open(vaultPath, vault::Vault::Access::Change);
    if (const QString* why = std::get_if<QString>(&opened))
        return *why;
    Library library;
    library.m_vault.emplace(std::get<vault::Vault>(std::move(opened)));
    // The cache shares the vault's connection: one a thread.
    const sql::Connection& db = library.db();
    if (const auto why = db.execute("CREATE TEMP TABLE IF NOT EXISTS library_seen (file INTEGER PRIMARY KEY)"))
        return *why;
    return library;
}

namespace {

// The statements a scan keeps saves with, prepared once for all of them.
struct Keeper {
    // Gives either all five statements or the first failure, so a Keeper is never half prepared.
    static std::variant<Keeper, QString> prepare(const sql::Connection& db)
    {
        // One mark for each fact column, after the nine fixed ones in addItem. The count has to
        // agree with what appendFactValues() adds in keep().
        QStringList marks;
        for (int i = 0; i < vault::FactColumnCount; ++i)
            marks << QStringLiteral("?");
        auto forget = db.prepare("DELETE FROM library_files WHERE path = ?");
        auto addFile = db.prepare("INSERT INTO library_files (path, device, inode, size, mtime, error, hero) VALUES (?, ?, ?, ?, ?, ?, ?)");
        auto addItem = db.prepare(QStringLiteral("INSERT INTO library_items (file, record, hellfire, packed, shareware, multiplayer, from_file, "
                                                 "from_hero, from_slot, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, %2)")
                                      .arg(vault::factColumns(), marks.join(QStringLiteral(", "))));
        auto addText = db.prepare("INSERT INTO library_text (rowid, names, lines) VALUES (?, ?, ?)");
        auto seen = db.prepare("INSERT OR IGNORE INTO temp.library_seen (file) VALUES (?)");
        for (const auto* prepared : {&forget, &addFile, &addItem, &addText, &seen})
            if (const auto why = failed(*prepared))
                return *why;
        return Keeper{db,
                      std::get<sql::Statement>(std::move(forget)),
                      std::get<sql::Statement>(std::move(addFile)),
                      std::get<sql::Statement>(std::move(addItem)),
                      std::get<sql::Statement>(std::move(addText)),
                      std::get<sql::Statement>(std::move(seen))};
    }

    // Keeps one save in the open batch: all of it or, on a failure, none of
    // it, the saves before it in the batch untouched.
    std::optional<QString> keep(const QString& path, const FileStamp& stamp, const ReadSave& read, qint64& fileId)
    {
        if (const auto why = db.execute("SAVEPOINT library_save"))
            return why;
        // ROLLBACK TO undoes the work but leaves the savepoint on the stack, so RELEASE must
        // follow it. Callers pass db.error() as the argument, which is read before either
        // statement can replace it.
        auto undo = [&](const QString& why) {
            db.execute("ROLLBACK TO library_save");
            db.execute("RELEASE library_save");
            return std::optional<QString>(why);
        };
        // The old row of the path goes before the new one is added. For a save not cached before
        // this deletes nothing, which is no failure.
        forget.reset();
        forget.bind(1, pathText(path));
        if (!forget.step())
            return undo(db.error());
        const auto* items = std::get_if<std::vector<vault::NewItem>>(&read);
        const QString hero = items && !items->empty() ? items->front().hero : QString();
        addFile.reset();
        // The error column is null for a save that was read and holds the reason for one that was
        // not. The hero is taken from the first item, so a save without items has none.
        addFile.bindAll({pathText(path), stamp.device, stamp.inode, stamp.size, stamp.mtime,
                         items ? sql::Value() : sql::Value(std::get<QString>(read)), hero.isEmpty() ? sql::Value() : sql::Value(hero)});
        if (!addFile.step())
            return undo(db.error());
        // Taken at once, because each item inserted below moves the connection's last insert id.
        fileId = db.lastInsertId();
        if (items) {
            std::vector<sql::Value> values;
            for (const vault::NewItem& item : *items) {
                const vault::ItemFacts& facts = *item.facts;
                // These nine values follow the column list of addItem, and the facts come after
                // them; they are bound by position, so the two orders must change together.
                values = {fileId,
                          item.record,
                          qint64(item.origin.hellfire),
                          item.packed ? sql::Value(*item.packed) : sql::Value(),
                          qint64(item.origin.shareware),
                          qint64(item.origin.multiplayer),
                          pathText(item.file),
                          item.hero.isEmpty() ? sql::Value() : sql::Value(item.hero),
                          item.slot};
                vault::appendFactValues(values, facts);
                addItem.reset();
                addItem.bindAll(values);
                if (!addItem.step())
                    return undo(db.error());
                addText.reset();
                // The last insert id is now that of the item just added. Its text goes in under
                // the same rowid, which is how a text match leads back to the item.
                addText.bindAll({db.lastInsertId(), facts.names, facts.lines});
                if (!addText.step())
                    return undo(db.error());
            }
        }
        if (const auto why = db.execute("RELEASE library_save"))
            return undo(*why);
        return std::nullopt;
    }

    // Puts the save among those the searches list. Marking one twice does no harm, as the insert
    // ignores a row already there.
    std::optional<QString> markSeen(qint64 fileId)
    {
        seen.reset();
        seen.bind(1, fileId);
        if (!seen.step())
            return db.error();
        return std::nullopt;
    }

    // Held by reference: the connection belongs to the Library's vault, so a Keeper must not
    // outlive it.
    const sql::Connection& db;
    sql::Statement forget, addFile, addItem, addText, seen;
};

// Saves are kept in batches, one transaction for many, since each commit
// costs a flush of the full-text index and of the log; a batch is closed
// after this long so that the window fills in as the scan goes, and a kill
// keeps every batch closed before it.
constexpr auto BatchTime = std::chrono::milliseconds(200);

} // namespace

ScanReport Library::scan(const std::vector<LibraryFolder>& folders, const Progress& progress)
{
    // A cache that loses its last saves to a crash reads them again: no
    // need to wait for the disk at every batch.  The vault's own changes on
    // this connection wait for it again once the scan is over.
    db().execute("PRAGMA synchronous = NORMAL");
    ScanReport report = scanAll(folders, progress);
    // scanAll() has closed its last batch by now, and it has to, since SQLite does not change this
    // setting inside a transaction. It is set back before rememberUniques(), so the remembered
    // finds are committed with the full wait for the disk.
    if (const auto why = db().execute("PRAGMA synchronous = FULL"); why && !report.failure)
        report.failure = why;
    if (const auto why = rememberUniques(); why && !report.failure)
        report.failure = why;
    return report;
}

// Works in steps: load the cached stamps, stamp the saves in the folders, start the threads on the
// changed ones, then walk all saves in order on this thread to write, mark and report them. The
// workers only read files and never touch the database. Between starting the threads and joining
// them there must be no early return, since destroying a thread that is not joined ends the
// program; failures are noted and the walk goes on.
ScanReport Library::scanAll(const std::vector<LibraryFolder>& folders, const Progress& progress)
{
    ScanReport report;
    const sql::Connection& db = this->db();
    // Only the first failure is kept for the report; later ones are often just its consequences.
    auto note = [&](const std::optional<QString>& why) {
        if (why && !report.failure)
            report.failure = why;
    };
    // Emptied first, so that a save from the previous scan that is no longer in the folders drops
    // out of the searches.
    note(db.execute("DELETE FROM temp.library_seen"));

    QHash<QString, CachedFile> cached;
    {
        auto prepared = db.prepare("SELECT id, path, device, inode, size, mtime, error FROM library_files");
        note(failed(prepared));
        // A step that fails ends the loop like the last row does. Saves whose rows were not loaded
        // then count as changed and are read again.
        if (auto* s = std::get_if<sql::Statement>(&prepared))
            while (s->step().value_or(false)) {
                CachedFile file{s->integer(0), {s->integer(2), s->integer(3), s->integer(4), s->integer(5)}, s->optionalText(6)};
                cached.insert(files::fromNativeName(s->rawText(1)), file);
            }
    }

    // What each save needs: nothing (unchanged), a read, or nothing at all
    // (it cannot even be looked at).
    struct Save {
        QString path;
        std::variant<FileStamp, QString> stamp;
        bool changed = true;
    };
    std::vector<Save> saves;
    QStringList paths;
    for (const LibraryFolder& folder : folders)
        if (folder.exists)
            for (const QString& path : saveFilesIn(folder.path))
                if (!paths.contains(path)) {
                    // A path reached through two folders is taken once, at its first place.
                    paths << path;
                    Save save{path, stampOf(path)};
                    const auto it = cached.constFind(path);
                    // `changed` becomes false only if the save has a stamp, is in the cache and
                    // both stamps agree. A save without a stamp keeps true, but is left out of
                    // toRead below.
                    if (const FileStamp* stamp = std::get_if<FileStamp>(&save.stamp); stamp && it != cached.cend())
                        save.changed = it->stamp != *stamp;
                    saves.push_back(std::move(save));
                }
    report.saves = int(saves.size());

    // The saves to read, read on a few threads; the results are kept in the
    // order of the saves, each as soon as it and those before it are read.
    std::vector<std::size_t> toRead;
    // Positions in `saves`, in rising order. If saves 1 and 3 of five have changed, toRead is {1,
    // 3}, results has two places, and results[1] belongs to saves[3].
    for (std::size_t i = 0; i < saves.size(); ++i)
        if (saves[i].changed && std::holds_alternative<FileStamp>(saves[i].stamp))
            toRead.push_back(i);
    std::vector<std::optional<ReadSave>> results(toRead.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The counter hands each k to one worker only, so no file is read twice. The slow read
        // runs outside the lock, which is held just to store the result. `saves` and `toRead` are
        // no longer changed once the threads run, so they are read without it.
        for (std::size_t k = next++; k < toRead.size(); k = next++) {
            ReadSave read = readSave(saves[toRead[k]].path);
            const std::lock_guard lock(mutex);
            results[k] = std::move(read);
            ready.notify_all();
        }
    };
    const std::size_t threadCount = toRead.empty() ? 0 : threads::workerCount(toRead.size(), 8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t)
        threads.emplace_back(work);

    // If this fails, keeper is null: the saves are still read, counted and reported, but nothing
    // is written to the cache or marked as seen.
    auto prepared = Keeper::prepare(db);
    Keeper* keeper = std::get_if<Keeper>(&prepared);
    if (const QString* why = std::get_if<QString>(&prepared))
        note(*why);
    // What the progress reports waits for the batch that keeps it: the
    // window lists a save from its own connection, once it is committed.
    struct Done {
        int index;
        QString path;
        bool read;
    };
    std::vector<Done> uncommitted;
    bool inBatch = false;
    auto batchStart = std::chrono::steady_clock::now();
    // Commits the open batch, if there is one, and then reports the saves waiting in
    // `uncommitted`. They are reported after a failed commit too, so that the count still reaches
    // the total. Progress runs on the scanning thread, and the first save, index 0, is reported as
    // 1.
    auto closeBatch = [&] {
        if (inBatch) {
            if (const auto why = db.execute("COMMIT")) {
                note(why);
                db.execute("ROLLBACK");
            }
            inBatch = false;
        }
        if (progress)
            for (const Done& done : uncommitted)
                progress(done.index + 1, int(saves.size()), done.path, done.read);
        uncommitted.clear();
    };
    // Does nothing if a batch is open, so batchStart is the time of the batch's first write. False
    // means no transaction could be started; the save at hand is then not kept, and the next
    // changed one tries again.
    auto openBatch = [&] {
        if (inBatch)
            return true;
        if (const auto why = db.execute("BEGIN IMMEDIATE")) {
            note(why);
            return false;
        }
        inBatch = true;
        batchStart = std::chrono::steady_clock::now();
        return true;
    };

    // Counts the results taken so far. It stays in step with toRead because the last branch below
    // is reached under the same two conditions, and in the same order, as toRead was filled.
    std::size_t readIndex = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        const Save& save = saves[i];
        bool wasRead = false;
        if (const QString* why = std::get_if<QString>(&save.stamp)) {
            report.unreadable.push_back({save.path, *why});
        } else if (!save.changed) {
            const CachedFile& file = cached[save.path];
            if (file.error)
                report.unreadable.push_back({save.path, *file.error});
            // The cached rows are still right, so marking the save is enough to list its items.
            if (keeper)
                note(keeper->markSeen(file.id));
        } else {
            ReadSave read;
            {
                std::unique_lock lock(mutex);
                // Waits for the result of this very save, whichever the workers finish first. A
                // result stored before the wait began is seen at once, because the condition is
                // tested under the lock before sleeping.
                ready.wait(lock, [&] { return results[readIndex].has_value(); });
                read = std::move(*results[readIndex]);
                // Moving out of an optional leaves it holding an emptied value; the reset clears
                // the place itself.
                results[readIndex].reset();
            }
            ++readIndex;
            wasRead = true;
            ++report.read;
            if (const QString* why = std::get_if<QString>(&read))
                report.unreadable.push_back({save.path, *why});
            if (keeper && openBatch()) {
                qint64 fileId = 0;
                const auto why = keeper->keep(save.path, std::get<FileStamp>(save.stamp), read, fileId);
                note(why);
                // A save that could not be kept is not marked, as its file id would point at rows
                // that were rolled back. Its items are then missing from the searches, while
                // report.read still counts it.
                if (!why)
                    note(keeper->markSeen(fileId));
            }
        }
        uncommitted.push_back({int(i), save.path, wasRead});
        // With no batch open, as in a run of unchanged saves, progress is reported at once. The
        // time is checked only between saves, so a batch may last longer than BatchTime while one
        // slow read is awaited.
        if (!inBatch || std::chrono::steady_clock::now() - batchStart >= BatchTime)
            closeBatch();
    }
    // Commits and reports what the last batch still holds, before the deletions below, which run
    // outside any batch.
    closeBatch();
    for (std::thread& thread : threads)
        thread.join();

    // A save that is gone is forgotten; one in a folder not read this time
    // is kept for when it is.
    for (auto it = cached.cbegin(); it != cached.cend(); ++it)
        if (!paths.contains(it.key()) && !QFileInfo::exists(it.key())) {
            auto prepared = db.prepare("DELETE FROM library_files WHERE id = ?");
            if (auto* s = std::get_if<sql::Statement>(&prepared)) {
                s->bind(1, it->id);
                if (!s->step())
                    note(db.error());
            }
        }
    return report;
}

// Lists the items of the seen saves in order of file and id, then those of the vault. A failure in
// either half returns its text alone, without the items already found.
std::variant<std::vector<LibraryItem>, QString> Library::search(const vault::SearchQuery& query, bool records) const
{
    std::vector<LibraryItem> found;
    const vault::SqlCondition condition = vault::searchCondition(query, SaveItemsSource);
    // The three texts are put in by one arg() call, so a percent sign inside a condition is not
    // taken for a placeholder. The WITH part has to stand before the SELECT, hence %3 at the
    // front.
    const QString statement = QStringLiteral("%3SELECT %1, t.record, t.packed FROM library_items AS t "
                                             "WHERE t.file IN (SELECT file FROM temp.library_seen) AND %2 ORDER BY t.from_file, t.id")
                                  .arg(ItemColumns, condition.where, condition.with);
    auto prepared = db().prepare(statement);
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bindAll(condition.values);
    for (;;) {
        // No value means the step failed, false means the rows are at an end.
        const auto row = s.step();
        if (!row)
            return db().error();
        if (!*row)
            break;
        LibraryItem item{LibraryItem::Source::Save, readItem(s, records), {}};
        item.where = whereText(item.item.file, item.item.slot);
        found.push_back(std::move(item));
    }
    // Twins in the vault are sought among the saves' items too, which the
    // vault's own connection does not see: the cache's connection says
    // which of the vault's items match.
    const bool twins = query.uses("dupe") || query.uses("copy");
    // For a query about twins the vault is asked with an empty query, and the items that do not
    // match are struck out below.
    const auto kept = m_vault->search(twins ? vault::SearchQuery{} : query, records);
    if (const QString* why = std::get_if<QString>(&kept))
        return *why;
    std::vector<vault::StoredItem> stored = std::get<std::vector<vault::StoredItem>>(kept);
    if (twins) {
        const auto keys = matchingKeys(query);
        if (const QString* why = std::get_if<QString>(&keys))
            return *why;
        // A negative key names an item of the vault: -12 stands for its item 12. Positive keys are
        // cache rows, already listed above, and are passed over.
        QSet<qint64> matching;
        for (const qint64 key : std::get<std::vector<qint64>>(keys))
            if (key < 0)
                matching.insert(-key);
        std::erase_if(stored, [&](const vault::StoredItem& item) { return !matching.contains(item.id); });
    }
    for (const vault::StoredItem& item : stored)
        found.push_back(LibraryItem{LibraryItem::Source::Vault, item, QStringLiteral("vault:%1").arg(item.id)});
    return found;
}

std::optional<qint64> Library::vaultVersion() const
{
    const auto version = db().integer("PRAGMA data_version");
    return std::holds_alternative<qint64>(version) ? std::optional(std::get<qint64>(version)) : std::nullopt;
}

// A path the cache does not hold adds no row and is not reported as a failure. The save has to be
// committed by the other connection first, or this one does not see it.
std::optional<QString> Library::adopt(const QString& path)
{
    auto prepared = db().prepare("INSERT OR IGNORE INTO temp.library_seen (file) SELECT id FROM library_files WHERE path = ?");
    if (const auto why = failed(prepared))
        return why;
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, pathText(path));
    if (!s.step())
        return db().error();
    return std::nullopt;
}

// Save items come back with their cache id and vault items with theirs negated, so one list holds
// both without a clash. The keys are the same as LibraryItem::key() gives.
std::variant<std::vector<qint64>, QString> Library::matchingKeys(const vault::SearchQuery& query) const
{
    std::vector<qint64> keys;
    const vault::SqlCondition saves = vault::searchCondition(query, SaveItemsSource);
    const vault::SqlCondition kept = vault::searchCondition(query, VaultItemsSource);
    // The vault's items are read from the same file, on the cache's
    // connection: one statement for both.
    // Both sources group their twins among the same items: one WITH serves both.
    const QString statement = QStringLiteral("%3SELECT t.id FROM library_items AS t WHERE t.file IN (SELECT file FROM temp.library_seen) AND %1 "
                                             "UNION ALL SELECT -t.id FROM items AS t WHERE %2")
                                  .arg(saves.where, kept.where, saves.with);
    auto prepared = db().prepare(statement);
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    sql::Statement& s = std::get<sql::Statement>(prepared);
    // Values are bound by position, so those of the saves' condition come first, as %1 stands
    // before %2 in the statement.
    std::vector<sql::Value> values = saves.values;
    values.insert(values.end(), kept.values.begin(), kept.values.end());
    s.bindAll(values);
    for (;;) {
        const auto row = s.step();
        if (!row)
            return db().error();
        if (!*row)
            break;
        keys.push_back(s.integer(0));
    }
    return keys;
}

} // namespace vandrel::library
