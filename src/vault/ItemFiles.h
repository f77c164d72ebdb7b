#pragma once

#include "vault/Vault.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace vandrel::vault {

// An item file's record exactly as the file holds it, its game by the
// file's name (*.itm, *.mif and *.die Diablo's, *.hif Hellfire's), or why
// not in one line.
std::variant<NewItem, QString> readItemFile(const QString& path);

// Many at once, on every core: a batch of thousands waits mostly on the
// system, one file after the other.
std::vector<std::variant<NewItem, QString>> readItemFiles(const QStringList& paths);

} // namespace vandrel::vault
