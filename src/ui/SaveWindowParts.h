#pragma once

// What the parts of SaveWindow share.

#include "saves/SaveCheck.h"
#include "saves/SaveEditor.h"

#include <QString>

#include <variant>

namespace vandrel::ui {

// The whole save checked as the games would read it; a stash not made yet
// holds nothing to check.
std::variant<saves::SaveCheck, QString> checkOf(const saves::EditableSave& save);

} // namespace vandrel::ui
