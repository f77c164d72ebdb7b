#include "vault/Vault.h"

#include "files/NativeNames.h"
#include "vault/FactColumns.h"
#include "vault/RecordSum.h"
#include "vault/Schema.h"
#include "vault/SearchSql.h"
#include "threads/UsableCores.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vandrel::vault {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString nowText()
{
    // UTC in ISO form, so that the stored texts sort in the order of time.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// What the database file's own first 100 bytes say, read before a
// connection is let near the file: a file that is not ours is never
// touched by it.  Read through SQLite, as another connection of this
// process may have the file open.
std::optional<QString> refusalByHeader(const QString& path)
{
    const auto read = sql::readHeader(path, 100);
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    const QByteArray& header = std::get<QByteArray>(read);
    if (header.isEmpty())
        return QStringLiteral("not a vault: the file is empty");
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16)))
        return QStringLiteral("not a vault: not an SQLite database");
    auto bigEndian = [&](int at) {
        return qint64(quint8(header[at])) << 24 | qint64(quint8(header[at + 1])) << 16 | qint64(quint8(header[at + 2])) << 8
            | qint64(quint8(header[at + 3]));
    };
    if (bigEndian(68) != VaultApplicationId)
        return QStringLiteral("not a vault: an SQLite database of another program");
    if (bigEndian(60) > CurrentSchemaVersion)
        return QStringLiteral("a vault of a newer Vandrel (version %1; this one knows up to %2); left as it is")
            .arg(bigEndian(60))
            .arg(CurrentSchemaVersion);
    return std::nullopt;
}

