#pragma once

#include "cli/Utf8Writer.h"
#include "form/Editor.h"

#include <QByteArray>

namespace vandrel::cli {

// Every text, list and check field as a plain "Name: value" line, one field a
// line in the window's order, in UTF-8 as printed.  A list line is
// "Name: [index] entry".
void writeFieldsText(Utf8Writer& out, const Fields& f);
QByteArray fieldsToText(const Fields& f);

} // namespace vandrel::cli
