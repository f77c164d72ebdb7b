#pragma once

#include "saves/SaveEditor.h"

#include <QString>

namespace vandrel::cli {

// What a line about a change to a save says of its backup, and of the older
// backups it removed to keep the five most recent: "backup: B; removed the
// oldest backup, A".  Empty when the change made no backup.
QString backupText(const saves::ChangeResult& r);

// The same in brackets after a line's text: " (backup: B)".
QString backupNote(const saves::ChangeResult& r);

} // namespace vandrel::cli