std::optional<QString> syncPath(const QString& path, int flags)
{
    const int fd = ::open(files::nativeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    const int rc = ::fsync(fd);
    // Kept before close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        return systemError(error);
    return std::nullopt;
}

void removeQuietly(const QString& path)
{
    ::unlink(files::nativeName(path).constData());
}

// A new vault is made whole beside its place and then put there, so that no
// half-made vault is ever found, and one made by another program at the
// same moment is kept.
std::optional<QString> makeVault(const QString& path)
{
    // Two threads of one program may make it at once: each its own name.
    static std::atomic<int> made{0};
    const QString temporary = path + QStringLiteral(".new-%1-%2").arg(::getpid()).arg(made++);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        removeQuietly(temporary + QLatin1String(suffix));
    {
        auto opened = sql::Connection::open(temporary, sql::Connection::Mode::ReadWriteCreate);
        if (const QString* why = std::get_if<QString>(&opened))
            return *why;
        const sql::Connection& db = std::get<sql::Connection>(opened);
        // No other program sees this file before it is flushed whole and
        // put in its place: the schema's steps need neither a journal nor a
        // flush of their own, which would cost a dozen waits for the disk.
        std::optional<QString> why = db.execute("PRAGMA journal_mode = MEMORY");
        if (!why)
            why = db.execute("PRAGMA synchronous = OFF");
        if (!why)
            why = createSchema(db);
        if (!why) {
            auto mode = db.prepare("PRAGMA journal_mode = WAL");
            if (const QString* failed = std::get_if<QString>(&mode))
                why = *failed;
            else if (!std::get<sql::Statement>(mode).step())
                why = db.error();
        }
        if (why) {
            removeQuietly(temporary);
            return why;
        }
    }
    std::optional<QString> why = syncPath(temporary, O_RDONLY);
    const QByteArray from = files::nativeName(temporary);
    const QByteArray to = files::nativeName(path);
    if (!why && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // A file system that cannot refuse to replace gets a look first.
        const int error = errno;
        if ((error == EINVAL || error == ENOSYS) && !QFileInfo::exists(path)) {
            if (::rename(from.constData(), to.constData()) != 0)
                why = systemError(errno);
        } else if (error != EEXIST && error != EINVAL && error != ENOSYS) {
            why = systemError(error);
        }
    }
    removeQuietly(temporary);
    if (why)
        return why;
    return syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

const QString ReadOnlyText = QStringLiteral("the vault may only be read here (its file, folder or disk is read-only)");

// Whether this program may write the file and the files SQLite keeps
// beside it; asked without opening any of them.
bool writable(const QString& path)
{
    return ::access(files::nativeName(path).constData(), W_OK) == 0
        && ::access(files::nativeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

// Whether any program holds a lock on the file, as the kernel lists them:
// a program using the vault holds one on its shared-memory file all along.
// When the list cannot be read, the file is taken to be in use.
bool lockedByAnyone(const struct stat& file)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return true;
    const QByteArray id = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0') + ':' + QByteArray::number(quint64(file.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n'))
        for (const QByteArray& field : line.simplified().split(' '))
            if (field == id)
                return true;
    return false;
}

// A shared-memory file beside the vault that this program may not write,
// left behind by another user's program that could only read the vault,
// would keep every change out although the vault is writable: once nobody
// uses it, it goes, and SQLite makes it anew.  Only the name goes: no
// descriptor of it is opened here.
void removeStaleSharedMemory(const QString& path)
{
    const QByteArray shm = files::nativeName(path + QStringLiteral("-shm"));
    struct stat st {};
    if (::stat(shm.constData(), &st) != 0 || ::access(shm.constData(), W_OK) == 0 || !writable(path) || lockedByAnyone(st))
        return;
    ::unlink(shm.constData());
}

QString damaged(const QString& why)
{
    return QStringLiteral("the vault is damaged: %1").arg(why);
}

const QString ItemColumns =
    QStringLiteral("t.id, t.hellfire, t.shareware, t.multiplayer, t.from_file, t.from_hero, t.from_slot, t.added, ")
    + factColumns("t.") + QStringLiteral(", m.kind, m.save, m.slot, m.record, m.started, t.record, t.packed, t.record_sum");
constexpr int MoveColumn = 8 + FactColumnCount;

StoredItem readItem(const sql::Statement& s, bool whole)
{
    StoredItem item;
    int c = 0;
    item.id = s.integer(c++);
    item.origin.hellfire = s.integer(c++) != 0;
    item.origin.shareware = s.integer(c++) != 0;
    item.origin.multiplayer = s.integer(c++) != 0;
    item.file = files::fromNativeName(s.rawText(c++));
    item.hero = s.text(c++);
    item.slot = s.text(c++);
    item.added = s.text(c++);
    readFacts(s, c, item.facts);
    if (const auto kind = s.optionalText(MoveColumn)) {
        PendingMove move;
        move.kind = *kind == QLatin1String("take") ? PendingMove::Kind::Take : PendingMove::Kind::Put;
        move.save = files::fromNativeName(s.rawText(MoveColumn + 1));
        move.slot = s.text(MoveColumn + 2);
        move.record = s.blob(MoveColumn + 3);
        move.started = s.text(MoveColumn + 4);
        item.move = move;
    }
    // Every read checks the record against its sum: a damaged one is
    // listed as damaged and never handed out.
    QByteArray record = s.blob(MoveColumn + 5);
    std::optional<QByteArray> packed;
    if (!s.isNull(MoveColumn + 6))
        packed = s.blob(MoveColumn + 6);
    item.damaged = s.isNull(MoveColumn + 7) || s.blob(MoveColumn + 7) != recordSum(record, packed, item.origin);
    if (whole && !item.damaged) {
        item.record = std::move(record);
        item.packed = std::move(packed);
    }
    return item;
}

// A file's name by its own bytes, which need not be UTF-8.
sql::Value pathText(const QString& path)
{
    return sql::RawText{files::nativeName(path)};
}

// The facts of many items on every core: each item's are its own, and the
// game's tables are only read.
std::vector<std::optional<ItemFacts>> factsOf(const std::vector<NewItem>& items)
{
    std::vector<std::optional<ItemFacts>> facts(items.size());
    auto work = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            facts[i] = items[i].facts ? items[i].facts : itemFacts(items[i].record, items[i].origin);
    };
    constexpr std::size_t WorthAThread = 512;
    const std::size_t threads = vandrel::threads::workerCount(8, 8);
    if (threads == 1 || items.size() < 2 * WorthAThread) {
        work(0, items.size());
        return facts;
    }
    std::vector<std::thread> helpers;
    const std::size_t share = (items.size() + threads - 1) / threads;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, std::min(items.size(), t * share), std::min(items.size(), (t + 1) * share));
    work(0, std::min(items.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    return facts;
}

// An item without a hero or slot gets NULL, not an empty text, so a LIKE on that column can't
// match it.
sql::Value textOrNull(const QString& text)
{
    return text.isEmpty() ? sql::Value() : sql::Value(text);
}

} // namespace

