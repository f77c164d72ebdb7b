#pragma once

#include "vault/ItemFacts.h"
#include "vault/SearchQuery.h"
#include "vault/Sqlite.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vandrel::vault {

// An item to keep, as it was read, and where it came from.
struct NewItem {
    QByteArray record;               // the game's record, and Hellfire's tail, exactly as read
    ItemOrigin origin;
    std::optional<QByteArray> packed; // the 19 bytes a hero file packs it in, when it had them
    QString file;                    // the item file or save, as an absolute path
    QString hero;                    // empty for an item file or a stash
    QString slot;                    // empty for an item file
    std::optional<ItemFacts> facts;  // worked out already, or to be worked out by add
};

// A move between a save and the vault that has begun and not ended: the
// item may be in the save as well as in the vault.
struct PendingMove {
    enum class Kind { Put, Take };
    Kind kind = Kind::Put;
    QString save;
    QString slot;      // where it was taken from; empty for a put
    QByteArray record; // the record the save was given, or held
    QString started;   // ISO 8601
};

// A search the player keeps under a name, to use as @name.
struct KeptSearch {
    QString name;
    QString query;
    QString kept; // ISO 8601, UTC
};

struct StoredItem {
    qint64 id = 0;
    ItemOrigin origin;
    QString file, hero, slot;
    QString added; // ISO 8601, UTC
    ItemFacts facts; // without the full-text columns
    std::optional<PendingMove> move;
    // Its record is not the one that was kept (the file was changed beneath
    // the vault): listed, never extracted, put or read as an item.
    bool damaged = false;
    // Filled only when one item is asked for by its id, and never for a
    // damaged one.
    QByteArray record;
    std::optional<QByteArray> packed;
};

// The vault: every item the player keeps outside the game, in one SQLite
// file.  A file that is not a vault, a damaged one or one of a newer version
// is refused and never written; one of an older version is brought up to
// date before anything else.  Every change is one transaction, flushed to
// the disk before it counts (WAL, full synchronisation); another program at
// the vault waits its turn rather than fail.
class Vault {
public:
    enum class Access {
        Read,   // a vault that does not exist is an empty one, and stays unmade
        Change, // made when missing; checked whole before the first change
    };

    static std::variant<Vault, QString> open(const QString& path, Access access);

    const QString& path() const { return m_path; }

    // The vault's one connection, for what else is kept in its file (the
    // library's cache): none for a vault not made yet.
    const sql::Connection* connection() const { return m_db ? &*m_db : nullptr; }

    // Keeps the items, all or none, in one transaction; their ids in order.
    std::variant<std::vector<qint64>, QString> add(const std::vector<NewItem>& items);
    // Keeps an item that is about to be taken out of its save, with the
    // mark that it is still there, in one transaction.
    std::variant<qint64, QString> addTaken(const NewItem& item);

    // With each item's record and packed form when asked (none for a
    // damaged one).
    std::variant<std::vector<StoredItem>, QString> search(const SearchQuery& query, bool records = false) const;
    std::variant<std::optional<StoredItem>, QString> item(qint64 id) const;
    // The item a cut-off take left here, taken from that save with that record.
    std::variant<std::optional<qint64>, QString> takenFrom(const QString& save, const QByteArray& record) const;

    // False when there is no such item.
    std::variant<bool, QString> remove(qint64 id);

    // Marks the item as being put into a save, before the save is written.
    std::optional<QString> markPut(qint64 id, const QString& save, const QByteArray& record);
    // The move is over: the item is only here.
    std::optional<QString> clearMove(qint64 id);

    // The searches kept in this vault's file, by name; a search read with
    // them, so that @name stands for the search kept under that name.
    std::variant<std::vector<KeptSearch>, QString> keptSearches() const;
    std::variant<SearchQuery, QString> parse(const QString& text) const;
    std::variant<SearchQuery, QString> parse(const QStringList& words) const { return parse(words.join(QLatin1Char(' '))); }
    // Keeps a search under a name, replacing one of that name (true when
    // it did); refused when the search is malformed or would use itself.
    std::variant<bool, QString> keepSearch(const QString& name, const QString& query);
    // False when no search is kept under that name.
    std::variant<bool, QString> forgetSearch(const QString& name);

private:
    Vault() = default;
    std::optional<QString> insert(const std::vector<NewItem>& items, std::vector<qint64>& ids, bool taken);
    std::optional<QString> failure(const QString& why) const;

    QString m_path;
    std::optional<sql::Connection> m_db; // none: a vault not made yet, read as empty
};

// The vault's usual place: $XDG_DATA_HOME/Vandrel/vault.sqlite, or below
// ~/.local/share when the variable is not set.
QString defaultVaultPath();

// "vault:12" or "12" as an id; none for anything else.
std::optional<qint64> vaultIdOf(const QString& text);

} // namespace vandrel::vault
