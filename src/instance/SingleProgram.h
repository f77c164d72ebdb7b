#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace vandrel::instance {

// One program at a time for each user: a program started while another runs
// hands its command line (a link's item code, a file) to the running one and
// ends; the running one opens it.  They meet at a local socket in a folder
// of the user's own runtime folder, which no other user may enter.
class SingleProgram : public QObject {
    Q_OBJECT
public:
    // The most a command line handed over may hold, in bytes.
    static constexpr qint64 MaxMessage = 64 * 1024;

    // `socketPath`: where the programs meet; tests give one of their own.
    explicit SingleProgram(QString socketPath, QObject* parent = nullptr);

    // The user's own meeting place: "Vandrel/program" in the runtime folder.
    static QString userSocketPath();

    enum class Start {
        HandedOver, // another program runs and took the command line: end
        Listening,  // this is the running program now
        Alone,      // neither: run without hand-overs
    };
    // Hands the command line to a running program, waiting at most
    // `timeoutMs` for each step; else listens for later ones.  A meeting
    // place no program answers at, left by one that was killed, is cleared.
    Start start(const QString& commandLine, int timeoutMs = 2000);

    const QString& socketPath() const { return m_path; }

signals:
    // A command line another program handed over (possibly empty: come to
    // the front), after that program has been told it was taken.
    void received(const QString& commandLine);

private:
    bool handOver(const QString& commandLine, int timeoutMs);
    void take();

    QString m_path;
    QLocalServer m_server;
};

} // namespace vandrel::instance
