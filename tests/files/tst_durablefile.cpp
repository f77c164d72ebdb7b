// A write in place of a file leaves the old file or the whole new one, never
// anything between, and never a stray temporary file.

#include "files/DurableFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using vandrel::files::Replacement;
using vandrel::files::WriteStep;
using vandrel::files::replaceDurably;
using vandrel::files::writeDurably;
using vandrel::test::FullDisk;

namespace {

// A file that cannot be opened gives a marker instead of an empty array, so a missing file cannot
// pass for an empty one where the expected contents are empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Creates the file or truncates the one already there. A failure ends the whole program through
// qFatal, so a broken setup is not mistaken for a result of the code under test.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Hidden is needed because the temporary names begin with a dot, which QDir leaves out by default;
// without it a stray temporary file would go unnoticed.
QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

mode_t modeOf(const QString& path)
{
    // Zeroed first, so a failed stat gives mode 0, which does not match the expected permissions.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Drops the file type bits: a regular file's 0100640 becomes 0640.
    return st.st_mode & 07777;
}

// A file system that cannot swap two names nor refuse to replace one.
int withoutFlags(const char* from, const char* to, unsigned flags)
{
    // Refuses with a flag set, as renameat2 does where the file system lacks support; a call
    // without flags falls through to a plain rename, which replaces the target.
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return ::rename(from, to);
}

} // namespace