// Puts the damage wording around the text if the connection's latest error code says the file is
// damaged. The result always holds a text, so callers with another return type may dereference it
// unchecked.
std::optional<QString> Vault::failure(const QString& why) const
{
    return m_db && m_db->lastFailureIsDamage() ? damaged(why) : why;
}

std::variant<Vault, QString> Vault::open(const QString& path, Access access)
{
    Vault vault;
    // Always a path from the root: SQLite would read a name starting with
    // "file:" as a URI with options of its own.
    vault.m_path = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(vault.m_path);
    if (info.isDir())
        return QStringLiteral("a folder, not a vault");
    // A pipe or a device would keep the header's read waiting for ever.
    if (info.exists() && !info.isFile())
        return QStringLiteral("not a vault: not a file");
    if (!info.exists()) {
        if (access == Access::Read)
            return vault;
        QDir().mkpath(info.absolutePath());
        if (const auto why = makeVault(vault.m_path))
            return *why;
    }
    if (const auto why = refusalByHeader(vault.m_path))
        return *why;
    if (access == Access::Change)
        removeStaleSharedMemory(vault.m_path);

    std::variant<qint64, QString> version = QString();
    for (const auto mode : {sql::Connection::Mode::ReadWrite, sql::Connection::Mode::Unchanging}) {
        auto opened = sql::Connection::open(vault.m_path, mode);
        if (const QString* why = std::get_if<QString>(&opened))
            return *why;
        vault.m_db = std::get<sql::Connection>(std::move(opened));
        const sql::Connection& db = *vault.m_db;
        vault.m_db->waitForOthers(vault.m_path);
        // Again through SQLite: the last changes may still be in the log
        // beside the file, and a damaged file shows here at the latest.
        const auto schema = db.integer("SELECT count(*) FROM sqlite_master");
        if (std::holds_alternative<qint64>(schema)) {
            version = db.integer("PRAGMA user_version");
            if (const QString* why = std::get_if<QString>(&version))
                return *vault.failure(*why);
            break;
        }
        // A vault on a read-only folder or disk is still read, as it is.
        if (!db.lastFailureIsDamage() && access == Access::Change && !writable(vault.m_path))
            return ReadOnlyText;
        if (db.lastFailureIsDamage() || access == Access::Change || mode == sql::Connection::Mode::Unchanging)
            return *vault.failure(std::get<QString>(schema));
    }
    const sql::Connection& db = *vault.m_db;
    if (const auto why = db.execute("PRAGMA synchronous = FULL"))
        return *vault.failure(*why);
    if (access == Access::Change && db.readOnly())
        return ReadOnlyText;
    const qint64 v = std::get<qint64>(version);
    if (v > CurrentSchemaVersion)
        return QStringLiteral("a vault of a newer Vandrel (version %1; this one knows up to %2); left as it is").arg(v).arg(CurrentSchemaVersion);
    if (v < 1)
        return damaged(QStringLiteral("it has no version"));

    if (access == Access::Change || v < CurrentSchemaVersion) {
        // Nothing is written into a vault that is not whole.
        auto check = db.prepare("PRAGMA quick_check");
        if (const QString* why = std::get_if<QString>(&check))
            return *vault.failure(*why);
        sql::Statement& s = std::get<sql::Statement>(check);
        const auto row = s.step();
        if (!row)
            return *vault.failure(db.error());
        if (!*row || s.text(0) != QLatin1String("ok"))
            return damaged(QStringLiteral("the check of its file found faults"));
    }
    if (v < CurrentSchemaVersion)
        if (const auto why = migrateSchema(db, int(v)))
            return *vault.failure(*why);
    return vault;
}

