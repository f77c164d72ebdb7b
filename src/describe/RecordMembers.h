#pragma once

#include "describe/ItemMembers.h"

#include <QByteArrayView>

#include <optional>

namespace vandrel::describe {

// The members straight from the game's item record, as the game lays it out
// (the 368 bytes of Diablo; Hellfire's 372 add the effect bits), for records
// that never pass through the editor's fields.  Nothing when the record is
// shorter than Diablo's.
std::optional<ItemMembers> membersFromRecord(QByteArrayView record);

} // namespace vandrel::describe
