#pragma once

#include "app/GamePictures.h"

#include <QMenu>

#include <functional>

namespace vandrel::ui {

// The Options menu: where the game's data files are, and whether the
// pictures come from them or from the picture library.  `changed` runs after
// either changes.
QMenu* makeGameDataMenu(QWidget* window, app::GamePictures& pictures, std::function<void()> changed);

} // namespace vandrel::ui
