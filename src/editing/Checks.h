#pragma once

#include "form/Editor.h"

#include <QString>

namespace vandrel::editing {

// Repairs, silently, every field whose text is not a number in its accepted
// range, except the one whose check name is SkipField: the field the user is
// working in is left alone until the user moves on.  A name that is no check
// name ("None") runs every check.
void Check_Fields(Editor& ed, const QString& SkipField);

} // namespace vandrel::editing
