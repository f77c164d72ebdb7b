// Item codes a stranger wrote.  The first byte picks what the rest is: the
// text of a code, or (to get past the checks, which nearly every changed
// text fails) a payload wrapped as a code with its CRC and check characters
// right.  Finding the code in a pasted text, and decoding, never crashes or allocates without bound, gives the same
// answer each time, and an item it gives has a record of its game's length
// that codes again to the very same item.

#include "FuzzSupport.h"

#include "itemcode/CodeText.h"
#include "itemcode/ItemCode.h"

#include <QtEndian>

using namespace vandrel;
using namespace vandrel::itemcode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString text;
    if (data[0] & 1) {
        QByteArray payload = rest;
        char crc[4];
        qToLittleEndian(crc32(payload), crc);
        payload.append(crc, 4);
        text = QLatin1String(Scheme) + textOf(payload);
    } else {
        text = QString::fromUtf8(rest);
        // The code found in a pasted text is a code's text, or nothing.
        const QString found = codeInText(text);
        FUZZ_CHECK(found.isEmpty() || isCodeText(found));
        FUZZ_CHECK(found == codeInText(text));
        if (!found.isEmpty())
            decode(found);
    }

    const auto first = decode(text);
    const auto second = decode(text);
    FUZZ_CHECK(first.index() == second.index());
    const auto* item = std::get_if<Decoded>(&first);
    if (!item)
        return 0;
    FUZZ_CHECK(item->item == std::get<Decoded>(second).item);
    FUZZ_CHECK(text.size() <= MaxLength);
    FUZZ_CHECK(item->item.record.size() == (item->item.game == Game::Hellfire ? 372 : 368));
    FUZZ_CHECK((item->kind == Kind::Packed) == item->rules.has_value());

    const auto again = encode(item->item);
    FUZZ_CHECK(std::holds_alternative<Code>(again));
    const Code& code = std::get<Code>(again);
    FUZZ_CHECK(code.text.size() <= (code.kind == Kind::Packed ? MaxPackedLength : MaxLength));
    const auto back = decode(code.text);
    FUZZ_CHECK(std::holds_alternative<Decoded>(back));
    FUZZ_CHECK(std::get<Decoded>(back).item == item->item);
    return 0;
}
