#pragma once

#include "app/ItemForSave.h"
#include "form/Editor.h"
#include "itemcode/ItemCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vandrel::app {

// The code of the item in the fields, as Save Item would write it for the
// item's own game; why there is none in one line.
std::variant<itemcode::Code, QString> editorItemCode(Editor& ed);

// The lines Copy Description copies: the game's box for the item (the name,
// the lines the game shows, a unique's side box after a blank line), then the
// code, ready for a forum post; why there is none in one line.
std::variant<QStringList, QString> editorItemPost(Editor& ed);

// Edit > Copy Item Code, Copy Description: onto the clipboard, or an error
// that says why the item has no code.
void CopyItemCode_Click(Editor& ed);
void CopyDescription_Click(Editor& ed);

// Edit > Paste Item Code: the code on the clipboard (or the last one in the
// text there) opened as a new item, after the question about unsaved
// changes.  The item's own record when it was opened; nothing when the
// clipboard holds no code or a damaged one (the user has been told) or the
// user cancelled.
std::optional<SourceRecord> Paste_ItemCode(Editor& ed);
void PasteItemCode_Click(Editor& ed);

// The code of an item in a saved game onto the clipboard.
void copyRecordCode(Editor& ed, const QByteArray& record, bool hellfire);

} // namespace vandrel::app
