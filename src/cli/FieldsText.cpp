/*
 * Prints the editor's fields as plain lines, taking the controls in the order the form lists them.
 * The writer version appends to a buffer the caller owns; the other wraps it for callers that want
 * the bytes.
 */
#include "cli/FieldsText.h"

namespace vandrel::cli {

void writeFieldsText(Utf8Writer& out, const Fields& f)
{
    for (const Control* c : f.controls()) {
        const Control::Kind kind = c->kind();
        if (kind != Control::Kind::Text && kind != Control::Kind::List && kind != Control::Kind::Check)
            continue;
        out.text(c->name());
        out.ascii(": ");
        if (kind == Control::Kind::Text) {
            out.text(static_cast<const TextField*>(c)->text());
        } else if (kind == Control::Kind::List) {
            const auto* l = static_cast<const ListField*>(c);
            out.ascii('[');
            out.number(l->index());
            out.ascii("] ");
            // skip
            if (l->index() >= 0)
                out.text(l->entries()[l->index()]);
        } else {
            out.number(static_cast<const CheckField*>(c)->value());
        }
        out.ascii('\n');
    }
}

QByteArray fieldsToText(const Fields& f)
{
    Utf8Writer out;
    writeFieldsText(out, f);
    // The bytes are copied, so the result outlives the local writer.
    return QByteArray(out.data(), out.size());
}

} // namespace vandrel::cli
