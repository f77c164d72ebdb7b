#pragma once

#include "form/Editor.h"

#include <functional>

namespace vandrel::editing {

// Most handlers do nothing but check every other field once the user has
// touched this one; they pass the check name of the field they belong to.
inline std::function<void()> checkWith(Editor& ed, const QString& checkName)
{
    return [&ed, checkName] { ed.checkUnlessLoading(checkName); };
}

// A text field whose click checks the others under its own name.
inline void checkOnClick(Editor& ed, TextField& field) { field.on(Event::Click, checkWith(ed, field.name())); }

} // namespace vandrel::editing
