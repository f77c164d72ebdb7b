#pragma once

#include "form/Editor.h"

#include <QString>

namespace vandrel::data {

// Indexes of SettingValues.
enum SettingIndex { LoadDirIndex = 0, SaveDirIndex = 1, FirstRecentIndex = 2, LastRecentIndex = 5, RecentMaskIndex = 6 };

// The folder separator and root prefix of this platform's paths.
QChar pathSeparator();

// Reads the load and save folders and the four recent files; closes gaps in
// the recent list.  A missing folder defaults to the program's folder.
void Load_Settings(Editor& ed);
void Save_Settings(Editor& ed);

// Puts a path at the top of the recent list (entries compared exactly).
void Add_RecentFile(Editor& ed, const QString& path);
// Empties one recent slot (index 2..5), closes the gap, rebuilds the menu and
// tells the user the file was not found.
void Remove_RecentFile(Editor& ed, int index);
// Rebuilds the recent entries of the File menu.
void Show_RecentFiles(Editor& ed);

// The folder part of a path, up to and including its last separator.
void Set_LoadDir(Editor& ed, const QString& path);
void Set_SaveDir(Editor& ed, const QString& path);

// A long path shortened for a menu caption: its root, "...", the last folder
// and the file name.
QString Make_PathSmall(const QString& path);

} // namespace vandrel::data