// Each test works in a temporary folder of its own, so none depends on what another left behind.
// Most compare the folder's full listing at the end, which catches leftover temporary files as
// well as wrong contents.
class TestDurableFile : public QObject {
    Q_OBJECT

private slots:
    // New, shorter and longer contents: the file is exactly the new bytes.
    void replacesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        // Empty old bytes mean that no file exists beforehand, since the test then skips its first
        // write.
        QTest::newRow("new file") << QByteArray() << QByteArray(400, 'n');
        QTest::newRow("longer file") << QByteArray(5000, 'o') << QByteArray(400, 'n');
        QTest::newRow("shorter file") << QByteArray(3, 'o') << QByteArray(400, 'n');
        QTest::newRow("empty contents") << QByteArray(10, 'o') << QByteArray();
    }
    void replacesTheWholeFile()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("item.itm"));
        if (!old.isEmpty())
            write(path, old);
        QCOMPARE(writeDurably(path, bytes), std::nullopt);
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("item.itm")});
    }

    void keepsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.hif"));
        // 0640 differs from the 0644 a fresh file gets under the common umask of 022, so the mode
        // has to be carried over from the old file.
        write(path, "old");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        QCOMPARE(writeDurably(path, "new"), std::nullopt);
        QCOMPARE(modeOf(path), mode_t(0640));
    }

    // A link saved through stays a link; the file it points to (here in
    // another folder, by a relative path) gets the bytes.
    void writesThroughLinks()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("real")));
        const QString real = dir.filePath(QStringLiteral("real/a.itm"));
        write(real, "old");
        const QString link = dir.filePath(QStringLiteral("link.itm"));
        // A relative link target counts from the link's own folder, not from the working
        // directory, so the writer must resolve it the same way.
        QVERIFY(QFile::link(QStringLiteral("real/a.itm"), link) || ::symlink("real/a.itm", QFile::encodeName(link).constData()) == 0);
        QCOMPARE(writeDurably(link, "new"), std::nullopt);
        // A rename onto the link's own name would have put a regular file in its place.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray("new"));
        QCOMPARE(entries(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("a.itm")});
    }

    // The check sees the flushed bytes under the temporary name; refusing
    // keeps the old file.
    void checkSeesTheCopyAndMayRefuse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("save.sv"));
        write(path, "old");
        QByteArray seen;
        // Both returns refuse the write; their texts differ so that the comparison below also
        // proves the temporary file lay in the target's folder. That matters because rename cannot
        // cross file systems.
        const auto refused = writeDurably(path, "new", [&](const std::filesystem::path& temporary) -> std::optional<QString> {
            seen = readAll(QFile::decodeName(temporary.c_str()));
            if (temporary.parent_path() != std::filesystem::path(QFile::encodeName(dir.path()).toStdString()))
                return QStringLiteral("not beside the target");
            return QStringLiteral("read back wrong");
        });
        QCOMPARE(seen, QByteArray("new"));
        QCOMPARE(refused, std::optional<QString>(QStringLiteral("read back wrong")));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("save.sv")});
    }

    // A file put in the target's place at any step of the write (or, for a
    // new file, made there) stays; the write refuses and leaves nothing.
    // Where the file system cannot swap two names, the same holds for every
    // step up to the last comparison.
    void replacesOnlyTheFileRead_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("swaps");
        QTest::addColumn<int>("step"); // -1: nothing else comes
        // Makes 2 x 2 x 5 = 20 rows: with and without swapping, replacing or creating, and for
        // each pair one undisturbed write plus one for each of the four steps.
        for (const bool swaps : {true, false}) {
            for (const bool exists : {true, false}) {
                const char* how = swaps ? "" : ", no swap";
                const char* what = exists ? "replacing" : "creating";
                QTest::addRow("%s%s, alone", what, how) << exists << swaps << -1;
                for (const auto step : {WriteStep::Started, WriteStep::Written, WriteStep::Checked, WriteStep::Flushed})
                    QTest::addRow("%s%s, another at step %d", what, how, int(step)) << exists << swaps << int(step);
            }
        }
    }
    void replacesOnlyTheFileRead()
    {
        QFETCH(bool, exists);
        QFETCH(bool, swaps);
        QFETCH(int, step);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("save.sv"));
        if (exists)
            write(path, "read");
        // For a new file, expected keeps its default, and a file turning up at the path must then
        // count as a change.
        Replacement how;
        if (exists)
            how.expected = QByteArray("read");
        if (!swaps)
            how.rename = withoutFlags;
        how.atStep = [&](WriteStep at, const std::filesystem::path&) {
            if (int(at) != step)
                return;
            // The intruder is written under a side name and renamed over the target, so a
            // different file arrives there complete and "other" is gone again before the folder is
            // listed.
            write(dir.filePath(QStringLiteral("other")), "another's");
            // Inside a lambda QCOMPARE returns from the lambda alone: a failure is recorded, but
            // the write goes on.
            QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("other"))).constData(), QFile::encodeName(path).constData()), 0);
        };
        const auto failed = replaceDurably(path, "new", how);
        if (step < 0) {
            // Some Qt versions evaluate the message even on success, so the reason is read only
            // when there is a failure.
            QVERIFY2(!failed, failed ? qPrintable(failed->why) : "");
            QCOMPARE(readAll(path), QByteArray("new"));
        } else {
            // targetChanged tells this refusal from an ordinary file system failure.
            QVERIFY(failed && failed->targetChanged);
            QCOMPARE(readAll(path), QByteArray("another's"));
        }
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("save.sv")});
    }

    // The file found in the target's place cannot be swapped back: it keeps
    // a name of its own, which no later write clears away as a leftover.
    void keepsTheFileFoundWhereItCannotPutItBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("save.sv"));
        write(path, "read");
        Replacement how;
        how.expected = QByteArray("read");
        how.atStep = [&](WriteStep at, const std::filesystem::path&) {
            // Rewrites the target in place after the last step, so the change comes to light only
            // once the files have been exchanged.
            if (at == WriteStep::Flushed)
                write(path, "another's");
        };
        int exchanges = 0;
        how.rename = [&](const char* from, const char* to, unsigned flags) {
            // Counts exchanges only, as the flag is tested before the increment. The first one
            // puts the new file in place; the second, meant to undo it, fails with EIO.
            if ((flags & RENAME_EXCHANGE) && ++exchanges == 2) {
                errno = EIO;
                return -1;
            }
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
        };
        const auto failed = replaceDurably(path, "new", how);
        // Here targetChanged must be false, unlike in a refusal that left the other file in place,
        // and the reason must name where that file is now.
        QVERIFY(failed && !failed->targetChanged);
        const QString kept = dir.filePath(QStringLiteral("save.sv.found-1"));
        QVERIFY2(failed->why.contains(kept), qPrintable(failed->why));
        QCOMPARE(readAll(kept), QByteArray("another's"));

        Replacement next;
        // Read from disk because the test does not fix what the failed write left at the path.
        next.expected = readAll(path);
        next.removeLeftovers = true;
        QVERIFY(!replaceDurably(path, "newer", next));
        QCOMPARE(readAll(kept), QByteArray("another's"));
    }

    // Only temporary files of our own naming that no write is making now go.
    void removesLeftoversOfKilledWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("save.sv"));
        write(path, "read");
        // Each name misses the pattern in one way: seven digits, capital letters, something after
        // the ending, no leading dot, another ending.
        const QStringList kept{QStringLiteral(".vandrel-0123abc.tmp"), QStringLiteral(".vandrel-0123ABCD.tmp"),
                               QStringLiteral(".vandrel-0123abcd.tmp.keep"), QStringLiteral("vandrel-0123abcd.tmp"),
                               QStringLiteral(".vandrel-0123abcd.temp")};
        for (const QString& name : kept)
            write(dir.filePath(name), "x");
        // This name fits the pattern, but it belongs to a folder, which must stay.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".vandrel-89abcdef.tmp")));
        const QString leftover = dir.filePath(QStringLiteral(".vandrel-0123abcd.tmp"));
        Replacement how;
        how.expected = QByteArray("read");
        how.removeLeftovers = true;

        // Another write under way beside it: its file may be the one.
        write(leftover, "half");
        // The shared lock stands for another write under way. flock ties a lock to one opening of
        // the folder, so it conflicts even with an exclusive lock taken in this same process.
        // Closing the descriptor releases it.
        const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0 && ::flock(folder, LOCK_SH) == 0);
        // The write itself must still succeed; only the clearing is put off.
        QVERIFY(!replaceDurably(path, "first", how));
        QVERIFY(QFile::exists(leftover));
        ::close(folder);

        // The target now holds "first"; with the old expectation the second write would refuse.
        how.expected = QByteArray("first");
        QVERIFY(!replaceDurably(path, "second", how));
        QVERIFY(!QFile::exists(leftover));
        QStringList left = kept;
        left << QStringLiteral(".vandrel-89abcdef.tmp") << QStringLiteral("save.sv");
        QStringList found = entries(dir.path());
        // QDir's order ignores case and QStringList's does not, so both lists are sorted the same
        // way before comparing.
        found.sort();
        left.sort();
        QCOMPARE(found, left);
    }

    // Failures of the file system name the reason and change nothing.
    void failuresChangeNothing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        // The target is itself a folder, which a file cannot replace.
        QDir().mkpath(folder + QStringLiteral("/inner"));
        const auto asFolder = writeDurably(folder + QStringLiteral("/inner"), "x");
        QVERIFY(asFolder && !asFolder->isEmpty());
        QCOMPARE(entries(folder), QStringList{QStringLiteral("inner")});

        const auto nowhere = writeDurably(dir.filePath(QStringLiteral("missing/a.itm")), "x");
        QVERIFY(nowhere && !nowhere->isEmpty());

        FullDisk disk(dir.filePath(QStringLiteral("disk")));
        // The two cases above need no mount, so they are checked even where the rest is skipped.
        if (!disk.mounted)
            QSKIP("needs root to mount a small file system");
        const QString full = disk.path + QStringLiteral("/a.itm");
        // Fills the disk so that 8192 more bytes do not fit beside the old file, which must
        // survive while the partial copy is removed.
        write(full, FullDisk::filling());
        const auto noRoom = writeDurably(full, QByteArray(8192, 'n'));
        QVERIFY(noRoom && !noRoom->isEmpty());
        QCOMPARE(readAll(full), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("a.itm")});

        // Remounted, the disk refuses even a one-byte file, and the old contents must still be
        // readable.
        QVERIFY(disk.makeReadOnly());
        const auto readOnly = writeDurably(full, "n");
        QVERIFY(readOnly && !readOnly->isEmpty());
        QCOMPARE(readAll(full), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("a.itm")});
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
