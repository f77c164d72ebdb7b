#include "ResourceDirectory.h"

namespace vandrel::pe {

namespace {

constexpr std::size_t DirectoryHeaderSize = 16;
constexpr std::size_t DirectoryEntrySize = 8;
constexpr std::size_t DataEntrySize = 16;
constexpr std::uint32_t HighBit = 0x80000000u;

// The entry's name is a counted UTF-16 string stored in the directory.
bool nameMatches(const GrowingRegion& directory, std::uint32_t offset, const QString& wanted)
{
    const auto length = directory.u16(offset);
    if (!length || *length != wanted.size())
        return false;
    for (std::size_t i = 0; i < *length; ++i) {
        const auto unit = directory.u16(std::size_t{offset} + 2 + 2 * i);
        if (!unit || QChar(*unit).toUpper() != wanted.at(static_cast<qsizetype>(i)).toUpper())
            return false;
    }
    return true;
}

bool keyMatches(const GrowingRegion& directory, std::uint32_t nameField, const ResourceKey& key)
{
    const bool named = (nameField & HighBit) != 0;
    if (key.isId())
        return !named && nameField == key.number();
    return named && nameMatches(directory, nameField & ~HighBit, key.text());
}

// The offset field of the first entry that matches (any entry when no key is
// given) in the directory at `offset`.
std::optional<std::uint32_t> findEntry(const GrowingRegion& directory, std::uint32_t offset, const ResourceKey* key)
{
    const auto named = directory.u16(std::size_t{offset} + 12);
    const auto numbered = directory.u16(std::size_t{offset} + 14);
    if (!named || !numbered)
        return std::nullopt;
    // Every entry must lie in the directory, which bounds the scan as well.
    const std::size_t count = std::size_t{*named} + *numbered;
    const std::uint64_t entries = std::uint64_t{offset} + DirectoryHeaderSize;
    if (!directory.contains(entries, count * DirectoryEntrySize))
        return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t nameField = *directory.u32(entries + i * DirectoryEntrySize);
        const std::uint32_t target = *directory.u32(entries + i * DirectoryEntrySize + 4);
        if (!key || keyMatches(directory, nameField, *key))
            return target;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> subdirectory(std::optional<std::uint32_t> target)
{
    if (!target || (*target & HighBit) == 0)
        return std::nullopt;
    return *target & ~HighBit;
}

} // namespace

std::optional<ResourceEntry> findResource(const PeFile& module, const ResourceKey& type, const ResourceKey& name)
{
    const GrowingRegion& directory = module.resourceDirectory();
    const auto names = subdirectory(findEntry(directory, 0, &type));
    if (!names)
        return std::nullopt;
    const auto languages = subdirectory(findEntry(directory, *names, &name));
    if (!languages)
        return std::nullopt;
    // Any language will do: the library is not translated.
    const auto data = findEntry(directory, *languages, nullptr);
    if (!data || (*data & HighBit) != 0)
        return std::nullopt;
    if (!directory.contains(*data, DataEntrySize))
        return std::nullopt;
    return ResourceEntry{*directory.u32(*data), *directory.u32(std::uint64_t{*data} + 4)};
}

} // namespace vandrel::pe
