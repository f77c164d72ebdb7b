// CResDll against small libraries built with the mingw resource tools, once
// as PE32 and once as PE32+: every operation and every failure it keeps.

#include "reslib/CResDll.h"
#include "reslib/PeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using vandrel::CResDll;
using vandrel::Picture;

namespace {

// The folder macro and the slash join into one literal at compile time, so VANDREL_RESLIB_FIXTURES
// must expand to a plain string literal.
QString fixture(const char* name) { return QStringLiteral(VANDREL_RESLIB_FIXTURES "/") + QLatin1String(name); }

// Colours are 0xAARRGGBB with alpha FF, so 0xFFFF0000 is opaque red. A pixel that is fully
// transparent is plain 0 in these tests.
constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;

Picture picture(int width, int height, std::vector<std::uint32_t> argb) { return Picture{width, height, std::move(argb)}; }

// A file that cannot be opened and an empty file both give an empty array, so a comparison proves
// something only when it expects content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties an existing file first. A failing QVERIFY returns from this helper alone: the
// test is marked failed, but its caller goes on. The bytes reach the disk when `file` closes at
// the end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Whether this process still holds open a file once named `path` and since
// deleted or replaced.
bool holdsDeleted(const QString& path)
{
    // Linux lists a process's open descriptors here as links to what they hold, and adds "
    // (deleted)" to the target once the name is gone. `path` must therefore be spelled as the
    // kernel spells it, absolute and with links resolved. QDir::System keeps descriptors that are
    // neither files nor folders in the listing.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink writes no terminating zero, so the text is cut by its returned length. A
        // descriptor closed since the listing, such as the one that read this folder, gives -1 and
        // is passed over.
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (n > 0 && QString::fromLocal8Bit(target, n) == path + QStringLiteral(" (deleted)"))
            return true;
    }
    return false;
}

} // namespace

// QtTest runs the private slots as tests and calls a slot's "_data" twin first to fill its rows.
// bothLibraries and load stand above that section so that they are not run as tests themselves.
// Every test makes its own CResDll, so no handle or error carries over from one to the next.
class TestCResDll : public QObject {
    Q_OBJECT

    void bothLibraries()
    {
        // The column name must match the QFETCH in load and in the tests that use these rows.
        QTest::addColumn<QString>("library");
        QTest::newRow("PE32") << fixture("fixture32.dll");
        QTest::newRow("PE32+") << fixture("fixture64.dll");
    }

    // Loads the row's library into dll.
    void load(CResDll& dll)
    {
        // QFETCH reads the row of the running test, so a test may call load only if its data
        // function adds the "library" column. A failed load marks the test failed but does not
        // stop the caller.
        QFETCH(QString, library);
        dll.setDllName(library);
        QVERIFY2(dll.hModule() != 0, qPrintable(library));
    }

private slots:
    void loadingSetsHandleAndName_data() { bothLibraries(); }
    void loadingSetsHandleAndName()
    {
        QFETCH(QString, library);
        CResDll dll;
        // Before any assignment the handle is 0 and the name empty, the same state a failed load
        // leaves behind.
        QCOMPARE(dll.hModule(), 0);
        QCOMPARE(dll.DllName(), QString());
        dll.setDllName(library);
        QVERIFY(dll.hModule() != 0);
        QCOMPARE(dll.DllName(), library);
        QCOMPARE(dll.lastError().number, 0);
    }

    // Assigning a name is what loads the library, even when the name is unchanged.
    void everyAssignmentReloads()
    {
        const QString library = fixture("fixture64.dll");
        CResDll dll;
        dll.setDllName(library);
        const auto first = dll.hModule();
        dll.setDllName(library);
        QVERIFY(dll.hModule() != 0);
        // The handle must change although the path did not. Returning early on an equal name would
        // keep the old handle and fail here.
        QVERIFY(dll.hModule() != first);
        QVERIFY(dll.LoadDllBitmap(10).has_value());

        // The library is opened at the assignment: a file removed afterwards
        // does not matter until the next one.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Vandrel.dll"));
        QVERIFY(QFile::copy(library, copy));
        dll.setDllName(copy);
        QVERIFY(QFile::remove(copy));
        QVERIFY(dll.LoadDllBitmap(10).has_value());
        // The same name again, now without a file behind it: the load fails and must also drop the
        // library that was still answering lookups a moment ago.
        dll.setDllName(copy);
        QCOMPARE(dll.hModule(), 0);
        QVERIFY(!dll.LoadDllBitmap(10).has_value());
    }

