#pragma once

#include <QString>

namespace vandrel::ui {

// Why no window can be opened, or nothing when one can: without a display
// Qt would abort, so the program says what is missing and ends instead.
// A platform chosen by QT_QPA_PLATFORM (offscreen, say) needs no display.
QString missingDisplay();

} // namespace vandrel::ui
