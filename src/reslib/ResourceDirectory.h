#pragma once

#include "PeFile.h"
#include "ResourceKey.h"

#include <cstdint>
#include <optional>

namespace vandrel::pe {

// Where one resource's data lives, as its directory entry says.
struct ResourceEntry {
    std::uint32_t dataRva = 0;
    std::uint32_t size = 0;
};

// Walks the three levels type -> name -> language and gives the first
// language's entry.  The depth is fixed, so a directory that points back at
// itself ends the walk instead of looping.  Nothing when the module has no
// such resource or its directory is damaged on the way.
std::optional<ResourceEntry> findResource(const PeFile& module, const ResourceKey& type, const ResourceKey& name);

} // namespace vandrel::pe
