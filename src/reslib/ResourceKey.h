#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vandrel::pe {

// How a resource type or name is asked for: a 16-bit number, or a text that
// is matched without regard to letter case, as the resource compiler stores
// names in capitals.  The text "#123" means the number 123.
class ResourceKey {
public:
    static ResourceKey id(std::uint16_t number);
    static ResourceKey name(const QString& text);

    // Numbers outside 0..65535 name no resource at all.
    static std::optional<ResourceKey> fromIndex(std::int64_t index);

    bool isId() const { return m_isId; }
    std::uint16_t number() const { return m_number; }
    const QString& text() const { return m_text; }

private:
    bool m_isId = true;
    std::uint16_t m_number = 0;
    QString m_text;
};

// Identifiers of the standard resource types this program reads.
namespace ResourceType {
constexpr std::uint16_t Cursor = 1;
constexpr std::uint16_t Bitmap = 2;
constexpr std::uint16_t Icon = 3;
constexpr std::uint16_t String = 6;
constexpr std::uint16_t GroupCursor = 12;
constexpr std::uint16_t GroupIcon = 14;
} // namespace ResourceType

} // namespace vandrel::pe
