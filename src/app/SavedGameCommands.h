#pragma once

#include "form/Editor.h"

#include <QString>
#include <QStringList>

namespace vandrel::app {

inline constexpr char SavedGameFilter[] = "Saved Games (*.sv;*.hsv)|*.sv;*.hsv|All Files (*.*)|*.*";

// The folders the modern port keeps its saves in on Linux, in the order they
// are looked for: its own data folder, then that of the Flatpak package.
QStringList portSaveFolders();

// File > Open Item from Saved Game: a saved game chosen in a file dialog, one
// of its items chosen from a list, and that item loaded as the current item.
void OpenSavedItem_Click(Editor& ed);

} // namespace vandrel::app
