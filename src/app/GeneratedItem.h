#pragma once

#include "form/Editor.h"

#include <QByteArray>

namespace vandrel::app {

// Loads a record the game's own item generation made (368 bytes for Diablo,
// 372 for Hellfire) into the fields as a new item: no file lies behind it,
// so Save asks for a name, and it counts as changed until it is saved.  The
// caller has asked about unsaved changes first.
void Load_GeneratedItem(Editor& ed, const QByteArray& record, Game game);

} // namespace vandrel::app
