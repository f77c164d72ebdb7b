#pragma once

#include "library/LibraryFolders.h"
#include "library/SaveFiles.h"
#include "vault/Sqlite.h"
#include "vault/Vault.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vandrel::library {

// One item the player owns: in a save the last scan saw, or in the vault.
struct LibraryItem {
    // What matchingKeys names this item by.
    qint64 key() const { return source == Source::Save ? item.id : -item.id; }

    enum class Source { Save, Vault };
    Source source = Source::Save;
    // For a save's item: the cache's row as its id, the save, hero and slot
    // as the vault names them, and its record; for the vault's, the vault's
    // item (its record only when asked for).
    vault::StoredItem item;
    QString where; // "single_0.sv:inventory/3", "stash.sv:stash/7", "vault:12"
};

// A unique item the library once listed: when it last did, and where.
struct SeenUnique {
    QString name;
    QString lastSeen; // ISO 8601, UTC
    QString lastWhere;
};

// A save that could not be read, and why, in one line.
struct Unreadable {
    QString path;
    QString why;
};

struct ScanReport {
    int saves = 0;      // the saves the folders hold
    int read = 0;       // of them, read now: new or changed since the last scan
    std::vector<Unreadable> unreadable;
    std::optional<QString> failure; // the cache could not be written; what was read is still listed
};

// Every item of the player in one search: the saves in the library's
// folders, read only, and the vault.  What was read of each save is kept in
// the vault's file under the save's stamp, so a save that has not changed
// is not read again.  One Library is for one thread; another thread opens
// its own on the same vault.
class Library {
public:
    // Opens the vault at `vaultPath` for the cache, making it if it is not
    // there yet.
    static std::variant<Library, QString> open(const QString& vaultPath);

    // Called after each save, with how many are done of how many; `read`
    // is false for a save found unchanged.
    using Progress = std::function<void(int done, int total, const QString& path, bool read)>;

    // Looks at every save of the folders; reads those that are new or
    // changed, on several threads, and forgets those that are gone.
    ScanReport scan(const std::vector<LibraryFolder>& folders, const Progress& progress = {});

    // Lists the save as the last scan would have, once another connection
    // (a scan on another thread) has read it into the cache.
    std::optional<QString> adopt(const QString& path);

    // The items of the saves the last scan saw, then the vault's, that
    // match; with their records when asked.
    std::variant<std::vector<LibraryItem>, QString> search(const vault::SearchQuery& query, bool records = false) const;

    // The same search, only which items match: a save's item by its id in
    // the cache, a vault's by its id negated.  Fast enough for every keystroke.
    std::variant<std::vector<qint64>, QString> matchingKeys(const vault::SearchQuery& query) const;

    // Remembers every unique item listed now, with where and when, so that
    // one that leaves every save later (sold, lost) still counts as found.
    // Each scan does it at its end.
    std::optional<QString> rememberUniques();
    // What is remembered of the uniques of one game.
    std::variant<std::vector<SeenUnique>, QString> seenUniques(bool hellfire) const;

    // A number that moves whenever another connection, in this process or
    // another, has changed the vault's file; none when it cannot be read.
    std::optional<qint64> vaultVersion() const;

    const vault::Vault& vault() const { return *m_vault; }
    vault::Vault& vault() { return *m_vault; }

private:
    Library() = default;
    ScanReport scanAll(const std::vector<LibraryFolder>& folders, const Progress& progress);
    const vault::sql::Connection& db() const { return *m_vault->connection(); }

    std::optional<vault::Vault> m_vault;
};

// "single_0.sv:inventory/3" for an item of a save, "vault:12" for one of the vault.
QString whereText(const QString& file, const QString& slot);

} // namespace vandrel::library
