// vandrel-screenshots OUTDIR [item file]: renders the main window once with
// each tab page in front, plus the window as it opens and the About box, as
// PNG files in OUTDIR.  Run it under xvfb-run (tools/screenshots.sh).

#include "ui/AboutBox.h"
#include "ui/ItemDescription.h"
#include "ui/Appearance.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTabBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vandrel;

namespace {

QString fileNameFor(const QString& tab, int page, const QString& caption)
{
    QString safe = caption;
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return QStringLiteral("%1-%2-%3.png").arg(tab).arg(page).arg(safe);
}

bool save(QWidget* w, const QDir& out, const QString& name)
{
    QApplication::processEvents();
    const bool ok = w->grab().save(out.filePath(name));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(out.filePath(name)));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::applyAppearance(app);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: vandrel-screenshots OUTDIR [item file]\n");
        return 2;
    }
    QDir out(args[0]);
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // Never the user's own settings.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    ui::frmMain window;
    if (window.Form_Load(args.mid(1).join(QLatin1Char(' '))) != app::StartResult::Shown)
        return 1;
    window.centreOnScreen();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    bool ok = save(&window, out, QStringLiteral("main-window.png"));
    Fields& f = window.editor().f;
    TabControl* tabs[] = {&f.Tab1, &f.Tab2, &f.Tab3, &f.Tab4, &f.Tab5};
    for (TabControl* tab : tabs) {
        const int start = tab->page();
        auto* bar = window.findChild<QWidget*>(tab->name())->findChild<QTabBar*>();
        for (int page = 0; page < bar->count(); ++page) {
            tab->selectPage(page);
            ok = save(&window, out, fileNameFor(tab->name(), page, bar->tabText(page))) && ok;
        }
        tab->selectPage(start);
    }

    // The game's box for the item: the View window and the picture's tool tip.
    ui::ItemDescription* description = window.itemDescription();
    description->showWindow();
    if (!QTest::qWaitForWindowExposed(description->window()))
        return 1;
    ok = save(description->window(), out, QStringLiteral("item-description.png")) && ok;
    description->window()->close();
    auto* picture = window.findChild<QWidget*>(QStringLiteral("GraphicImage"));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), picture->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(picture, &help);
    ok = save(description->toolTipBox(), out, QStringLiteral("item-description-tooltip.png")) && ok;

    auto* about = new ui::frmAbout(&window);
    about->show();
    if (!QTest::qWaitForWindowExposed(about))
        return 1;
    ok = save(about, out, QStringLiteral("about.png")) && ok;
    return ok ? 0 : 1;
}