    void deletedOrReplacedLibraryIsClosedAtTheNextLoad_data()
    {
        QTest::addColumn<QString>("replacement"); // "": deleted
        // An empty replacement matches neither branch of the test, so nothing takes the library's
        // place.
        QTest::newRow("deleted") << QString();
        QTest::newRow("replaced by a folder") << QStringLiteral("folder");
        QTest::newRow("replaced by a file too large to be one") << QStringLiteral("huge");
    }
    void deletedOrReplacedLibraryIsClosedAtTheNextLoad()
    {
        // A library that has rested a while stays open between loads; once
        // it is gone, the next load must let go of it, even when it finds
        // nothing to load in its place.
        QFETCH(QString, replacement);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("Vandrel.dll"));
        QVERIFY(QFile::copy(fixture("fixture64.dll"), library));
        QFile rested(library);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it as WriteOnly
        // would.
        QVERIFY(rested.open(QIODevice::ReadWrite));
        // One hour back makes the fresh copy count as a file that has rested.
        QVERIFY(rested.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        rested.close();
        CResDll dll;
        dll.setDllName(library);
        QVERIFY(dll.hModule() != 0);
        // Loading the unchanged file a second time covers the case where the library stays open
        // from one load to the next.
        dll.setDllName(library);
        QVERIFY(dll.LoadDllBitmap(10).has_value());

        // Linux removes the name at once but keeps the contents for as long as a descriptor is
        // open, which is what holdsDeleted looks for.
        QVERIFY(QFile::remove(library));
        if (replacement == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Vandrel.dll")));
        } else if (replacement == u"huge") {
            QFile huge(library);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // One byte over the limit. Growing a file this way normally leaves a hole, so it takes
            // hardly any disk space.
            QVERIFY(huge.resize(vandrel::pe::PeFile::MaxFileSize + 1));
        }
        // Checks the premise: the old file is still held before the load. Without this, the last
        // check would pass even if nothing had ever been kept open.
        QVERIFY(holdsDeleted(library));
        dll.setDllName(library);
        QCOMPARE(dll.hModule(), 0);
        QVERIFY(!holdsDeleted(library));
    }

    void libraryCutShortAfterLoading()
    {
        // The library's pictures are read when first asked for, so a file
        // cut short meanwhile must give no picture rather than stale or
        // missing bytes.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Vandrel.dll"));
        QVERIFY(QFile::copy(fixture("fixture64.dll"), copy));
        CResDll dll;
        dll.setDllName(copy);
        QVERIFY(dll.LoadDllBitmap(10).has_value());
        // Shortens the same file in place instead of replacing it, so a descriptor already open on
        // it sees the shorter file too.
        QVERIFY(QFile::resize(copy, 1024));
        // Bitmap 11 was not asked for before the cut, so no earlier result can stand in for it.
        QVERIFY(!dll.LoadDllBitmap(11).has_value());
        QVERIFY(!dll.LoadDllIcon(1).has_value());
        QCOMPARE(dll.LoadDllData(1), QString());
    }

