// Files the user may not read or write, and a write that runs out of room,
// met by the real vandrel-item program as a user starts it.  As root every
// permission is granted, so there the program runs as the user nobody.

#include "support/RecordBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using vandrel::test::RecordBuilder;

namespace {

const QString ItemTool = QStringLiteral(VANDREL_BINARY_DIR "/bin/vandrel-item");

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vandrel-item after the shell commands in `limits`.
Run runItemTool(const QStringList& args, const QString& limits = QString())
{
    QStringList command;
    if (::geteuid() == 0)
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
                << QStringLiteral("--clear-groups") << QStringLiteral("--");
    command << QStringLiteral("bash") << QStringLiteral("-c") << limits + QStringLiteral(" exec \"$0\" \"$@\"") << ItemTool << args;
    QProcess p;
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

// A folder the program may reach whoever it runs as, holding its data file.
struct Workplace {
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("program"));

    Workplace()
    {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QDir().mkpath(program);
        QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/data/Vandrel.Txt"), program + QStringLiteral("/Vandrel.Txt"));
    }
    QString write(const QString& name, const QByteArray& bytes, QFile::Permissions mode = QFile::Permissions(0x6644))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        f.close();
        QFile::setPermissions(path, mode);
        return path;
    }
    QByteArray read(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

constexpr QFile::Permissions Everyone = QFile::Permissions(0x7777);
constexpr QFile::Permissions ReadOnly = QFile::Permissions(0x5555);

// The field lines vandrel-item show printed for each file, in order.
QList<QByteArray> fieldBlocks(const QByteArray& out)
{
    QList<QByteArray> blocks;
    for (const QByteArray& block : out.split('=')) {
        const qsizetype fields = block.indexOf("\nCaption: ");
        if (fields >= 0)
            blocks << block.mid(block.indexOf('\n', fields + 1));
    }
    return blocks;
}

bool reachableAsNobody()
{
    return ::geteuid() != 0 || runItemTool({QStringLiteral("--help")}).status == 0;
}

} // namespace

class TestFileSystem : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!reachableAsNobody())
            QSKIP("the user nobody cannot reach the build folder");
    }

    // A folder and a file the user may not read are refused with the
    // system's reason, one line each naming the file, and show no fields;
    // the next file reads.
    void unreadableSourcesLeaveTheItem()
    {
        Workplace w;
        const QString good = w.write(QStringLiteral("good.itm"), RecordBuilder().int32(204, 17).itm());
        QDir(w.dir.path()).mkdir(QStringLiteral("folder.itm"));
        const QString locked = w.write(QStringLiteral("locked.itm"), RecordBuilder().int32(204, 5).itm(), {});
        const QString other = w.write(QStringLiteral("other.itm"), RecordBuilder().int32(204, 9).itm());

        const Run run = runItemTool({QStringLiteral("show"), QStringLiteral("--dir"), w.program, good,
                                     w.dir.filePath(QStringLiteral("folder.itm")), locked, other});
        QCOMPARE(run.status, 1);
        const QList<QByteArray> messages = run.err.trimmed().split('\n');
        QCOMPARE(messages.size(), 2);
        const QByteArray folderLine = "vandrel-item: " + w.dir.filePath(QStringLiteral("folder.itm")).toUtf8() + ": ";
        QVERIFY2(messages[0].startsWith(folderLine) && messages[0].contains("folder"), messages[0].constData());
        const QByteArray lockedLine = "vandrel-item: " + locked.toUtf8() + ": ";
        QVERIFY2(messages[1].startsWith(lockedLine) && messages[1].size() > lockedLine.size(), messages[1].constData());
        QVERIFY(!run.err.contains("Error:"));

        const QList<QByteArray> blocks = fieldBlocks(run.out);
        QCOMPARE(blocks.size(), 2);
        QVERIFY(blocks[0].contains("\nMinDamage: 17\n"));
        QVERIFY(blocks[1].contains("\nMinDamage: 9\n"));
    }

    // A save that cannot be made says why and leaves the target byte for
    // byte as it was, with no temporary copy beside it.
    void unwritableTargets_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("targetMode");
        QTest::addColumn<QString>("limits");
        QTest::newRow("read-only file") << int(Everyone) << int(ReadOnly) << QString();
        QTest::newRow("read-only folder") << int(ReadOnly) << int(Everyone) << QString();
        QTest::newRow("no room to write") << int(Everyone) << int(Everyone) << QStringLiteral("trap '' XFSZ; ulimit -f 0;");
    }
    void unwritableTargets()
    {
        QFETCH(int, folderMode);
        QFETCH(int, targetMode);
        QFETCH(QString, limits);
        Workplace w;
        const QString good = w.write(QStringLiteral("good.itm"), RecordBuilder().int32(204, 17).itm());
        const QString out = w.dir.filePath(QStringLiteral("out"));
        QDir().mkdir(out);
        const QByteArray old(450, 'o');
        const QString target = w.write(QStringLiteral("out/a.itm"), old, QFile::Permissions(targetMode));
        QFile::setPermissions(out, QFile::Permissions(folderMode));
        const auto restore = qScopeGuard([&out] { QFile::setPermissions(out, Everyone); });

        const Run run = runItemTool({QStringLiteral("convert"), QStringLiteral("--dir"), w.program, good, target}, limits);
        QCOMPARE(run.status, 1);
        const QByteArray line = "vandrel-item: " + target.toUtf8() + ": ";
        QVERIFY2(run.err.startsWith(line) && run.err.count('\n') == 1 && run.err.trimmed().size() > line.size(), run.err.constData());
        QCOMPARE(w.read(QStringLiteral("out/a.itm")), old);
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("a.itm")});
    }
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
