#include "vault/Schema.h"

#include "vault/ItemFacts.h"
#include "vault/RecordSum.h"

#include <QByteArray>

#include <functional>

namespace vandrel::vault {

// Version 1: each item kept whole (its record exactly as read, its game,
// its packed form when it had one, the rules it came with and where it came
// from) beside the columns the search language reads, and a full-text index
// over its names and description lines.  Ids are never given out twice, so
// that "vault:5" never comes to name another item.
const char* const SchemaVersion1 = R"sql(
CREATE TABLE items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  record BLOB NOT NULL,
  hellfire INTEGER NOT NULL,
  packed BLOB,
  shareware INTEGER NOT NULL,
  multiplayer INTEGER NOT NULL,
  from_file TEXT NOT NULL,
  from_hero TEXT,
  from_slot TEXT,
  added TEXT NOT NULL,
  name TEXT NOT NULL,
  stored_name TEXT NOT NULL,
  identified_name TEXT NOT NULL,
  base TEXT NOT NULL,
  quality INTEGER NOT NULL,
  prefix TEXT NOT NULL,
  suffix TEXT NOT NULL,
  unique_name TEXT NOT NULL,
  identified INTEGER NOT NULL,
  genuine INTEGER,
  str INTEGER NOT NULL, mag INTEGER NOT NULL, dex INTEGER NOT NULL, vit INTEGER NOT NULL,
  tohit INTEGER NOT NULL, dam INTEGER NOT NULL, ac INTEGER NOT NULL,
  fire INTEGER NOT NULL, lightning INTEGER NOT NULL, magic INTEGER NOT NULL,
  life INTEGER NOT NULL, mana INTEGER NOT NULL, mindam INTEGER NOT NULL, maxdam INTEGER NOT NULL,
  reqstr INTEGER NOT NULL, reqmag INTEGER NOT NULL, reqdex INTEGER NOT NULL,
  dur INTEGER NOT NULL, maxdur INTEGER NOT NULL, charges INTEGER NOT NULL,
  value INTEGER NOT NULL, level INTEGER NOT NULL
);
CREATE VIRTUAL TABLE items_text USING fts5(names, lines, tokenize = 'unicode61 remove_diacritics 2');
CREATE TRIGGER items_text_gone AFTER DELETE ON items BEGIN
  DELETE FROM items_text WHERE rowid = old.id;
END;
)sql";

