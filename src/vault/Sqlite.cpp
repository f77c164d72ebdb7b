#include "vault/Sqlite.h"

#include "files/NativeNames.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <utility>
#include <vector>

namespace vandrel::vault::sql {

namespace {

// SQLite's failures in the words of the vault, never SQLite's own: the
// user meets the vault, not the library beneath it.
QString plainWords(int code, int systemError)
{
    const QString system = systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : QString();
    switch (code & 0xFF) {
    case SQLITE_FULL: return QStringLiteral("the vault's disk is full");
    case SQLITE_IOERR:
        if (systemError == ENOSPC || systemError == EDQUOT)
            return QStringLiteral("the vault's disk is full");
        return system.isEmpty() ? QStringLiteral("the vault's disk failed to read or write it")
                                : QStringLiteral("the vault's disk failed to read or write it (%1)").arg(system);
    case SQLITE_CANTOPEN:
        return system.isEmpty() ? QStringLiteral("the vault cannot be opened") : QStringLiteral("the vault cannot be opened (%1)").arg(system);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("another program kept the vault busy for %1 seconds").arg(BusySeconds);
    case SQLITE_READONLY: return QStringLiteral("the vault may only be read here (its file, folder or disk is read-only)");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("the vault may not be written (permission denied)");
    case SQLITE_NOMEM: return QStringLiteral("out of memory");
    case SQLITE_CORRUPT: return QStringLiteral("its file is not whole");
    case SQLITE_NOTADB: return QStringLiteral("its file is not a database");
    case SQLITE_ERROR: return QStringLiteral("the vault's tables are not as this Vandrel makes them");
    default: return QStringLiteral("the vault failed (SQLite's code %1)").arg(code);
    }
}

} // namespace

// The source gives up its handle, so it is finalized once; finalizing a null handle does nothing.
Statement::Statement(Statement&& other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test, moving a statement onto itself would finalize the handle and then keep
    // it.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void Statement::bind(int index, const Value& value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        sqlite3_bind_null(m_statement, index);
    } else if (const qint64* n = std::get_if<qint64>(&value)) {
        sqlite3_bind_int64(m_statement, index, *n);
    } else if (const QString* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as utf8 is gone right
        // after it.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (const RawText* raw = std::get_if<RawText>(&value)) {
        sqlite3_bind_text(m_statement, index, raw->bytes.constData(), int(raw->bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray& bytes = std::get<QByteArray>(value);
        // An empty blob is a blob all the same, not NULL.
        sqlite3_bind_blob(m_statement, index, bytes.isEmpty() ? "" : bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
}

void Statement::bindAll(const std::vector<Value>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(int(i + 1), values[i]);
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the old bindings, so they are cleared as well and a parameter left
    // unbound next time is NULL.
    sqlite3_clear_bindings(m_statement);
}

std::optional<bool> Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return std::nullopt;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<qint64> Statement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

QString Statement::text(int column) const
{
    // The text is fetched before its size, because fetching may convert the value and change its
    // length. NULL reads as an empty string here; optionalText tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> Statement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

QByteArray Statement::rawText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArray(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray Statement::blob(int column) const
{
    // The bytes are copied because SQLite's pointer lasts only until the next step, reset or
    // conversion. NULL and an empty blob both read as empty, so ask isNull where it matters.
    const void* data = sqlite3_column_blob(m_statement, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, column));
}

void Connection::Closer::operator()(sqlite3* db) const
{
    // Unlike sqlite3_close, this accepts statements that are still alive and closes the database
    // after the last one is finalized.
    sqlite3_close_v2(db);
}

Connection::~Connection() = default;

std::variant<Connection, QString> Connection::open(const QString& path, Mode mode)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (mode == Mode::ReadWriteCreate ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    // The name by its own bytes, as every other file of ours; no URI, so
    // that a name is only ever a name...
    QByteArray name = files::nativeName(path);
    if (mode == Mode::Unchanging) {
        // ...except for the one option SQLite takes only that way, every
        // byte of the name but the plainest escaped.
        name = "file:" + name.toPercentEncoding("/") + "?immutable=1";
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    }
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? plainWords(sqlite3_extended_errcode(db), sqlite3_system_errno(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return why;
    }
    sqlite3_extended_result_codes(db, 1);
    return Connection(db);
}

QString Connection::error() const
{
    return plainWords(sqlite3_extended_errcode(m_db.get()), sqlite3_system_errno(m_db.get()));
}

bool Connection::readOnly() const
{
    return sqlite3_db_readonly(m_db.get(), "main") == 1;
}

bool Connection::lastFailureIsDamage() const
{
    // Extended codes are switched on in open, and the low byte is the basic code: 267 is 11 + 256,
    // so it counts as SQLITE_CORRUPT (11).
    const int rc = sqlite3_errcode(m_db.get()) & 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::variant<Statement, QString> Connection::prepare(const char* sql) const
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return error();
    }
    return Statement(statement);
}

std::variant<Statement, QString> Connection::prepare(const QString& sql) const
{
    return prepare(sql.toUtf8().constData());
}

std::optional<QString> Connection::execute(const char* sql) const
{
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return std::nullopt;
    return error();
}

std::variant<qint64, QString> Connection::integer(const char* sql) const
{
    auto prepared = prepare(sql);
    if (const QString* why = std::get_if<QString>(&prepared))
        return *why;
    Statement& s = std::get<Statement>(prepared);
    const auto row = s.step();
    if (!row)
        return error();
    // A statement without a row counts as 0, not as a failure.
    return *row ? s.integer(0) : 0;
}

qint64 Connection::lastInsertId() const
{
    // Any later insert on this connection can change this, so read it right after the insert it is
    // meant for.
    return sqlite3_last_insert_rowid(m_db.get());
}

int Connection::changes() const
{
    return sqlite3_changes(m_db.get());
}

namespace {

std::function<void(const QString&)>& waitingNotice()
{
    static std::function<void(const QString&)> notice;
    return notice;
}

} // namespace

void setWaitingNotice(std::function<void(const QString& path)> notice)
{
    waitingNotice() = std::move(notice);
}

struct Connection::Waiting {
    QString path;
    std::chrono::steady_clock::time_point since;
    bool told = false;
};

void Connection::waitForOthers(const QString& path)
{
    m_waiting = std::make_shared<Waiting>();
    m_waiting->path = path;
    // SQLite's own timeout counts only its sleeps; this one counts the time
    // since the wait began, so that the bound holds as said.
    sqlite3_busy_handler(
        m_db.get(),
        [](void* context, int count) -> int {
            using namespace std::chrono;
            auto* waiting = static_cast<Waiting*>(context);
            const auto now = steady_clock::now();
            if (count == 0) {
                waiting->since = now;
                waiting->told = false;
            }
            const auto waited = now - waiting->since;
            const auto bound = seconds(BusySeconds);
            if (waited >= bound)
                return 0;
            if (!waiting->told && waited >= seconds(1)) {
                waiting->told = true;
                if (waitingNotice())
                    waitingNotice()(waiting->path);
            }
            constexpr int Steps[] = {1, 2, 5, 10, 20, 50, 100};
            const auto step = milliseconds(Steps[std::min<std::size_t>(std::size_t(count), std::size(Steps) - 1)]);
            std::this_thread::sleep_for(std::min<steady_clock::duration>(step, bound - waited));
            return 1;
        },
        m_waiting.get());
}

std::variant<QByteArray, QString> readHeader(const QString& path, int bytes)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return QStringLiteral("out of memory");
    // The name in the form SQLite's own opening hands to the layer.
    const QByteArray native = files::nativeName(path);
    const std::unique_ptr<const char, void (*)(const char*)> name(
        sqlite3_create_filename(native.constData(), (native + "-journal").constData(), (native + "-wal").constData(), 0, nullptr),
        [](const char* made) { sqlite3_free_filename(made); });
    if (!name)
        return QStringLiteral("out of memory");
    std::vector<char> storage(std::size_t(vfs->szOsFile) + 16, '\0');
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    int outFlags = 0;
    errno = 0;
    if (vfs->xOpen(vfs, name.get(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags) != SQLITE_OK) {
        const int error = errno;
        if (file->pMethods)
            file->pMethods->xClose(file);
        return error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("it cannot be opened");
    }
    QByteArray header;
    sqlite3_int64 size = 0;
    int rc = file->pMethods->xFileSize(file, &size);
    if (rc == SQLITE_OK) {
        header.resize(qsizetype(std::min<sqlite3_int64>(size, bytes)));
        if (!header.isEmpty())
            rc = file->pMethods->xRead(file, header.data(), int(header.size()), 0);
    }
    file->pMethods->xClose(file);
    if (rc != SQLITE_OK)
        return QStringLiteral("it cannot be read");
    return header;
}

} // namespace vandrel::vault::sql
