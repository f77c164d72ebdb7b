#pragma once

#include "bytes/ByteView.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vandrel::pe {

// Strings are stored sixteen to a resource: string n lives in block
// n / 16 + 1 at slot n % 16, each slot a 16-bit length and UTF-16 text.
constexpr std::uint16_t stringBlockId(std::uint16_t stringId) { return static_cast<std::uint16_t>(stringId / 16 + 1); }

// The slot's text; nothing when the slot is empty or the block is damaged.
std::optional<QString> stringFromBlock(bytes::ByteView block, std::uint16_t stringId);

} // namespace vandrel::pe
