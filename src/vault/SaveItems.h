#pragma once

#include "saves/SaveContents.h"
#include "vault/Vault.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <variant>

namespace vandrel::vault {

// A save's items as the vault keeps them: each record as the save holds it,
// the rules the save's items were made under, and the packed form the
// hero file keeps of each body, inventory and belt item.
struct SaveItems {
    QString path; // from the root
    saves::SaveContents contents;
    QHash<QString, QByteArray> packed; // by slot

    NewItem newItem(const saves::SavedItem& item) const;
};

std::variant<SaveItems, QString> readSaveItems(const QString& path);

// The slot that holds exactly this record: `preferred` when it does, else
// the first that does (taking an item out moves the last inventory item
// into its entry).  Empty when none does.
QString slotHolding(const saves::SaveContents& contents, const QByteArray& record, const QString& preferred = {});

} // namespace vandrel::vault
