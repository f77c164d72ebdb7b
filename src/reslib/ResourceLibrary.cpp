/*
 * Answers lookups by identifier in one parsed module and decodes what they find. Every lookup goes
 * through read, which finds the directory entry and then fetches its bytes, keeping a missing
 * resource apart from one whose data cannot be read. Pictures and strings build on it: an icon or
 * cursor takes two lookups, first the group and then the image chosen from it, and a string is
 * taken out of a block that its identifier selects.
 */
#include "ResourceLibrary.h"

#include "DibDecoder.h"
#include "IconGroup.h"
#include "ResourceDirectory.h"
#include "StringTable.h"

namespace vandrel {

namespace {

using pe::ResourceKey;
namespace ResourceType = pe::ResourceType;

ResourceLibrary::Data read(const pe::PeFile& module, const ResourceKey& type, std::int64_t index)
{
    const auto name = ResourceKey::fromIndex(index);
    if (!name)
        return {};
    const auto entry = pe::findResource(module, type, *name);
    if (!entry)
        return {};
    // An empty resource is there and holds nothing; its data need not be.
    if (entry->size == 0)
        return {ResourceLibrary::Status::Found, {}};
    // The entry exists by now, so a range outside the section data is reported as Unreadable, not
    // NotFound.
    const auto bytes = module.bytesAtRva(entry->dataRva, entry->size);
    if (!bytes)
        return {ResourceLibrary::Status::Unreadable, {}};
    return {ResourceLibrary::Status::Found, *bytes};
}

} // namespace

std::optional<ResourceLibrary> ResourceLibrary::load(const QString& path)
{
    auto module = pe::PeFile::load(path);
    if (!module)
        return std::nullopt;
    return ResourceLibrary(std::move(*module));
}

std::optional<ResourceLibrary> ResourceLibrary::fromBytes(QByteArray bytes)
{
    auto module = pe::PeFile::parse(std::move(bytes));
    if (!module)
        return std::nullopt;
    return ResourceLibrary(std::move(*module));
}

ResourceLibrary::Data ResourceLibrary::data(std::int64_t index, const QString& type) const
{
    return read(m_module, ResourceKey::name(type), index);
}

ResourceLibrary::Data ResourceLibrary::byId(std::uint16_t type, std::int64_t index) const
{
    return read(m_module, ResourceKey::id(type), index);
}

ResourceLibrary::PictureResult ResourceLibrary::picture(std::int64_t index, std::int32_t kind) const
{
    if (kind == 0) {
        const Data bitmap = byId(ResourceType::Bitmap, index);
        // An unreadable bitmap counts as found but has no bytes to decode.
        return {bitmap.status != Status::NotFound, dib::decodeBitmap(bytes::ByteView(bitmap.bytes))};
    }
    if (kind != 1 && kind != 2)
        return {};

    const bool cursor = kind == 2;
    const Data group = byId(cursor ? ResourceType::GroupCursor : ResourceType::GroupIcon, index);
    // Found is settled by the group alone: if the chosen image is missing or cannot be decoded,
    // the result still says found, with no picture.
    PictureResult result{group.status != Status::NotFound, std::nullopt};
    const auto imageId = pe::pickGroupImage(bytes::ByteView(group.bytes), cursor ? pe::GroupKind::Cursor : pe::GroupKind::Icon);
    if (!imageId)
        return result;
    const Data image = byId(cursor ? ResourceType::Cursor : ResourceType::Icon, *imageId);
    bytes::ByteView dib(image.bytes);
    // A cursor image starts with its hot spot, which a picture has no use for.
    if (cursor)
        dib = dib.from(4).value_or(bytes::ByteView{});
    result.picture = dib::decodeIconImage(dib);
    return result;
}

std::optional<QString> ResourceLibrary::string(std::int64_t index) const
{
    // Checked before the cast, which would otherwise turn 65536 into 0 and return another string.
    if (index < 0 || index > 0xFFFF)
        return std::nullopt;
    const auto id = static_cast<std::uint16_t>(index);
    const Data block = byId(ResourceType::String, pe::stringBlockId(id));
    return pe::stringFromBlock(bytes::ByteView(block.bytes), id);
}

} // namespace vandrel
