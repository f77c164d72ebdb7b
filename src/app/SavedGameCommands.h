#pragma once

#include "form/Editor.h"

#include <QString>
#include <QStringList>

namespace vandrel::app {

inline constexpr char SavedGameFilter[] = "Saved Games (*.sv;*.hsv)|*.sv;*.hsv|All Files (*.*)|*.*";

// The folders the modern port keeps its saves in on Linux, in the order they
// are looked for: its own data folder, then that of the Flatpak package.
QStringList portSaveFolders();

// The hero a saved game belongs to ("Stash" for the port's stash), for the
// recent files; empty for any other file, or a save that cannot be read.
QString savedGameOwner(const QString& path);

// A saved game the user opens (from the menu, the recent files or the
// command line), shown in its own window.  A save that keeps its items only
// packed cannot take changes: its items, made anew, are listed instead, and
// the one picked is loaded as the current item.
void Open_SavedGame(Editor& ed, const QString& path);

// A saved game chosen in a file dialog that starts in the port's save
// folder, as an absolute path; empty when the user cancels.
QString askForSavedGame(Editor& ed);

// File > Open Saved Game: a saved game chosen in a file dialog, then opened
// as above.
void OpenSavedGame_Click(Editor& ed);

} // namespace vandrel::app
