#pragma once

#include "vault/ItemFacts.h"

#include <QByteArray>

#include <optional>

namespace vandrel::vault {

// What an item's row keeps beside its record, so that a record changed on
// the disk (a bad sector, another program) is never taken for an item: a
// SHA-256 over everything the item is made from again, its game and rules,
// its record and its packed form.
QByteArray recordSum(const QByteArray& record, const std::optional<QByteArray>& packed, const ItemOrigin& origin);

// The one line a damaged item is named by.
inline constexpr const char* DamagedItemText = "damaged: its record is not the one that was kept";

} // namespace vandrel::vault
