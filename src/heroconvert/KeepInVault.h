#pragma once

#include "heroconvert/ConversionPlan.h"
#include "heroconvert/SourceHero.h"
#include "vault/Vault.h"

#include <QString>

#include <variant>
#include <vector>

namespace vandrel::heroconvert {

// Keeps every item that would not stay in the vault, as the source's game
// loads it (its record, its packed form, the save and slot it came from),
// all or none in one change of the vault, before the new save is written:
// the source keeps them as well, so nothing is ever only in a file being
// written.  The items' ids in the plan's order.
std::variant<std::vector<qint64>, QString> keepInVault(vault::Vault& vault, const SourceHero& source, const ConversionPlan& plan);

} // namespace vandrel::heroconvert
