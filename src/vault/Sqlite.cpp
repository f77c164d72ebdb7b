#include "vault/Sqlite.h"

#include "files/NativeNames.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace vandrel::vault::sql {

Statement::Statement(Statement&& other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept
{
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
    const void* data = sqlite3_column_blob(m_statement, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, column));
}

void Connection::Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

Connection::~Connection() = default;

std::variant<Connection, QString> Connection::open(const QString& path, Mode mode)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::ReadWriteCreate ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    // The name by its own bytes, as every other file of ours; no URI, so
    // that a name is only ever a name.
    const int rc = sqlite3_open_v2(files::nativeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return why;
    }
    sqlite3_extended_result_codes(db, 1);
    return Connection(db);
}

QString Connection::error() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db.get()));
}

bool Connection::lastFailureIsDamage() const
{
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
    char* message = nullptr;
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message) == SQLITE_OK)
        return std::nullopt;
    const QString why = message ? QString::fromUtf8(message) : error();
    sqlite3_free(message);
    return why;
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
    return *row ? s.integer(0) : 0;
}

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db.get());
}

int Connection::changes() const
{
    return sqlite3_changes(m_db.get());
}

void Connection::setBusyTimeout(int milliseconds) const
{
    sqlite3_busy_timeout(m_db.get(), milliseconds);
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
