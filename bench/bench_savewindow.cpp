// A saved game opened as its window opens it, against the floor: the
// archive opened and its `game` file decoded, nothing more.

#include "saves/ProcessMemory.h"
#include "saves/SaveCodec.h"
#include "saves/SaveEditor.h"
#include "saves/SavedGame.h"
#include "saveview/SaveSheet.h"
#include "saveview/SheetGeometry.h"
#include "support/SaveScenes.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace vandrel;

// The port's save of a hero with twenty items; the argument is what the
// `game` file holds after the hero: 0, the hero alone, smaller than any
// real save; 56 KiB, about what a save in town adds (the quests, the kill
// counts and four maps of 112 x 112 bytes); 256 KiB, a save in the dungeon
// (its monsters, objects and seven more maps).
QString savePath(QTemporaryDir& dir, int levelBytes)
{
    test::scene::Hero hero;
    hero.port = true;
    hero.levelBytes = levelBytes;
    const QString path = dir.filePath(QStringLiteral("single_%1.sv").arg(levelBytes));
    if (!hero.writeTo(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// What the window does before it draws: the save opened for changes, its
// items sorted into their areas, what the hero cannot use worked out, and
// each item's place on screen.
void SaveWindowOpen(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savePath(dir, int(state.range(0)));
    for (auto _ : state) {
        auto opened = saves::EditableSave::open(path);
        const auto& save = std::get<saves::EditableSave>(opened);
        const saves::HeroFile* hero = save.hero();
        saveview::SaveSheet sheet(save.contents(),
                                  saveview::Hero{save.contents().hero, hero->level(), hero->heroClass(),
                                                 {hero->baseStrength(), hero->baseMagic(), hero->baseDexterity()}},
                                  save.isStash());
        sheet.tintForHero(); // a port's save: the red worked out from the hero's stats
        const auto geometry = saveview::SheetGeometry::forSheet(sheet);
        int drawn = 0;
        for (const auto& item : sheet.items())
            drawn += geometry.itemRect(item).has_value();
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(SaveWindowOpen)->Arg(0)->Arg(56 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

void SaveOpenFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savePath(dir, int(state.range(0)));
    for (auto _ : state) {
        auto files = saves::openInnerFiles(path);
        const auto read = std::get<std::unique_ptr<saves::InnerFiles>>(files)->read("game");
        auto plain = saves::decodeInnerFile(std::get<QByteArray>(read), saves::SinglePlayerPassword);
        benchmark::DoNotOptimize(std::get<QByteArray>(plain).size());
    }
}
BENCHMARK(SaveOpenFloor)->Arg(0)->Arg(56 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // As the programs do: the figures are theirs.
    vandrel::saves::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
