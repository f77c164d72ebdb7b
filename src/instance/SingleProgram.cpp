#include "instance/SingleProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

namespace vandrel::instance {

namespace {

constexpr int LengthSize = 4;
constexpr char Taken = 'k';

} // namespace

SingleProgram::SingleProgram(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleProgram::take);
}

QString SingleProgram::userSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Vandrel/program");
}

SingleProgram::Start SingleProgram::start(const QString& commandLine, int timeoutMs)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return Start::Alone;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Two programs started at once may both find no one and race to listen:
    // the one that loses finds the winner on its second try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (handOver(commandLine, timeoutMs))
            return Start::HandedOver;
        if (m_server.listen(m_path))
            return Start::Listening;
        if (m_server.serverError() != QAbstractSocket::AddressInUseError)
            return Start::Alone;
        // Still no answer after losing the race once: a killed program's.
        if (attempt > 0 && !handOver(commandLine, timeoutMs))
            QLocalServer::removeServer(m_path);
    }
    return Start::Alone;
}

bool SingleProgram::handOver(const QString& commandLine, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray text = commandLine.toUtf8().left(MaxMessage);
    char length[LengthSize];
    qToLittleEndian(quint32(text.size()), length);
    socket.write(length, LengthSize);
    socket.write(text);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.read(1) == QByteArray(1, Taken);
}

void SingleProgram::take()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A program that says nothing is let go.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        const auto read = [this, socket] {
            if (socket->bytesAvailable() < LengthSize)
                return;
            char length[LengthSize];
            socket->peek(length, LengthSize);
            const quint32 size = qFromLittleEndian<quint32>(length);
            if (size > MaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < LengthSize + qint64(size))
                return;
            socket->skip(LengthSize);
            const QString commandLine = QString::fromUtf8(socket->read(size));
            socket->write(QByteArray(1, Taken));
            socket->flush();
            socket->disconnectFromServer();
            // Opening it may ask a question: the other program is told first.
            QTimer::singleShot(0, this, [this, commandLine] { emit received(commandLine); });
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read(); // what came before the connection was taken
    }
}

} // namespace vandrel::instance
