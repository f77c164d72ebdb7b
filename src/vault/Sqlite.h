#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::vault::sql {

// One value bound to a statement's parameter: every value that comes from
// outside reaches SQLite this way, never as text inside a statement.
// A file name goes in as its own bytes (RawText), which need not be UTF-8.
struct RawText {
    QByteArray bytes;
};
using Value = std::variant<std::monostate, qint64, QString, QByteArray, RawText>;

class Connection;

// A prepared statement; reset and rebound for each use.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool valid() const { return m_statement != nullptr; }

    // Parameters count from 1, as SQLite counts them.
    void bind(int index, const Value& value);
    void bindAll(const std::vector<Value>& values);
    void reset();

    // A row is ready (true), the statement is done (false), or it failed:
    // the connection's error() says why.
    std::optional<bool> step();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    QString text(int column) const;
    QByteArray rawText(int column) const;
    std::optional<QString> optionalText(int column) const;
    QByteArray blob(int column) const;

private:
    friend class Connection;
    explicit Statement(sqlite3_stmt* statement) : m_statement(statement) {}
    sqlite3_stmt* m_statement = nullptr;
};

// A connection to one database file, closed with its last owner.
class Connection {
public:
    enum class Mode { ReadWrite, ReadWriteCreate };

    // Opens the file; nothing is read or written yet.
    static std::variant<Connection, QString> open(const QString& path, Mode mode);

    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    ~Connection();

    // The last failure of this connection in one line.
    QString error() const;
    // Whether the last failure says the file is not a database or is damaged.
    bool lastFailureIsDamage() const;

    std::variant<Statement, QString> prepare(const char* sql) const;
    std::variant<Statement, QString> prepare(const QString& sql) const;

    // Runs statements that take no parameters (the schema, pragmas,
    // transactions): the text is always our own.
    std::optional<QString> execute(const char* sql) const;

    // A statement that yields one integer.
    std::variant<qint64, QString> integer(const char* sql) const;

    qint64 lastInsertId() const;
    int changes() const;

    void setBusyTimeout(int milliseconds) const;

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

// The first bytes of a database file, read through SQLite's own file layer:
// SQLite keeps a descriptor open as long as any connection of this process
// holds a lock on the file, where a plain close would drop every lock the
// process holds on it.  Fewer bytes when the file is shorter.
std::variant<QByteArray, QString> readHeader(const QString& path, int bytes);

} // namespace vandrel::vault::sql
