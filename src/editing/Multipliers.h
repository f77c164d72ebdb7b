#pragma once

#include "form/Editor.h"

#include <QString>

namespace vandrel::editing {

// The identified name read as a first word and, at its end, two last words;
// the separator is the space character only.

// The characters before the first space: the whole text when it has none,
// the empty text when it starts with one.
QString Find_First(const QString& Word1);
// Scanning from the end: everything after the second space from the right,
// so the last two words with their space, or the whole text when it holds
// fewer than two spaces.
QString Find_Last(const QString& Word2);

// Refill a multiplier's sub-list with the names of the chosen code and select
// the one the identified name carries; then write the code and check.
void NameType1List_Click(Editor& ed);
void NameType2List_Click(Editor& ed);

void installMultipliers(Editor& ed);

} // namespace vandrel::editing
