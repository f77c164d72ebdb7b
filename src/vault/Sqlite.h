#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vandrel::vault::sql {

// How long a connection waits for another program that has the file busy.
inline constexpr int BusySeconds = 30;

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
    // Unchanging: read only, and taken to change under nobody's hands, for
    // a file on a read-only folder or disk, where SQLite cannot make the
    // files it shares with other connections.
    enum class Mode { ReadWrite, ReadWriteCreate, Unchanging };

    // Opens the file; nothing is read or written yet.
    static std::variant<Connection, QString> open(const QString& path, Mode mode);

    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    ~Connection();

    // The last failure of this connection in one line, in plain words.
    QString error() const;
    // Whether the file may only be read through this connection.
    bool readOnly() const;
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

    // Waits for another program that has the file busy, up to BusySeconds
    // each time, telling the waiting notice once a wait lasts.
    void waitForOthers(const QString& path);

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    struct Waiting;
    std::unique_ptr<sqlite3, Closer> m_db;
    std::shared_ptr<Waiting> m_waiting; // outlives the handler that points to it
};

// Called, on the waiting thread, when a connection has waited a moment for
// another program: a program says so to its user.  Set once, before any
// connection opens.
void setWaitingNotice(std::function<void(const QString& path)> notice);

// The first bytes of a database file, read through SQLite's own file layer:
// SQLite keeps a descriptor open as long as any connection of this process
// holds a lock on the file, where a plain close would drop every lock the
// process holds on it.  Fewer bytes when the file is shorter.
std::variant<QByteArray, QString> readHeader(const QString& path, int bytes);

} // namespace vandrel::vault::sql
