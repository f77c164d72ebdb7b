#pragma once

#include "data/ReferenceData.h"
#include "form/Editor.h"

#include <optional>

namespace vandrel::app {

inline constexpr char ReferenceFileName[] = "Vandrel.Txt";
// A reference data file is a few tens of kilobytes; anything near this size
// is not one and is not read into memory.
inline constexpr qint64 MaxReferenceFileSize = 64 * 1024 * 1024;

// The path of "Vandrel.Txt" in the program's folder, found whatever the
// letter case of its name; empty when there is none.
QString Check_IniFile(const Editor& ed);

// Finds and reads the program's reference data file.  Nothing, after telling
// the user, when it is missing or cannot be read.
std::optional<data::ReferenceData> readReferenceFile(Editor& ed);

} // namespace vandrel::app
