// Headless timings of the editor's core: start-up, reading, saving and the
// field checks, each on the shipped reference data file.

#include "app/Startup.h"
#include "cli/HeadlessSession.h"
#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "editing/Checks.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A program folder with the shipped data file and picture library, and one
// example item of each writable format.
struct Fixture {
    QTemporaryDir dir;
    QString itm, hif;

    Fixture()
    {
        QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/data/Vandrel.Txt"), dir.filePath("Vandrel.Txt"));
        QFile::copy(QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll"), dir.filePath("Vandrel.dll"));
        // An installed library is older than the moment it is read.
        QFile dll(dir.filePath("Vandrel.dll"));
        dll.open(QIODevice::ReadWrite);
        dll.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        itm = dir.filePath("sword.itm");
        hif = dir.filePath("sword.hif");
        QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm"), itm);
        QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/examples/King's Long Sword of the Fox.hif"), hif);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void StartUp(benchmark::State& state)
{
    for (auto _ : state) {
        vandrel::cli::HeadlessSession session(fixture().dir.path());
        if (!session.start())
            state.SkipWithError("start-up failed");
        benchmark::DoNotOptimize(session.editor().f.Key1.text());
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMicrosecond);

void LoadItemFile(benchmark::State& state)
{
    vandrel::cli::HeadlessSession session(fixture().dir.path());
    session.start();
    for (auto _ : state)
        vandrel::itemfile::Load_ItemFile(session.editor(), fixture().itm);
}
BENCHMARK(LoadItemFile)->Unit(benchmark::kMicrosecond);

void SaveItemFile(benchmark::State& state)
{
    vandrel::cli::HeadlessSession session(fixture().dir.path());
    session.start();
    vandrel::itemfile::Load_ItemFile(session.editor(), fixture().hif);
    const QString target = fixture().dir.filePath("out.hif");
    for (auto _ : state)
        vandrel::itemfile::Save_ItemFile(session.editor(), target);
}
BENCHMARK(SaveItemFile)->Unit(benchmark::kMicrosecond);

// The floor of a safe save, in the same folder: 400 bytes written to a new
// temporary file (O_EXCL), flushed to the disk with fdatasync, renamed over
// the target, and the folder flushed so that the rename itself is kept.
void DurableWriteFloor(benchmark::State& state)
{
    const QByteArray folder = QFile::encodeName(fixture().dir.path());
    const QByteArray target = QFile::encodeName(fixture().dir.filePath("floor.hif"));
    const QByteArray temporary = target + ".new";
    const QByteArray bytes(400, 'x');
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, bytes.constData(), 400) == 400 && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!written || std::rename(temporary.constData(), target.constData()) != 0)
            state.SkipWithError("the durable write failed");
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0)
            state.SkipWithError("the folder could not be flushed");
        if (dir >= 0)
            ::close(dir);
    }
}
BENCHMARK(DurableWriteFloor)->Unit(benchmark::kMicrosecond);

void CheckFieldsNone(benchmark::State& state)
{
    vandrel::cli::HeadlessSession session(fixture().dir.path());
    session.start();
    vandrel::itemfile::Load_ItemFile(session.editor(), fixture().itm);
    const QString none = QStringLiteral("None");
    for (auto _ : state)
        vandrel::editing::Check_Fields(session.editor(), none);
}
BENCHMARK(CheckFieldsNone)->Unit(benchmark::kMicrosecond);

// What the live preview does after every edit: the members from the fields,
// then the game's box for a magic sword with both affixes.
void DescribeItem(benchmark::State& state)
{
    vandrel::cli::HeadlessSession session(fixture().dir.path());
    session.start();
    vandrel::itemfile::Load_ItemFile(session.editor(), fixture().hif);
    for (auto _ : state) {
        const auto d = vandrel::describe::describeItem(vandrel::describe::membersFromFields(session.editor().f),
                                                       vandrel::Game::Hellfire);
        benchmark::DoNotOptimize(d.lines.data());
    }
}
BENCHMARK(DescribeItem)->Unit(benchmark::kMicrosecond);

void DescribeMembersOnly(benchmark::State& state)
{
    vandrel::cli::HeadlessSession session(fixture().dir.path());
    session.start();
    vandrel::itemfile::Load_ItemFile(session.editor(), fixture().hif);
    const auto m = vandrel::describe::membersFromFields(session.editor().f);
    for (auto _ : state) {
        const auto d = vandrel::describe::describeItem(m, vandrel::Game::Hellfire);
        benchmark::DoNotOptimize(d.lines.data());
    }
}
BENCHMARK(DescribeMembersOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
