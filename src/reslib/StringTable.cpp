/*
 * Finds one string in a resource block by stepping over the length-prefixed slots before it,
 * because text lengths vary and no slot has a fixed place.
 */
#include "StringTable.h"

namespace vandrel::pe {

std::optional<QString> stringFromBlock(bytes::ByteView block, std::uint16_t stringId)
{
    std::size_t at = 0;
    // Id 35 is slot 3, so three slots are stepped over; an empty one still takes its two length
    // bytes.
    for (unsigned slot = 0; slot < stringId % 16u; ++slot) {
        const auto length = block.u16(at);
        if (!length)
            return std::nullopt;
        at += 2 + std::size_t{*length} * 2;
    }
    const auto length = block.u16(at);
    if (!length || *length == 0)
        return std::nullopt;
    const auto text = block.sub(at + 2, std::size_t{*length} * 2);
    if (!text)
        return std::nullopt;
    QString result(*length, Qt::Uninitialized);
    for (std::size_t i = 0; i < *length; ++i)
        result[static_cast<qsizetype>(i)] = QChar(*text->u16(i * 2));
    return result;
}

} // namespace vandrel::pe
