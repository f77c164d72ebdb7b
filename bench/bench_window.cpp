// Start-up of the editor window to its first paint, against an empty main
// window with one tab control and against the window's floor (the widgets
// it shows, without its logic), each built here the same way.
//   vandrel_bench_window editor|empty|floor PROGRAM_DIR
// prints "<milliseconds from main() to the first paint> <peak resident KiB>".
#include "FloorWindow.h"
#include "ui/Appearance.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTabWidget>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Stops the clock at the window's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QElapsedTimer& clock) : m_clock(clock) {}
    qint64 elapsedNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && elapsedNs < 0) {
            elapsedNs = m_clock.nsecsElapsed();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    if (argc < 3) {
        std::fputs("usage: vandrel_bench_window editor|empty|floor PROGRAM_DIR\n", stderr);
        return 2;
    }
    const QByteArray kind(argv[1]);
    QApplication app(argc, argv);
    vandrel::ui::applyAppearance(app);

    std::unique_ptr<QMainWindow> window;
    if (kind == "editor") {
        auto main = std::make_unique<vandrel::ui::frmMain>(QString::fromLocal8Bit(argv[2]));
        if (main->Form_Load() != vandrel::app::StartResult::Shown)
            return 1;
        window = std::move(main);
    } else if (kind == "floor") {
        window = vandrel::bench::makeFloorWindow();
    } else {
        window = std::make_unique<QMainWindow>();
        auto* tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Page"));
        window->setCentralWidget(tabs);
        window->resize(535, 402);
    }
    FirstPaint probe(clock);
    window->installEventFilter(&probe);
    window->show();
    QApplication::exec();

    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %ld\n", static_cast<double>(probe.elapsedNs) / 1e6, usage.ru_maxrss);
    return 0;
}
