// vandrel-screenshots OUTDIR [item file]: renders the main window once with
// each tab page in front, plus the window as it opens and the About box, as
// PNG files in OUTDIR.  Run it under xvfb-run (tools/screenshots.sh).

#include "support/SaveScenes.h"
#include "ui/AboutBox.h"
#include "ui/ItemDescription.h"
#include "ui/Appearance.h"
#include "ui/MainWindow.h"
#include "ui/SaveSheetView.h"
#include "ui/SaveWindow.h"
#include "ui/SaveWindows.h"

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

    // A hero's save and the port's stash in their windows, built here by
    // the program's own code: never a real save.
    QTemporaryDir saves;
    const QString hero = saves.filePath(QStringLiteral("single_0.sv"));
    const QString stash = saves.filePath(QStringLiteral("stash.sv"));
    if (!test::scene::Hero().writeTo(hero) || !test::scene::Stash().writeTo(stash))
        return 1;
    ui::SaveWindow* heroWindow = window.saveWindows()->open(hero);
    if (!heroWindow || !QTest::qWaitForWindowExposed(heroWindow))
        return 1;
    // Pointing at the bow the hero cannot use yet: its red, its description.
    ui::SaveSheetView* sheet = heroWindow->sheetView();
    const QPoint bow = saveview::SheetGeometry::forHero().cellsRect(saves::Area::Inventory, {0, 0, 2, 3}).center();
    QMouseEvent move(QEvent::MouseMove, bow, sheet->mapToGlobal(bow), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &move);
    ok = save(heroWindow, out, QStringLiteral("save-window-hero.png")) && ok;
    ui::SaveWindow* stashWindow = window.saveWindows()->open(stash);
    if (!stashWindow || !QTest::qWaitForWindowExposed(stashWindow))
        return 1;
    ok = save(stashWindow, out, QStringLiteral("save-window-stash.png")) && ok;

    auto* about = new ui::frmAbout(&window);
    about->show();
    if (!QTest::qWaitForWindowExposed(about))
        return 1;
    ok = save(about, out, QStringLiteral("about.png")) && ok;
    return ok ? 0 : 1;
}
