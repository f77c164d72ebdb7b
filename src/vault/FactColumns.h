#pragma once

#include "vault/ItemFacts.h"
#include "vault/SearchKeys.h"
#include "vault/Sqlite.h"

#include <QString>

#include <vector>

namespace vandrel::vault {

// The columns an item's facts are kept in for the search, in the vault's
// items and in the library's alike: the names, the kind, the affixes, the
// flags and the numbers, in this order.
inline constexpr int FactColumnCount = 10 + int(NumberKeyCount);

// Their names joined by commas, each after `prefix` ("t." for a table).
QString factColumns(const char* prefix = "");

// The facts' values for those columns, after what `values` holds.
void appendFactValues(std::vector<sql::Value>& values, const ItemFacts& facts);

// The facts of a row from column `c` on; `c` ends past them.
void readFacts(const sql::Statement& s, int& c, ItemFacts& facts);

} // namespace vandrel::vault
