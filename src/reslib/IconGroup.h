#pragma once

#include "bytes/ByteView.h"

#include <cstdint>
#include <optional>

namespace vandrel::pe {

// An icon or cursor group lists the same picture in several sizes and
// depths, each stored as its own resource.  Picks the one closest to the
// standard 32 x 32 size, the deepest among equals, and gives its identifier.
// Nothing when the group is damaged or empty.
enum class GroupKind { Icon, Cursor };
std::optional<std::uint16_t> pickGroupImage(bytes::ByteView group, GroupKind kind);

} // namespace vandrel::pe
