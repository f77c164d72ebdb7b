/*
 * Scores each entry of an icon or cursor group by how far its width and height are from 32, and
 * returns the resource identifier of the best one after a single pass over the entry table.
 */
#include "IconGroup.h"

#include <cstdlib>

namespace vandrel::pe {

namespace {

constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
constexpr int StandardSize = 32;

struct Candidate {
    int distance = 0;
    int bitCount = 0;
    std::uint16_t id = 0;
};

// The caller passes a view of exactly 14 bytes, so the reads, the last at offset 12, need no check
// of their own.
Candidate readEntry(bytes::ByteView entry, GroupKind kind)
{
    int width = 0;
    int height = 0;
    if (kind == GroupKind::Icon) {
        // One byte each, where 0 stands for 256.
        width = *entry.u8(0) == 0 ? 256 : *entry.u8(0);
        height = *entry.u8(1) == 0 ? 256 : *entry.u8(1);
    } else {
        // A cursor's height counts its mask rows too.
        width = *entry.u16(0);
        height = *entry.u16(2) / 2;
    }
    const int bitCount = *entry.u16(6);
    return Candidate{std::abs(width - StandardSize) + std::abs(height - StandardSize), bitCount, *entry.u16(12)};
}

} // namespace

std::optional<std::uint16_t> pickGroupImage(bytes::ByteView group, GroupKind kind)
{
    const auto count = group.u16(4);
    if (!count)
        return std::nullopt;
    std::optional<Candidate> best;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto entry = group.sub(GroupHeaderSize + i * GroupEntrySize, GroupEntrySize);
        if (!entry)
            return std::nullopt;
        const auto candidate = readEntry(*entry, kind);
        // A 16 x 16 and a 48 x 48 entry both score 32, so bit count decides; on a full tie the
        // earlier entry stays.
        if (!best || candidate.distance < best->distance
            || (candidate.distance == best->distance && candidate.bitCount > best->bitCount))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return best->id;
}

} // namespace vandrel::pe
