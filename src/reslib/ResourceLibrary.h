#pragma once

#include "PeFile.h"
#include "form/Picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vandrel {

// The lookups of one loaded resource library, as plain results: CResDll
// turns them into its failures and fallbacks.  Identifiers outside 0..65535
// name no resource.
class ResourceLibrary {
public:
    static std::optional<ResourceLibrary> load(const QString& path);
    static std::optional<ResourceLibrary> fromBytes(QByteArray bytes);

    enum class Status { NotFound, Unreadable, Found };
    struct Data {
        Status status = Status::NotFound;
        QByteArray bytes;
    };

    // A resource of a named type such as "CUSTOM" or "WAVE".
    Data data(std::int64_t index, const QString& type) const;

    struct PictureResult {
        bool found = false; // a resource of the kind exists under the identifier
        std::optional<Picture> picture;
    };
    // Kind 0 bitmap, 1 icon (through its group), 2 cursor (through its group).
    PictureResult picture(std::int64_t index, std::int32_t kind) const;

    // The whole string from its table; nothing when absent or empty.
    std::optional<QString> string(std::int64_t index) const;

private:
    explicit ResourceLibrary(pe::PeFile module) : m_module(std::move(module)) {}
    Data byId(std::uint16_t type, std::int64_t index) const;

    pe::PeFile m_module;
};

} // namespace vandrel
