// The game's item generation: rebuilding one item from its packed form, and
// the seed search against a loop that only steps the game's generator as
// often as the search needs to per seed.

#include "generate/Random.h"
#include "generate/Regenerate.h"
#include "generate/SeedSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vandrel;
using namespace vandrel::generate;

// Packed items of every generator path: dungeon drops plain, magic and
// unique, a staff, a book, floor items, each store, gold and starting gear.
std::vector<PackedItem> samplePackedItems()
{
    struct Row {
        std::uint32_t seed;
        std::uint16_t createInfo, index;
    };
    static constexpr Row Rows[] = {
        {1000, 0x114, 120}, {424242, 0x114, 120}, {31337, 0x10C, 146}, {987654, 0xDE, 151}, {6, 0x2DE, 151},
        {7, 0x114, 120},    {1, 0x114, 109},      {1, 0x185, 53},      {5555, 0x814, 53},   {1, 0x1014, 53},
        {0, 0x2014, 53},    {1, 0x4014, 53},      {1, 0x414, 53},      {77, 0, 1},          {77, 0x114, 0},
    };
    std::vector<PackedItem> items;
    for (std::uint32_t round = 0; round < 64; ++round)
        for (const Row& r : Rows) {
            PackedItem p;
            p.seed = r.seed + round * 7919;
            p.createInfo = r.createInfo;
            p.baseIndex = r.index;
            items.push_back(p);
        }
    return items;
}

void Regenerate(benchmark::State& state)
{
    const Rules rules(state.range(0) ? Game::Hellfire : Game::Diablo, Engine::Port);
    const std::vector<PackedItem> items = samplePackedItems();
    size_t k = 0;
    for (auto _ : state) {
        const Regenerated r = regenerate(items[k], rules);
        benchmark::DoNotOptimize(r.item.identifiedValue);
        k = k + 1 == items.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Regenerate)->Arg(0)->Arg(1);

// The search for the best roll of a prefix and a suffix, the question
// players ask most: a King's Long Sword of the Heavens from a level 30
// monster.  Each iteration tries this many seeds on one core.
constexpr std::uint32_t SeedsPerRound = 1 << 20;

const Wish& searchedWish()
{
    static const Wish wish = std::get<Wish>(wishFromNames(Rules(Game::Diablo, Engine::Port), Source::Dungeon, 30,
                                                          "Long Sword", "King's", "of the Heavens", "", true));
    return wish;
}

// The steps of the game's generator the search takes per seed, over the
// same seeds as the benchmarks.
double searchStepsPerSeed()
{
    static const double perSeed = [] {
        const ScanResult r = scanSeeds(searchedWish(), 0, SeedsPerRound);
        return double(r.steps) / SeedsPerRound;
    }();
    return perSeed;
}

void SeedSearch(benchmark::State& state)
{
    std::uint32_t first = 0;
    for (auto _ : state) {
        const ScanResult r = scanSeeds(searchedWish(), first, SeedsPerRound);
        benchmark::DoNotOptimize(r.matches);
        first += SeedsPerRound;
    }
    state.SetItemsProcessed(state.iterations() * SeedsPerRound);
    state.counters["steps_per_seed"] = searchStepsPerSeed();
}
BENCHMARK(SeedSearch)->Unit(benchmark::kMillisecond);

// The floor: seed the generator with each seed and step it as often as the
// search does on average, the steps spread evenly over the seeds.
void BareGeneratorSteps(benchmark::State& state)
{
    const double perSeed = searchStepsPerSeed();
    std::uint32_t first = 0;
    for (auto _ : state) {
        std::uint32_t sink = 0;
        double owed = 0;
        for (std::uint32_t k = 0; k < SeedsPerRound; ++k) {
            owed += perSeed;
            const int steps = static_cast<int>(owed);
            owed -= steps;
            GameRandom g;
            g.seed(first + k);
            for (int s = 0; s < steps; ++s)
                sink += static_cast<std::uint32_t>(g.step());
        }
        benchmark::DoNotOptimize(sink);
        first += SeedsPerRound;
    }
    state.SetItemsProcessed(state.iterations() * SeedsPerRound);
    state.counters["steps_per_seed"] = perSeed;
}
BENCHMARK(BareGeneratorSteps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