std::optional<QString> Vault::insert(const std::vector<NewItem>& items, std::vector<qint64>& ids, bool taken)
{
    // Worked out before the vault is locked, so that others wait only for
    // the writing.
    std::vector<std::optional<ItemFacts>> facts = factsOf(items);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!facts[i])
            return QStringLiteral("%1: the record is too short to be an item").arg(items[i].file);
    if (!m_db)
        return QStringLiteral("the vault is open for reading only");
    const sql::Connection& db = *m_db;

    QStringList marks;
    for (int i = 0; i < FactColumnCount; ++i)
        marks << QStringLiteral("?");
    const QString insertItem = QStringLiteral(
        "INSERT INTO items (record, hellfire, packed, shareware, multiplayer, from_file, from_hero, from_slot, added, record_sum, %1) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %2)")
                                   .arg(factColumns(), marks.join(QStringLiteral(", ")));
    auto itemStatement = db.prepare(insertItem);
    if (const QString* why = std::get_if<QString>(&itemStatement))
        return failure(*why);
    auto textStatement = db.prepare("INSERT INTO items_text (rowid, names, lines) VALUES (?, ?, ?)");
    if (const QString* why = std::get_if<QString>(&textStatement))
        return failure(*why);
    auto moveStatement = db.prepare("INSERT INTO moves (item, save, slot, record, kind, started) VALUES (?, ?, ?, ?, 'take', ?)");
    if (const QString* why = std::get_if<QString>(&moveStatement))
        return failure(*why);
    sql::Statement& addItem = std::get<sql::Statement>(itemStatement);
    sql::Statement& addText = std::get<sql::Statement>(textStatement);
    sql::Statement& addMove = std::get<sql::Statement>(moveStatement);

    if (const auto why = db.execute("BEGIN IMMEDIATE"))
        return failure(*why);
    const QString added = nowText();
    ids.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const NewItem& item = items[i];
        const ItemFacts& f = *facts[i];
        std::vector<sql::Value> values{item.record,
                                       qint64(item.origin.hellfire),
                                       item.packed ? sql::Value(*item.packed) : sql::Value(),
                                       qint64(item.origin.shareware),
                                       qint64(item.origin.multiplayer),
                                       pathText(item.file),
                                       textOrNull(item.hero),
                                       textOrNull(item.slot),
                                       added,
                                       recordSum(item.record, item.packed, item.origin)};
        appendFactValues(values, f);
        addItem.reset();
        addItem.bindAll(values);
        bool ok = addItem.step().has_value();
        const qint64 id = db.lastInsertId();
        if (ok) {
            addText.reset();
            addText.bindAll({id, f.names, f.lines});
            ok = addText.step().has_value();
        }
        if (ok && taken) {
            addMove.reset();
            addMove.bindAll({id, pathText(item.file), item.slot, item.record, added});
            ok = addMove.step().has_value();
        }
        if (!ok) {
            const QString why = db.error();
            db.execute("ROLLBACK");
            ids.clear();
            return failure(why);
        }
        ids.push_back(id);
    }
    if (const auto why = db.execute("COMMIT")) {
        db.execute("ROLLBACK");
        ids.clear();
        return failure(*why);
    }
    return std::nullopt;
}

std::variant<std::vector<qint64>, QString> Vault::add(const std::vector<NewItem>& items)
{
    std::vector<qint64> ids;
    if (const auto why = insert(items, ids, false))
        return *why;
    return ids;
}

// The move written along with the item stays until clearMove is called with the returned id; until
// then takenFrom can find it.
std::variant<qint64, QString> Vault::addTaken(const NewItem& item)
{
    std::vector<qint64> ids;
    if (const auto why = insert({item}, ids, true))
        return *why;
    return ids.front();
}

