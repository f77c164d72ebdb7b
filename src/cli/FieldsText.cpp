#include "cli/FieldsText.h"

#include "cli/Utf8Append.h"

namespace vandrel::cli {

// A batch prints every field of thousands of items, so the lines are written
// straight into one buffer with no text built per field.
void appendFieldsText(QByteArray& out, const Fields& f)
{
    for (const Control* c : f.controls()) {
        const Control::Kind kind = c->kind();
        if (kind != Control::Kind::Text && kind != Control::Kind::List && kind != Control::Kind::Check)
            continue;
        appendUtf8(out, c->name());
        out.append(": ", 2);
        if (kind == Control::Kind::Text) {
            appendUtf8(out, static_cast<const TextField*>(c)->text());
        } else if (kind == Control::Kind::List) {
            const auto* l = static_cast<const ListField*>(c);
            out.append('[');
            appendNumber(out, l->index());
            out.append("] ", 2);
            if (l->index() >= 0)
                appendUtf8(out, l->entries()[l->index()]);
        } else {
            appendNumber(out, static_cast<const CheckField*>(c)->value());
        }
        out.append('\n');
    }
}

QByteArray fieldsToText(const Fields& f)
{
    QByteArray out;
    appendFieldsText(out, f);
    return out;
}

} // namespace vandrel::cli
