#pragma once

#include "vault/Sqlite.h"

#include <QString>

#include <optional>

namespace vandrel::vault {

// The vault's file says what it is in its header (SQLite's application id)
// and which layout of tables it has (SQLite's user version).  Every version
// this program knows is brought up to the current one by the migrations.
inline constexpr qint64 VaultApplicationId = 0x56524C54; // "VRLT"
inline constexpr int CurrentSchemaVersion = 5;

// The first version's tables, as the first vault files were made: kept so
// that a test can make such a file and see it brought up to date.
extern const char* const SchemaVersion1;

// Makes the current tables in an empty database and stamps the version.
std::optional<QString> createSchema(const sql::Connection& db);

// Brings a vault of an older version up to the current one, one version
// after the other, each step in a transaction of its own.
std::optional<QString> migrateSchema(const sql::Connection& db, int fromVersion);

} // namespace vandrel::vault