    void failedLoadLeavesNothingLoaded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/Vandrel.dll");
        // With an empty path the expected message simply ends after the colon and the blank.
        QTest::newRow("empty path") << QString();
        QTest::newRow("folder") << QStringLiteral(VANDREL_RESLIB_FIXTURES);
        QTest::newRow("not a module") << fixture("fixture.rc");
        QTest::newRow("bitmap file") << fixture("bitmap8.bmp");
    }
    void failedLoadLeavesNothingLoaded()
    {
        QFETCH(QString, path);
        CResDll dll;
        // A good library goes in first, so the checks show that a failed load discards it instead
        // of leaving it in use.
        dll.setDllName(fixture("fixture64.dll"));
        dll.setDllName(path);
        QCOMPARE(dll.hModule(), 0);
        // The name is cleared as well. It is neither the path that failed nor the one loaded
        // before; the failed path survives only in the error text.
        QCOMPARE(dll.DllName(), QString());
        QCOMPARE(dll.lastError().number, 48);
        QCOMPARE(dll.lastError().text, QStringLiteral("Error in loading DLL: ") + path);

        // Lookups find nothing and say so only through lastError.
        QVERIFY(!dll.LoadDllPicture(10, 0).has_value());
        // The lookup's own failure replaces the 48 left by the load, so lastError must be read
        // before the next call.
        QCOMPARE(dll.lastError().number, 326);
        QCOMPARE(dll.LoadDllData(1), QString());
        QCOMPARE(dll.LoadDllString(1), QString());
        QVERIFY(!dll.PlayWave(1));
        QCOMPARE(dll.GetDllURL(1), QString());
    }

    void loadDllData_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("failure");
        for (const char* library : {"fixture32.dll", "fixture64.dll"}) {
            const QString path = fixture(library);
            // Each row starts with its name and the library path already streamed in. The returned
            // QTestData lets the caller append the other four columns in order: index, type,
            // expected, failure.
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s %s", library, name) << path; };
            row("bytes 41 42 43") << 1 << "CUSTOM" << "ABC" << 0;
            row("type in small letters") << 1 << "custom" << "ABC" << 0;
            // Windows resource functions read "#10" as the numeric type 10. Here that spelling
            // must find nothing.
            row("type as #number fails") << 1 << "#10" << "" << 326;
            // The result looks just like a failed lookup; lastError staying 0 is the sole
            // difference.
            row("empty resource") << 2 << "CUSTOM" << "" << 0;
            // The stored bytes are 80 81 FF. 80 becomes the euro sign, FF becomes U+00FF, and 81,
            // which has no Windows-1252 character, becomes the control character U+0081 instead of
            // being lost.
            row("Windows-1252 bytes") << 3 << "CUSTOM" << QStringLiteral("\u20AC\u0081\u00FF") << 0;
            row("missing identifier") << 4 << "CUSTOM" << "" << 326;
            row("missing type") << 1 << "NOSUCHTYPE" << "" << 326;
            // Blanks around a type are not trimmed for a lookup, whereas GetDllURL does trim them.
            row("type with blanks") << 1 << " CUSTOM " << "" << 326;
            row("negative identifier") << -1 << "CUSTOM" << "" << 326;
            // 65537 is 0x10001, whose low 16 bits are 1. Cutting the identifier to 16 bits would
            // wrongly find "ABC".
            row("identifier above 16 bits") << 65537 << "CUSTOM" << "" << 326;
        }
    }
    void loadDllData()
    {
        QFETCH(QString, library);
        QFETCH(int, index);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QFETCH(int, failure);
        CResDll dll;
        dll.setDllName(library);
        QCOMPARE(dll.LoadDllData(index, type), expected);
        QCOMPARE(dll.lastError().number, failure);
        if (failure == 326)
            QCOMPARE(dll.lastError().text, QStringLiteral("Custom resource with identifier %1 not found.").arg(index));
        // LoadDllText takes a 16-bit index. Casting 65537 would turn it into 1 and find "ABC", so
        // that row is left to LoadDllData alone.
        if (index >= -32768 && index <= 32767) {
            QCOMPARE(dll.LoadDllText(static_cast<std::int16_t>(index), type), expected);
            QCOMPARE(dll.lastError().number, failure);
        }
    }

    void defaultTypeIsCustom()
    {
        CResDll dll;
        dll.setDllName(fixture("fixture64.dll"));
        QCOMPARE(dll.LoadDllData(1), QStringLiteral("ABC"));
        QCOMPARE(dll.LoadDllText(1), QStringLiteral("ABC"));
    }

    void saveDllData_data() { bothLibraries(); }
    void saveDllData()
    {
        CResDll dll;
        load(dll);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));

        // No overwrite argument is given here or for identifier 3 below, where the file already
        // exists, so the default must allow overwriting.
        QCOMPARE(dll.SaveDllData(1, path), 0);
        QCOMPARE(readFile(path), QByteArray("ABC"));
        // The stored bytes, also where Windows-1252 has no character.
        QCOMPARE(dll.SaveDllData(3, path), 0);
        QCOMPARE(readFile(path), QByteArray("\x80\x81\xFF"));

        // Known content that shows whether a refused save touched the file.
        writeFile(path, "keep");
        // The return value is the error number itself, 0 for success, so callers need not ask
        // lastError.
        QCOMPARE(dll.SaveDllData(1, path, QStringLiteral("CUSTOM"), false), 58);
        QCOMPARE(dll.lastError().text, QStringLiteral("File already exists"));
        QCOMPARE(readFile(path), QByteArray("keep"));

        // A missing or empty resource leaves an existing file alone.
        QCOMPARE(dll.SaveDllData(4, path), 326);
        QCOMPARE(dll.lastError().text, QStringLiteral("Resource with identifier 4 not found."));
        // Saving treats the empty resource as not found, although LoadDllData returns it without
        // an error.
        QCOMPARE(dll.SaveDllData(2, path), 326);
        QCOMPARE(readFile(path), QByteArray("keep"));

        // "ABC" is shorter than "keep", so the file must be emptied first; otherwise it would end
        // up as "ABCp".
        QCOMPARE(dll.SaveDllData(1, path, QStringLiteral("CUSTOM"), true), 0);
        QCOMPARE(readFile(path), QByteArray("ABC"));
        QCOMPARE(dll.lastError().number, 0);

        // A missing folder is not created and gives 76, while a target that is itself a folder
        // gives 75.
        QCOMPARE(dll.SaveDllData(1, dir.filePath(QStringLiteral("no/such/folder/out.bin"))), 76);
        QCOMPARE(dll.SaveDllData(1, dir.path()), 75);
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void bitmaps_data() { bothLibraries(); }
    void bitmaps()
    {
        CResDll dll;
        load(dll);
        // Pixel (x, y) of the 8-bit bitmap is colour (x + y) % 4 of red, green, blue, white.
        const Picture eightBit = picture(5, 3, {R, G, B, W, R, G, B, W, R, G, B, W, R, G, B});
        // Row 0 starts with red, row 1 with green and row 2 with blue, so flipped or shifted rows
        // show up. Five 8-bit pixels take 5 bytes but bitmap rows are padded to a multiple of 4,
        // here 8, so ignoring the padding fails too.
        QCOMPARE(dll.LoadDllPicture(10, 0), std::optional<Picture>(eightBit));
        QCOMPARE(dll.lastError().number, 0);

        // Six different colours with unequal channels, so swapped red and blue, reversed rows or
        // mirrored columns cannot go unnoticed.
        const Picture trueColor = picture(3, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF123456});
        QCOMPARE(dll.LoadDllBitmap(11), std::optional<Picture>(trueColor));
        QCOMPARE(dll.LoadDllBitmap(12), std::optional<Picture>(trueColor)); // stored top-down
    }

    void icon_data() { bothLibraries(); }
    void icon()
    {
        CResDll dll;
        load(dll);
        // The group lists a 16 x 16 image first; the 32 x 32 one is shown.
        const auto icon = dll.LoadDllPicture(20, 1);
        QVERIFY(icon.has_value());
        QCOMPARE(icon->width, 32);
        QCOMPARE(icon->height, 32);
        // Pixels lie row by row, so (x, y) is at y * 32 + x: the centre (16, 16) is element 528
        // and (8, 8) is element 264. Both must be opaque yellow.
        QCOMPARE(icon->argb[static_cast<std::size_t>(16 * 32 + 16)], 0xFFFFFF00u);
        QCOMPARE(icon->argb[static_cast<std::size_t>(8 * 32 + 8)], 0xFFFFFF00u);
        QCOMPARE(icon->argb[0], 0u); // masked out: transparent
        // Column 24 of the bottom row, 31. A masked pixel must be 0 as a whole, with no colour
        // left under the zero alpha.
        QCOMPARE(icon->argb[static_cast<std::size_t>(31 * 32 + 24)], 0u);
        // LoadDllIcon must give the same picture as kind 1 of LoadDllPicture.
        QCOMPARE(dll.LoadDllIcon(20), icon);
    }

    void cursor_data() { bothLibraries(); }
    void cursor()
    {
        CResDll dll;
        load(dll);
        const auto cursor = dll.LoadDllPicture(30, 2);
        QVERIFY(cursor.has_value());
        QCOMPARE(cursor->width, 32);
        QCOMPARE(cursor->height, 32);
        auto at = [&](int x, int y) { return cursor->argb[static_cast<std::size_t>(y * 32 + x)]; };
        QCOMPARE(at(5, 5), 0xFFFFFFFFu);
        QCOMPARE(at(31, 31), 0xFFFFFFFFu);
        // (5, 6) is opaque black while (6, 5) below is transparent, so mixing up x and y would
        // fail here.
        QCOMPARE(at(5, 6), 0xFF000000u);
        QCOMPARE(at(6, 5), 0u);
        QCOMPARE(dll.LoadDllCursor(30), cursor);
    }

    void pictureFailures_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("failure");
        for (const char* library : {"fixture32.dll", "fixture64.dll"}) {
            const QString path = fixture(library);
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s %s", library, name) << path; };
            row("missing bitmap") << 99 << 0 << 326;
            // Kinds 0, 1 and 2 are bitmap, icon and cursor. Any number outside them is reported as
            // a picture not found, with no error of its own.
            row("kind 3") << 10 << 3 << 326;
            row("kind -1") << 10 << -1 << 326;
            row("bitmap asked as icon") << 10 << 1 << 326;
            row("icon asked as cursor") << 20 << 2 << 326;
            // 65546 is 65536 + 10, so an identifier cut to 16 bits would wrongly find bitmap 10.
            row("identifier above 16 bits") << 65546 << 0 << 326;
            // 326 means that no such resource exists, 481 that it exists but yields no picture.
            // The next row gets 481 because the group is found although its image is not.
            row("bitmap resource that is no bitmap") << 13 << 0 << 481;
            row("icon group without its image") << 21 << 1 << 481;
        }
    }
    void pictureFailures()
    {
        QFETCH(QString, library);
        QFETCH(int, index);
        QFETCH(int, kind);
        QFETCH(int, failure);
        CResDll dll;
        dll.setDllName(library);
        QVERIFY(!dll.LoadDllPicture(index, kind).has_value());
        QCOMPARE(dll.lastError().number, failure);
        QCOMPARE(dll.lastError().text, failure == 481 ? QStringLiteral("Invalid Picture")
                                                      : QStringLiteral("Picture resource with identifier %1 not found.").arg(index));
    }

    void strings_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        for (const char* library : {"fixture32.dll", "fixture64.dll"}) {
            const QString path = fixture(library);
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s %s", library, name) << path; };
            row("short") << 1 << 255 << "Hello";
            row("20 characters, length 10") << 2 << 10 << "ABCDEFGHIJ";
            row("20 characters, length 20") << 2 << 20 << "ABCDEFGHIJKLMNOPQRST";
            // The text is "0123456789" thirty times over. Its first 255 characters are 25 full
            // rounds and "01234".
            row("300 characters, default length") << 3 << 255 << QStringLiteral("0123456789").repeated(30).left(255);
            // Strings are stored in blocks of 16, identifier n in block n / 16 + 1. So 17 is in
            // block 2, 4 falls into block 1 beside existing strings, and 40 would need block 3.
            row("second block, not Latin-1") << 17 << 255 << QStringLiteral("Gr\u00FC\u00DFe \u20AC");
            row("missing in a present block") << 4 << 255 << "";
            row("missing block") << 40 << 255 << "";
            row("length 0") << 1 << 0 << "";
            row("negative length") << 1 << -5 << "";
            row("negative identifier") << -1 << 255 << "";
        }
    }
    void strings()
    {
        QFETCH(QString, library);
        QFETCH(int, index);
        QFETCH(int, length);
        QFETCH(QString, expected);
        CResDll dll;
        dll.setDllName(library);
        QCOMPARE(dll.LoadDllString(index, length), expected);
        // An empty result counts as a failure here, even for length 0, where string 1 itself
        // exists. This differs from LoadDllData, which returns an empty resource with error 0.
        if (expected.isEmpty()) {
            QCOMPARE(dll.lastError().number, 326);
            QCOMPARE(dll.lastError().text, QStringLiteral("String resource with identifier %1 not found.").arg(index));
        } else {
            QCOMPARE(dll.lastError().number, 0);
        }
    }

    void defaultStringLength()
    {
        CResDll dll;
        dll.setDllName(fixture("fixture32.dll"));
        QCOMPARE(dll.LoadDllString(3).size(), 255);
    }

    void playWaveHandsTheSoundOver_data() { bothLibraries(); }
    void playWaveHandsTheSoundOver()
    {
        CResDll dll;
        load(dll);
        QList<QByteArray> played;
        // The player captures `played` by reference, so PlayWave must not be called once that list
        // is gone.
        dll.setWavePlayer([&](const QByteArray& wave) {
            played << wave;
            return true;
        });
        QVERIFY(dll.PlayWave(1));
        QCOMPARE(played.size(), 1);
        // The player gets the complete sound file, headers included, not just the samples.
        QCOMPARE(played.front(), readFile(fixture("tone.wav")));

        QVERIFY(!dll.PlayWave(2)); // not a WAVE sound
        QVERIFY(!dll.PlayWave(3)); // missing
        // Still one entry: the player was not called for the two refused sounds.
        QCOMPARE(played.size(), 1);

        // A player that reports failure makes PlayWave fail, although the sound itself was found.
        dll.setWavePlayer([](const QByteArray&) { return false; });
        QVERIFY(!dll.PlayWave(1));
    }

    void playWaveWithTheSystemPlayer()
    {
        // A stand-in "paplay" first on the PATH copies what it is given.
        QTemporaryDir bin;
        const QString copy = bin.filePath(QStringLiteral("played.wav"));
        const QString player = bin.filePath(QStringLiteral("paplay"));
        // The script copies to a ".part" file and then renames it. A rename within one folder
        // happens in one step, so once played.wav exists it is complete. arg() puts the path in at
        // all three places marked %1.
        writeFile(player, QStringLiteral("#!/bin/sh\ncp \"$1\" \"%1.part\" && mv \"%1.part\" \"%1\"\n").arg(copy).toUtf8());
        QVERIFY(QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");

        CResDll dll;
        dll.setDllName(fixture("fixture64.dll"));
        QVERIFY(dll.PlayWave(1));
        // The player is a separate process and may still be copying when PlayWave returns, so the
        // test waits up to ten seconds for its file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 10000);
        QCOMPARE(readFile(copy), readFile(fixture("tone.wav")));

        // Without any player on the PATH the sound is refused.
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        QVERIFY(!dll.PlayWave(1));
        // The environment belongs to the whole process, so later tests would otherwise run with a
        // PATH that finds no program.
        qputenv("PATH", oldPath);
    }

    void url()
    {
        CResDll dll;
        // Without a library there is no path to build a URL from, so the result is empty.
        QCOMPARE(dll.GetDllURL(1000), QString());

        QTemporaryDir dir;
        // Paths of exactly 256 and 257 characters.
        const QString folder = dir.path() + QLatin1Char('/');
        // The file name fills the path up to the exact length: after a folder of 20 characters it
        // is 236 letters long, within the usual limit of 255 for one name.
        const QString at256 = folder + QString(256 - folder.size(), QLatin1Char('a'));
        const QString at257 = folder + QString(257 - folder.size(), QLatin1Char('b'));
        QVERIFY(QFile::copy(fixture("fixture64.dll"), at256));
        QVERIFY(QFile::copy(fixture("fixture64.dll"), at257));

        dll.setDllName(at256);
        QCOMPARE(dll.DllName().size(), 256);
        QCOMPARE(dll.GetDllURL(1000), QStringLiteral("RES://") + at256 + QStringLiteral("/CUSTOM/1000"));
        // Blanks around the type are trimmed from the URL.
        QCOMPARE(dll.GetDllURL(7, QStringLiteral(" CUSTOM ")), QStringLiteral("RES://") + at256 + QStringLiteral("/CUSTOM/7"));
        // Negative identifiers, which the lookups refuse, are still written into the URL.
        QCOMPARE(dll.GetDllURL(-3, QStringLiteral("WAVE")), QStringLiteral("RES://") + at256 + QStringLiteral("/WAVE/-3"));

        dll.setDllName(at257);
        // The library loads normally at 257 characters; it is the URL alone that is refused above
        // 256.
        QCOMPARE(dll.DllName().size(), 257);
        QCOMPARE(dll.GetDllURL(1000), QString());
    }

    void successClearsTheLastFailure()
    {
        CResDll dll;
        dll.setDllName(fixture("fixture64.dll"));
        // Its result does not matter here: the call is made to leave a failure behind for the next
        // one to clear.
        dll.LoadDllData(99);
        QCOMPARE(dll.lastError().number, 326);
        QCOMPARE(dll.LoadDllData(1), QStringLiteral("ABC"));
        QCOMPARE(dll.lastError().number, 0);
        QCOMPARE(dll.lastError().text, QString());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCResDll)
#include "tst_reslib_cresdll.moc"
