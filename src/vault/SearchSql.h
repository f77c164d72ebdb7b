#pragma once

#include "vault/SearchQuery.h"
#include "vault/Sqlite.h"

#include <QString>

#include <vector>

namespace vandrel::vault {

// A table of items that the search language can search: one row an item with
// the search columns SearchKeys names, and a full-text table over the
// item's names and description lines whose rowid is the item's id.  The
// vault is one; a cache of read saves can be another.  The names are ours.
struct ItemSource {
    const char* table;     // "items"
    const char* textTable; // "items_text"
    // Every item a twin of this source's items may be among, as a statement
    // yielding each one's hellfire and record columns: the vault alone, or
    // every save the library read and the vault.
    const char* everyItem;
};

// The vault's own items, twins only among themselves.
inline constexpr ItemSource VaultItemSource{"items", "items_text", "SELECT hellfire, record FROM items"};

// A search as SQL: a condition on the source's table (named `t` in the
// statement) and the values bound to its parameters, in order.  The user's
// text only ever reaches SQLite as one of those values.
struct SqlCondition {
    QString where; // "1" when the search has no terms
    std::vector<sql::Value> values;
    // What the condition needs worked out once for the whole statement (the
    // twins among every item), as the statement's WITH clause: "WITH ... "
    // or nothing.  It binds no values.
    QString with;
};

SqlCondition searchCondition(const SearchQuery& query, const ItemSource& source);

// Turns a phrase into a full-text query that matches exactly its words in
// order: a string in double quotes, so no word can act as an operator of the
// full-text syntax.
QString fullTextPhrase(const QString& words);
// The same for a word, which matches the start of a word.
QString fullTextPrefix(const QString& word);

// What makes two records the same item to the game (its seed and creation
// at their start, its base item at byte 360) as two SQL expressions over a
// record column.
QString sameItemKey(const QString& recordColumn);

} // namespace vandrel::vault
