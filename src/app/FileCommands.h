#pragma once

#include "form/Editor.h"

namespace vandrel::app {

// The File and Help menu commands.
void New_Click(Editor& ed);
void Load_Click(Editor& ed);
void Open_ItemFile(Editor& ed);
void Reload_Click(Editor& ed);
void Save_Click(Editor& ed);
void SaveAs_Click(Editor& ed);
void LastFile_Click(Editor& ed, int k); // recent entry k = 1..4
void Exit_Click(Editor& ed);
void About_Click(Editor& ed);

// Before the item in the window is replaced or the window closes: when the
// item was edited since it was read or saved, asks "Save changes to NAME?"
// and saves it on Save.  False when the user cancelled or the save did not
// happen; the caller then leaves everything as it is.
bool Ask_SaveChanges(Editor& ed);

// "All Item Files" first; the rest keep their order, so a remembered file
// type is one place further on.
inline constexpr char OpenFilter[] = "All Item Files (*.itm *.hif *.mif *.die)|*.itm;*.hif;*.mif;*.die|"
                                     "All Files (*.*)|*.*|Common Item Files (*.Itm;*.Hif)|*.Itm;*.Hif|"
                                     "Torvik's Item File (*.Mif)|*.Mif|Diablo Item Extracter Items (*.Die)|*.Die";
inline constexpr char SaveFilter[] = "All Files (*.*)|*.*|Hellfire Item File (*.Hif)|*.Hif|Diablo Item File (*.Itm)|*.Itm";

// The name the save dialog proposes for the current file: its name without
// folder and without its own extension.
QString proposedName(const QString& currentFileName);

// Where a dialog that opens the user's files starts: the folder of the last
// item read, else the home folder; the program's own folder, where the
// settings point before any read, holds no files of the user's.
QString loadFolder(const Editor& ed);

} // namespace vandrel::app
