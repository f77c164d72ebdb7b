// A write in place of a file leaves the old file or the whole new one, never
// anything between, and never a stray temporary file.

#include "files/DurableFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using vandrel::files::writeDurably;
using vandrel::test::FullDisk;

namespace {

// The marker keeps a missing file apart from an empty one. Without it, the row with empty contents
// would pass even if no file were left at all.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Sets up the old file by a plain write. A failure here ends the whole run, since the comparisons
// that follow would mean nothing.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Hidden and system entries are listed too, so a temporary file with a leading dot or a broken
// link cannot go unnoticed.
QStringList entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

// The mask drops the file type bits and keeps the permission, set-id and sticky bits. If stat
// fails, the zeroed struct gives mode 0, which matches no mode expected here.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// writeDurably returns nullopt on success and a reason on failure. Each test works in its own
// temporary folder, so a folder's listing can be compared exactly with the one name it should
// hold.
class TestDurableFile : public QObject {
    Q_OBJECT

private slots:
    // New, shorter and longer contents: the file is exactly the new bytes.
    void replacesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new file") << QByteArray() << QByteArray(400, 'n');
        // Going from 5000 bytes to 400 would show a tail of old bytes if the file were overwritten
        // without being cut.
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
        // An empty old value means that no file exists before the write, not that an empty one
        // does.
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
        write(path, "old");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        // 0640 is neither the usual 0644 of a new file nor the 0600 of a private temporary one, so
        // it must have been carried over from the old file.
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
        // The relative target is resolved from the link's own folder, not from the working
        // directory of the test.
        QVERIFY(QFile::link(QStringLiteral("real/a.itm"), link) || ::symlink("real/a.itm", QFile::encodeName(link).constData()) == 0);
        QCOMPARE(writeDurably(link, "new"), std::nullopt);
        // Renaming a new file onto the link's own path would replace the link with a plain file.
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
        // A returned text refuses the write and nullopt would accept it; both returns here refuse,
        // and the comparison of the reason below tells them apart.
        const auto refused = writeDurably(path, "new", [&](const std::filesystem::path& temporary) -> std::optional<QString> {
            seen = readAll(QFile::decodeName(temporary.c_str()));
            // A rename replaces a file in one step only within one file system, so the copy has to
            // lie in the target's folder.
            if (temporary.parent_path() != std::filesystem::path(QFile::encodeName(dir.path()).toStdString()))
                return QStringLiteral("not beside the target");
            return QStringLiteral("read back wrong");
        });
        QCOMPARE(seen, QByteArray("new"));
        QCOMPARE(refused, std::optional<QString>(QStringLiteral("read back wrong")));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("save.sv")});
    }

    // Failures of the file system name the reason and change nothing.
    void failuresChangeNothing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QDir().mkpath(folder + QStringLiteral("/inner"));
        const auto asFolder = writeDurably(folder + QStringLiteral("/inner"), "x");
        QVERIFY(asFolder && !asFolder->isEmpty());
        // The parent folder is listed because a leftover copy would lie beside the target, not in
        // it.
        QCOMPARE(entries(folder), QStringList{QStringLiteral("inner")});

        const auto nowhere = writeDurably(dir.filePath(QStringLiteral("missing/a.itm")), "x");
        QVERIFY(nowhere && !nowhere->isEmpty());

        FullDisk disk(dir.filePath(QStringLiteral("disk")));
        // The two cases above need no mount and have already been checked when this skips.
        if (!disk.mounted)
            QSKIP("needs root to mount a small file system");
        const QString full = disk.path + QStringLiteral("/a.itm");
        write(full, FullDisk::filling());
        // The old file keeps its room while the new copy is written, so the disk must hold both at
        // once.
        const auto noRoom = writeDurably(full, QByteArray(8192, 'n'));
        QVERIFY(noRoom && !noRoom->isEmpty());
        QCOMPARE(readAll(full), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("a.itm")});

        // This comes last, since the old file has to be written while the disk still takes writes.
        QVERIFY(disk.makeReadOnly());
        const auto readOnly = writeDurably(full, "n");
        QVERIFY(readOnly && !readOnly->isEmpty());
        QCOMPARE(readAll(full), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("a.itm")});
    }
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