std::variant<std::vector<StoredItem>, QString> Vault::search(const SearchQuery& query, bool records) const
{
    std::vector<StoredItem> items;
    if (!m_db)
        return items;
    const SqlCondition condition = searchCondition(query, VaultItemSource);
    const QString statement = QStringLiteral("%3SELECT %1 FROM items AS t LEFT JOIN moves AS m ON m.item = t.id WHERE %2 ORDER BY t.id")
                                  .arg(ItemColumns, condition.where, condition.with);
    auto prepared = m_db->prepare(statement);
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bindAll(condition.values);
    for (;;) {
        const auto row = s.step();
        if (!row)
            return *failure(m_db->error());
        if (!*row)
            break;
        items.push_back(readItem(s, records));
    }
    return items;
}

std::variant<std::optional<StoredItem>, QString> Vault::item(qint64 id) const
{
    if (!m_db)
        return std::optional<StoredItem>();
    auto prepared = m_db->prepare(
        QStringLiteral("SELECT %1 FROM items AS t LEFT JOIN moves AS m ON m.item = t.id WHERE t.id = ?").arg(ItemColumns));
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, id);
    const auto row = s.step();
    if (!row)
        return *failure(m_db->error());
    if (!*row)
        return std::optional<StoredItem>();
    return std::optional<StoredItem>(readItem(s, true));
}

std::variant<std::optional<qint64>, QString> Vault::takenFrom(const QString& save, const QByteArray& record) const
{
    if (!m_db)
        return std::optional<qint64>();
    // Both the save's name and the record are compared byte by byte. If several taken items match,
    // the one with the lowest id is returned.
    auto prepared = m_db->prepare("SELECT item FROM moves WHERE kind = 'take' AND save = ? AND record = ? ORDER BY item LIMIT 1");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bindAll({pathText(save), record});
    const auto row = s.step();
    if (!row)
        return *failure(m_db->error());
    return *row ? std::optional<qint64>(s.integer(0)) : std::nullopt;
}

std::variant<bool, QString> Vault::remove(qint64 id)
{
    if (!m_db)
        return false;
    auto prepared = m_db->prepare("DELETE FROM items WHERE id = ?");
    if (const QString* why = std::get_if<QString>(&prepared))
        return *failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, id);
    if (!s.step())
        return *failure(m_db->error());
    // False means that there was no item with this id, which is not an error.
    return m_db->changes() > 0;
}

std::optional<QString> Vault::markPut(qint64 id, const QString& save, const QByteArray& record)
{
    if (!m_db)
        return QStringLiteral("the vault is open for reading only");
    // OR REPLACE lets the new move take the place of a row it conflicts with instead of failing.
    // The statement is a transaction of its own, so the move is committed when this returns
    // without an error.
    auto prepared = m_db->prepare("INSERT OR REPLACE INTO moves (item, save, slot, record, kind, started) VALUES (?, ?, NULL, ?, 'put', ?)");
    if (const QString* why = std::get_if<QString>(&prepared))
        return failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bindAll({id, pathText(save), record, nowText()});
    if (!s.step())
        return failure(m_db->error());
    return std::nullopt;
}

std::optional<QString> Vault::clearMove(qint64 id)
{
    // Nothing to clear counts as success, both here without a connection and below when the item
    // has no move.
    if (!m_db)
        return std::nullopt;
    auto prepared = m_db->prepare("DELETE FROM moves WHERE item = ?");
    if (const QString* why = std::get_if<QString>(&prepared))
        return failure(*why);
    sql::Statement& s = std::get<sql::Statement>(prepared);
    s.bind(1, id);
    if (!s.step())
        return failure(m_db->error());
    return std::nullopt;
}

QString defaultVaultPath()
{
    // With XDG_DATA_HOME set to /data the result is /data/Vandrel/vault.sqlite. Vault::open
    // compares its path with this one to decide whether it may create the folder.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Vandrel/vault.sqlite");
}

// Accepts the number alone or after the exact prefix vault:, so 42 and vault:42 both give 42.
std::optional<qint64> vaultIdOf(const QString& text)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1String("vault:")))
        digits = digits.mid(6);
    // Eighteen digits fit into 64 bits whatever they are, so the conversion below can't overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    // Checked by hand because toLongLong would also accept a sign or surrounding spaces.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 id = digits.toLongLong();
    // Zero is refused, so 0 and vault:000 give no id.
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace vandrel::vault
