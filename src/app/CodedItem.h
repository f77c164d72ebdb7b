#pragma once

#include "app/ItemForSave.h"
#include "form/Editor.h"
#include "itemcode/ItemCode.h"

#include <QString>

#include <optional>
#include <variant>

namespace vandrel::app {

// Whether a text given for an item holds an item code, as people paste one
// (see itemcode::codeInText): a file of that name, should one exist, is
// always the file.
bool isItemCode(const QString& text);

// The item a code given for an item holds, or why it holds none; nothing
// when the text is no code.
std::optional<std::variant<itemcode::Decoded, QString>> codedItemOf(const QString& text);

// The same as the record an item file or SAVE:SLOT gives.
std::optional<std::variant<SourceRecord, QString>> codedRecordOf(const QString& text);

// Loads the item a code holds into the fields as a new item: no file lies
// behind it, so Save asks for a name.  A code that holds none is shown as an
// error about it and leaves the fields as they were.
bool Load_CodedItem(Editor& ed, const QString& text);

} // namespace vandrel::app
