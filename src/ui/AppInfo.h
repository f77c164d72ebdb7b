#pragma once

#include <QString>

namespace vandrel::ui {

// The application title: window captions, the About box, message titles.
inline constexpr char ApplicationTitle[] = "Vandrel";

// "Version 1.0.27": major, minor and revision of the project version.
QString versionLine();

} // namespace vandrel::ui
