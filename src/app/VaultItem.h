#pragma once

#include "app/ItemForSave.h"
#include "app/RulesChoice.h"
#include "form/Editor.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace vandrel::vault {
class Vault;
}

namespace vandrel::app {

// "vault:12" names item 12 of the vault wherever an item is read, unless a
// file of that name exists, which is always that file.
std::optional<qint64> vaultReferenceOf(const QString& path);
inline bool isVaultItemName(const QString& name) { return vaultReferenceOf(name).has_value(); }

// The vault those names read: the usual one unless the command line named
// another for this run.
QString vaultPathInUse();
void useVault(const QString& path);

// A vault item's record exactly as it was kept, its game, and the rules of
// the save it came from.
struct VaultRecord {
    QByteArray record;
    bool hellfire = false;
    SaveRules rules;
};
std::variant<VaultRecord, QString> vaultRecordOf(qint64 id);
// From a vault open already: no second connection to the same file.
std::variant<VaultRecord, QString> vaultRecordOf(const vault::Vault& vault, qint64 id);

// The same, where a path may name a vault item: nothing when it does not.
std::optional<std::variant<VaultRecord, QString>> vaultRecordOf(const QString& path);
std::optional<std::variant<SourceRecord, QString>> vaultSourceRecordOf(const QString& path);

// Loads the vault item into the fields as its own game's item; the caption
// names it, and there is no file to save it back to.  Failures are shown,
// naming it, and leave the fields as they were.
bool Load_VaultItem(Editor& ed, qint64 id);
bool Load_VaultItem(Editor& ed, const vault::Vault& vault, qint64 id);

} // namespace vandrel::app