namespace {

// Each step brings version N to N + 1: its statements, then what only the
// program can work out, in the same transaction.
struct Migration {
    int to;
    const char* sql;
    std::optional<QString> (*fill)(const sql::Connection&) = nullptr;
};

// Sets a column of every row `selectSql` finds (its first column the
// item's id) to what `valueOf` works out of the row; a row it gives nothing
// for is left as it is.
std::optional<QString> updateEachRow(const sql::Connection& db, const char* selectSql, const char* updateSql,
                                     const std::function<std::optional<sql::Value>(const sql::Statement&)>& valueOf)
{
    auto select = db.prepare(selectSql);
    if (const QString* why = std::get_if<QString>(&select))
        return *why;
    auto update = db.prepare(updateSql);
    if (const QString* why = std::get_if<QString>(&update))
        return *why;
    sql::Statement& s = std::get<sql::Statement>(select);
    sql::Statement& u = std::get<sql::Statement>(update);
    for (;;) {
        const auto row = s.step();
        if (!row)
            return db.error();
        if (!*row)
            return std::nullopt;
        const auto value = valueOf(s);
        if (!value)
            continue;
        u.reset();
        u.bindAll({*value, s.integer(0)});
        if (!u.step())
            return db.error();
    }
}

// Version 4: each item's record gets its sum, worked out from the record as
// it is now.  A record that cannot be an item at all gets none: it is
// damaged already.
std::optional<QString> sumEveryRecord(const sql::Connection& db)
{
    return updateEachRow(db, "SELECT id, record, packed, hellfire, shareware, multiplayer FROM items",
                         "UPDATE items SET record_sum = ? WHERE id = ?", [](const sql::Statement& s) -> std::optional<sql::Value> {
                             const QByteArray record = s.blob(1);
                             const std::optional<QByteArray> packed = s.isNull(2) ? std::nullopt : std::optional<QByteArray>(s.blob(2));
                             const ItemOrigin origin{s.integer(3) != 0, s.integer(4) != 0, s.integer(5) != 0};
                             if (!itemFacts(record, origin))
                                 return std::nullopt;
                             return recordSum(record, packed, origin);
                         });
}

// Version 5: a staff the vault holds gets its spell as its suffix, as
// every staff kept from now on does.  A staff's spell is its misc id, 23,
// at byte 220.
std::optional<QString> staffSpellsAsSuffixes(const sql::Connection& db)
{
    return updateEachRow(db,
                         "SELECT id, record, hellfire, shareware, multiplayer FROM items "
                         "WHERE suffix = '' AND substr(record, 221, 4) = x'17000000'",
                         "UPDATE items SET suffix = ? WHERE id = ?", [](const sql::Statement& s) -> std::optional<sql::Value> {
                             const auto facts = itemFacts(s.blob(1), {s.integer(2) != 0, s.integer(3) != 0, s.integer(4) != 0});
                             if (!facts || facts->suffix.isEmpty())
                                 return std::nullopt;
                             return facts->suffix;
                         });
}

// Version 2: a move between a save and the vault that was cut off leaves
// the item in both; the vault keeps which save holds it too, and the record
// it holds there, until the move is finished.
constexpr Migration Migrations[] = {
    {2, R"sql(
CREATE TABLE moves (
  item INTEGER PRIMARY KEY,
  save TEXT NOT NULL,
  slot TEXT,
  record BLOB NOT NULL,
  kind TEXT NOT NULL,
  started TEXT NOT NULL
);
CREATE TRIGGER moves_gone AFTER DELETE ON items BEGIN
  DELETE FROM moves WHERE item = old.id;
END;
)sql"},
    // Version 3: what the library read of the player's saves, so that a save
    // that has not changed is not read again.  A file is known by its stamp;
    // a save that could not be read keeps its one-line reason instead of
    // items.  The items carry the same search columns as the vault's.
    {3, R"sql(
CREATE TABLE library_files (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  device INTEGER NOT NULL,
  inode INTEGER NOT NULL,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  error TEXT,
  hero TEXT
);
CREATE TABLE library_items (
  id INTEGER PRIMARY KEY,
  file INTEGER NOT NULL,
  record BLOB NOT NULL,
  hellfire INTEGER NOT NULL,
  packed BLOB,
  shareware INTEGER NOT NULL,
  multiplayer INTEGER NOT NULL,
  from_file TEXT NOT NULL,
  from_hero TEXT,
  from_slot TEXT,
  name TEXT NOT NULL,
  stored_name TEXT NOT NULL,
  identified_name TEXT NOT NULL,
  base TEXT NOT NULL,
  quality INTEGER NOT NULL,
  prefix TEXT NOT NULL,
  suffix TEXT NOT NULL,
  unique_name TEXT NOT NULL,
  identified INTEGER NOT NULL,
  genuine INTEGER,
  str INTEGER NOT NULL, mag INTEGER NOT NULL, dex INTEGER NOT NULL, vit INTEGER NOT NULL,
  tohit INTEGER NOT NULL, dam INTEGER NOT NULL, ac INTEGER NOT NULL,
  fire INTEGER NOT NULL, lightning INTEGER NOT NULL, magic INTEGER NOT NULL,
  life INTEGER NOT NULL, mana INTEGER NOT NULL, mindam INTEGER NOT NULL, maxdam INTEGER NOT NULL,
  reqstr INTEGER NOT NULL, reqmag INTEGER NOT NULL, reqdex INTEGER NOT NULL,
  dur INTEGER NOT NULL, maxdur INTEGER NOT NULL, charges INTEGER NOT NULL,
  value INTEGER NOT NULL, level INTEGER NOT NULL
);
CREATE INDEX library_items_file ON library_items (file);
CREATE VIRTUAL TABLE library_text USING fts5(names, lines, tokenize = 'unicode61 remove_diacritics 2');
CREATE TRIGGER library_items_gone AFTER DELETE ON library_items BEGIN
  DELETE FROM library_text WHERE rowid = old.id;
END;
CREATE TRIGGER library_files_gone AFTER DELETE ON library_files BEGIN
  DELETE FROM library_items WHERE file = old.id;
END;
)sql"},
    {4, "ALTER TABLE items ADD COLUMN record_sum BLOB;", sumEveryRecord},
    // Version 5: searches kept under a name, and every unique item the
    // library has seen, so that one sold or lost still counts as found.
    // The saves are read again, since a staff's spell now searches as its
    // suffix.
    {5, R"sql(
CREATE TABLE searches (
  name TEXT PRIMARY KEY COLLATE NOCASE,
  query TEXT NOT NULL,
  kept TEXT NOT NULL
);
CREATE TABLE grail_seen (
  hellfire INTEGER NOT NULL,
  unique_name TEXT NOT NULL,
  first_seen TEXT NOT NULL,
  last_seen TEXT NOT NULL,
  last_where TEXT NOT NULL,
  PRIMARY KEY (hellfire, unique_name)
);
DELETE FROM library_files;
)sql", staffSpellsAsSuffixes},
};

std::optional<QString> inTransaction(const sql::Connection& db, const QByteArray& sql)
{
    if (const auto why = db.execute("BEGIN IMMEDIATE"))
        return why;
    if (const auto why = db.execute(sql.constData())) {
        db.execute("ROLLBACK");
        return why;
    }
    return db.execute("COMMIT");
}

QByteArray stamp(int version)
{
    return "PRAGMA user_version = " + QByteArray::number(version) + ";";
}

} // namespace

std::optional<QString> createSchema(const sql::Connection& db)
{
    const QByteArray first = "PRAGMA application_id = " + QByteArray::number(VaultApplicationId) + ";" + SchemaVersion1 + stamp(1);
    if (const auto why = inTransaction(db, first))
        return why;
    return migrateSchema(db, 1);
}

std::optional<QString> migrateSchema(const sql::Connection& db, int fromVersion)
{
    for (const Migration& m : Migrations) {
        if (m.to <= fromVersion)
            continue;
        if (const auto why = db.execute("BEGIN IMMEDIATE"))
            return why;
        // Another program may have brought the vault up while this one waited.
        const auto now = db.integer("PRAGMA user_version");
        std::optional<QString> why;
        if (const QString* failed = std::get_if<QString>(&now))
            why = *failed;
        else if (std::get<qint64>(now) < m.to) {
            why = db.execute((QByteArray(m.sql) + stamp(m.to)).constData());
            if (!why && m.fill)
                why = m.fill(db);
        }
        if (why) {
            db.execute("ROLLBACK");
            return why;
        }
        if (const auto failed = db.execute("COMMIT"))
            return failed;
    }
    return std::nullopt;
}

} // namespace vandrel::vault
