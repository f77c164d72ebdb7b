// Item generation from packed bytes a stranger wrote: under every rule set
// the generator finishes, in bounded time, with the same item each time,
// and comparing any record with what the game makes of it does not fail.

#include "FuzzSupport.h"

#include "generate/Compare.h"
#include "generate/Regenerate.h"

#include <array>
#include <cstring>

namespace {

using namespace vandrel;
using namespace vandrel::generate;

const Rules RuleSets[] = {
    Rules(Game::Diablo, Engine::Original),         Rules(Game::Diablo, Engine::Original, true),
    Rules(Game::Diablo, Engine::Original, false, true), Rules(Game::Hellfire, Engine::Original),
    Rules(Game::Hellfire, Engine::Original, true), Rules(Game::Diablo, Engine::Port),
    Rules(Game::Diablo, Engine::Port, true),       Rules(Game::Diablo, Engine::Port, false, true),
    Rules(Game::Hellfire, Engine::Port),           Rules(Game::Hellfire, Engine::Port, true),
};

bool sameItem(const Item& a, const Item& b, Game game)
{
    return encodeRecord(a, game) == encodeRecord(b, game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < PackedItem::Size)
        return 0;
    std::array<std::uint8_t, PackedItem::Size> raw{};
    std::memcpy(raw.data(), data, raw.size());
    const PackedItem packed = PackedItem::fromBytes(raw);
    FUZZ_CHECK(PackedItem::fromBytes(packed.bytes()).bytes() == raw);
    for (const Rules& rules : RuleSets) {
        const Regenerated a = regenerate(packed, rules);
        const Regenerated b = regenerate(packed, rules);
        FUZZ_CHECK(a.outcome == b.outcome);
        if (a.outcome != Outcome::Made)
            continue;
        FUZZ_CHECK(sameItem(a.item, b.item, rules.game));
        const std::vector<std::uint8_t> record = encodeRecord(a.item, rules.game);
        FUZZ_CHECK(record.size() == (rules.hellfire() ? 372u : 368u));
        verifyRecord(record, rules);
    }
    // The bytes after the packed item as a whole record, as an item file
    // might hold it.
    if (size >= PackedItem::Size + 368) {
        const std::span<const std::uint8_t> record(data + PackedItem::Size, size - PackedItem::Size);
        for (const Rules& rules : RuleSets)
            verifyRecord(record, rules);
    }
    return 0;
}
