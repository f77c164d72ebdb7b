#pragma once

#include "generate/Regenerate.h"
#include "generate/Rules.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrel::generate {

// Where a new item comes from, with the creation info the game gives it.
enum class Source { Dungeon, UniqueMonster, Smith, Premium, Wirt, Adria, Pepin };

std::optional<Source> sourceNamed(std::string_view name); // "dungeon", "unique-monster", "smith", ...

// The item wanted: any of the bases (they share a name), and if given any
// of the prefixes, suffixes (table indices) or the unique.
struct Wish {
    Rules rules;
    Source source = Source::Dungeon;
    int level = 1;
    std::vector<int> bases;
    std::vector<int> prefixes;
    std::vector<int> suffixes;
    int unique = -1;
    bool best = false; // the best rolls rather than the first seed
};

// A wish from the names the game prints (any case); the reason when a name
// is unknown or the game can never make such an item.
std::variant<Wish, std::string> wishFromNames(const Rules& rules, Source source, int level, std::string_view base,
                                              std::string_view prefix, std::string_view suffix,
                                              std::string_view unique, bool best);

// The same for a person: a name the game does not have comes with the
// nearest names it has, and a wish the game never makes at its level with
// the levels at which it does.
std::variant<Wish, std::string> explainedWish(const Rules& rules, Source source, int level, std::string_view base,
                                              std::string_view prefix, std::string_view suffix,
                                              std::string_view unique, bool best);

// Why the game can never make the wish, or nothing when it can.
std::optional<std::string> whyImpossible(const Wish& wish);

struct Found {
    PackedItem packed;
    Regenerated made;
    double score = 0; // the wanted powers' rolls within their ranges, 1 each at best
};

// Lets another thread follow a search and stop it.
struct SearchControl {
    std::atomic<std::uint64_t> seedsDone{0};
    std::atomic<std::uint64_t> steps{0}; // the generator's steps the search took
    std::atomic<bool> cancel{false};
};

// The seeds the game's generator can give: its values 0 .. 2^31 - 1 and the
// one negative value, 0x80000000.
inline constexpr std::uint64_t SeedCount = (std::uint64_t(1) << 31) + 1;

struct SearchLimits {
    std::uint32_t firstSeed = 0;
    double seconds = 0;       // 0: no limit
    int threads = 0;          // 0: one a core
    std::uint64_t seeds = SeedCount; // how many seeds at most, from the first on
};

// Searches the seeds from the first on (wrapping round) on worker threads for
// the wish: the first seed that makes it, or with `best` the best found in
// the time given.  Nothing when no seed makes it (or the search was stopped
// first).  Never the seed 0: an item file whose seed is 0 is a blank one,
// which the editor gives a fresh seed on reading.
std::optional<Found> searchSeeds(const Wish& wish, const SearchLimits& limits, SearchControl* control = nullptr);

// A seed drawn at random to start a search at, so that two searches for the
// same wish do not make the same item.
std::uint32_t randomFirstSeed();

// Tries `count` seeds from the first on, on this thread, without stopping at
// a match: how many make the wish, and how many steps of the generator the
// search took (for benchmarks and tests; `filtered` false runs the whole
// generator for every seed).
struct ScanResult {
    std::uint64_t matches = 0;
    std::uint64_t steps = 0;
};
ScanResult scanSeeds(const Wish& wish, std::uint32_t firstSeed, std::uint64_t count, bool filtered = true);

// One seed, as the search tries it (for tests and benchmarks).
std::optional<Found> trySeed(const Wish& wish, std::uint32_t seed);

// The creation info and port flags a wish's item is made with.
std::uint16_t createInfoOf(const Wish& wish);

} // namespace vandrel::generate
