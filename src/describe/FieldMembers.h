#pragma once

#include "describe/ItemMembers.h"
#include "form/Fields.h"

namespace vandrel::describe {

// The members the record would hold if the fields were saved now.  Works on
// any field text, also one half typed: a text that is not a number counts as
// its leading number (0 when it has none), and each value is narrowed to its
// member's width as the game would read the byte.
ItemMembers membersFromFields(const Fields& f);

} // namespace vandrel::describe
