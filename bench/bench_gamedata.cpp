// The game's pictures: one frame decoded, and one picture asked of made-up
// game data the way the window asks (archive kept open, file kept read).

#include "gamedata/Cel.h"
#include "gamedata/GameData.h"
#include "support/SyntheticGame.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace vandrel::gamedata;

// The largest inventory picture, 56 x 84, with its frame header.
void DecodeItemFrame(benchmark::State& state)
{
    const CelFrameShape shape{56, 84, true, false};
    const fixtures::CelBytes file = fixtures::celFile({fixtures::patternFrame(1, 0, shape)});
    const CelFile cel = std::get<CelFile>(CelFile::parse(file));
    const Palette palette = std::get<Palette>(readPalette(fixtures::testPaletteBytes()));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeCelFrame(cel, 1, shape, palette));
}
BENCHMARK(DecodeItemFrame)->Unit(benchmark::kMicrosecond);

void GameDataItemPicture(benchmark::State& state)
{
    char folder[] = "/tmp/vandrel-bench-XXXXXX";
    if (!mkdtemp(folder))
        state.SkipWithError("no scratch folder");
    fixtures::writeSyntheticGame(folder);
    {
        GameData data(folder);
        data.prepare();
        for (auto _ : state)
            benchmark::DoNotOptimize(data.itemPicture(vandrel::Game::Diablo, 150));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(GameDataItemPicture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
