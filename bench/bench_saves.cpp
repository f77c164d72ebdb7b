// A put into a saved game of 450 KB against the floor of copying that file
// durably, in the same folder: the save read, listed and checked, the item
// placed, the archive rebuilt, the backup kept, the new save written,
// flushed, read back and renamed over the old one.

#include "saves/ProcessMemory.h"
#include "saves/RunningGame.h"
#include "saves/SaveEditor.h"
#include "support/SinglePlayerSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using namespace vandrel;

// A save of the port as large as a hero's late in the game: the level files
// make up most of it.
struct Fixture {
    QTemporaryDir dir;
    QString save = dir.filePath("single_0.sv");
    QByteArray bytes;

    Fixture()
    {
        test::SinglePlayerSave s;
        auto encoded = [](const QByteArray& plain) { return saves::encodeInnerFile(plain, saves::SinglePlayerPassword); };
        std::vector<test::LayoutFile> files{{"hero", encoded(s.hero())}, {"game", encoded(s.game())},
                                            {"heroitems", encoded(s.heroItems())}};
        QByteArray level(45600, '\0');
        for (int i = 0; i < level.size(); ++i)
            level[i] = char((i * 7919) >> 5);
        for (int n = 0; n < 8; ++n)
            files.push_back({"perml0" + std::to_string(n), encoded(level), false});
        bytes = test::gameLayoutArchive(files);
        test::SinglePlayerSave::writeBytes(save, bytes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void PutIntoSave(benchmark::State& state)
{
    const QString save = fixture().save;
    const QByteArray potion = test::itemOf(test::base::Potion, 368, 1006);
    saves::Safety safety;
    for (auto _ : state) {
        auto opened = saves::EditableSave::open(save);
        auto& editable = std::get<saves::EditableSave>(opened);
        const saves::ChangeResult r = editable.put(potion, saves::Place{saves::Area::Belt, 0, {}, {}, {}}, true, safety);
        if (!r.done())
            state.SkipWithError(qPrintable(r.message));
        state.PauseTiming();
        QFile::remove(r.backup);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(QFileInfo(save).size());
}
BENCHMARK(PutIntoSave)->Unit(benchmark::kMicrosecond);

// The floor: the same number of bytes written to a temporary file, flushed
// with fdatasync and renamed over the target, and the folder flushed so that
// the rename itself lasts: the least a durable replacement of the file costs.
void DurableCopyFloor(benchmark::State& state)
{
    const QByteArray target = QFile::encodeName(fixture().dir.filePath("floor.sv"));
    const QByteArray temporary = target + ".new";
    const QByteArray& bytes = fixture().bytes;
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!written || std::rename(temporary.constData(), target.constData()) != 0)
            state.SkipWithError("the durable write failed");
        const int folder = ::open(QFile::encodeName(fixture().dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0)
            state.SkipWithError("the folder could not be flushed");
        if (folder >= 0)
            ::close(folder);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(DurableCopyFloor)->Unit(benchmark::kMicrosecond);

// The look for a running game every change makes: this user's processes
// by name, read from the system's process folder.
void RunningGameScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(saves::runningGame());
}
BENCHMARK(RunningGameScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // As the programs do: the figures are theirs.
    vandrel::saves::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
