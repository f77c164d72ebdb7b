#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vandrel::vault {
struct StoredItem;
}

namespace vandrel::cli {

// vandrel-item vault add [--vault FILE] [--take] [--force] [--json] ITEM...
// vandrel-item vault list [--vault FILE] [--json] [QUERY...]
// vandrel-item vault extract [--vault FILE] [--yes] [--strict] [--dir DIR] ID -o OUT
// vandrel-item vault put [--vault FILE] [--to PLACE] [--force] [--yes] [--dir DIR] [--json] ID SAVE
// vandrel-item vault remove [--vault FILE] ID
// `arguments` are those after "vault".  Exit status: 0 done, 1 a file or the
// vault could not be read or written, 2 a wrong command line or search, or a
// refused change, 3 declined at the Diablo range warning.
int runVault(const QStringList& arguments, const QString& programDir);

// The object vault list prints for one of the vault's items, in one place
// for every command that lists vault items.
QJsonObject vaultItemJson(const vault::StoredItem& item);

} // namespace vandrel::cli
