// One program at a time: a later start hands its command line to the
// running program, which takes it; a meeting place a killed program left is
// cleared; a stranger's message past the bound is dropped.  Every test meets
// at a socket in its own temporary folder, never the user's.

#include "instance/SingleProgram.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <future>

using vandrel::instance::SingleProgram;
using Start = SingleProgram::Start;

namespace {

// A later start, on a thread of its own, as a second process would be: the
// running program's thread must stay free to answer.
std::future<Start> laterStart(const QString& path, const QString& commandLine)
{
    return std::async(std::launch::async, [path, commandLine] {
        SingleProgram later(path);
        return later.start(commandLine, 3000);
    });
}

} // namespace

class TestSingleProgram : public QObject {
    Q_OBJECT

private slots:
    void aLaterStartHandsItsCommandLineOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("runtime/Vandrel/program");
        SingleProgram running(path);
        QCOMPARE(running.start(QString()), Start::Listening);
        QCOMPARE(QFile::permissions(dir.filePath("runtime/Vandrel")) & QFileDevice::ReadOther, QFileDevice::Permissions());
        QSignalSpy received(&running, &SingleProgram::received);
        for (const QString& given : {QStringLiteral("vandrel:EALoAwAAFAF4AAIbKAAAAAAAAAAAAECA3_AxsA"),
                                     QStringLiteral("/home/me/Übung/King's Sword.hif"), QString()}) {
            auto later = laterStart(path, given);
            QVERIFY(received.wait(5000));
            QCOMPARE(later.get(), Start::HandedOver);
            QCOMPARE(received.takeFirst().value(0).toString(), given);
        }
    }

    void aKilledProgramsPlaceIsCleared()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("program");
        // What a killed program leaves: a name at the place, no one behind it.
        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        SingleProgram next(path);
        QCOMPARE(next.start("vandrel:x", 500), Start::Listening);
    }

    void aMessagePastTheBoundIsDropped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("program");
        SingleProgram running(path);
        QCOMPARE(running.start(QString()), Start::Listening);
        QSignalSpy received(&running, &SingleProgram::received);
        auto stranger = std::async(std::launch::async, [path] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(3000))
                return false;
            char length[4];
            qToLittleEndian(quint32(SingleProgram::MaxMessage + 1), length);
            socket.write(length, 4);
            socket.write(QByteArray(1000, 'x'));
            socket.waitForBytesWritten(3000);
            // Let go at once, without an answer.
            return socket.waitForDisconnected(2000) && socket.bytesAvailable() == 0;
        });
        while (stranger.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
        QVERIFY(stranger.get());
        QCOMPARE(received.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleProgram)
#include "tst_singleprogram.moc"
