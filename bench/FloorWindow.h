#pragma once

#include <QMainWindow>

#include <memory>

namespace vandrel::bench {

// The toolkit's floor for the editor window: the widgets the editor shows at
// its first paint (the pages in front, their controls, captions and
// pictures, the tab bars, the menu titles), built from the window's own
// layout tables, with no field model, bindings, lists or hidden pages.
std::unique_ptr<QMainWindow> makeFloorWindow();

} // namespace vandrel::bench
