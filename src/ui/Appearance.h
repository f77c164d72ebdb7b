#pragma once

class QApplication;

namespace vandrel::ui {

// The look every window of the program shares: a fixed style and a font with
// which every caption fits the box it was designed for.
void applyAppearance(QApplication& app);

} // namespace vandrel::ui
