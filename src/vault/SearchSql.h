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
};

// A search as SQL: a condition on the source's table (named `t` in the
// statement) and the values bound to its parameters, in order.  The user's
// text only ever reaches SQLite as one of those values.
struct SqlCondition {
    QString where; // "1" when the search has no terms
    std::vector<sql::Value> values;
};

SqlCondition searchCondition(const SearchQuery& query, const ItemSource& source);

// Turns a word or phrase into a full-text query that matches exactly its
// words in order: a string in double quotes, so no word can act as an
// operator of the full-text syntax.
QString fullTextPhrase(const QString& words);

} // namespace vandrel::vault
