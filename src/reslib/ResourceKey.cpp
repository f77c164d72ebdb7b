/*
 * Builds resource keys that hold either a 16-bit number or a text, turning number-like text into
 * the former.
 */
#include "ResourceKey.h"

namespace vandrel::pe {

ResourceKey ResourceKey::id(std::uint16_t number)
{
    ResourceKey key;
    key.m_number = number;
    return key;
}

ResourceKey ResourceKey::name(const QString& text)
{
    if (text.size() > 1 && text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint number = QStringView(text).mid(1).toUInt(&ok, 10);
        // "#70000" is over 16 bits and "#12a" is no number, so both stay keys by text, sign
        // included.
        if (ok && number <= 0xFFFF)
            return id(static_cast<std::uint16_t>(number));
    }
    ResourceKey key;
    key.m_isId = false;
    key.m_text = text;
    return key;
}

std::optional<ResourceKey> ResourceKey::fromIndex(std::int64_t index)
{
    if (index < 0 || index > 0xFFFF)
        return std::nullopt;
    return id(static_cast<std::uint16_t>(index));
}

} // namespace vandrel::pe
