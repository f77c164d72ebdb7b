#pragma once

#include "form/Editor.h"

namespace vandrel::editing {

// Registers the handlers of the code lists, their code fields and the other
// lists and plain fields of the identity, item and magic pages.
void installCodeLists(Editor& ed);

// The two lists with a picture: the preview first, then the checks.
void Graphic_Click(Editor& ed);
void SpellName_Click(Editor& ed);

// The multiplier sub-lists follow every change of the identified name, also
// while the program fills the fields itself.
void IDName_Change(Editor& ed);

} // namespace vandrel::editing
