/*
 * Shows one save, a hero's or a stash, and keeps the window in step with the file. newSheet
 * derives m_sheet from m_save, tints it and signs the findings on it; showSheet then fills the
 * labels and hands the sheet to the view. The view's page, pointed item and selection in turn
 * decide what the page bar and the description show. The watch on the disk and the window's
 * activation both lead to reload.
 */
#include "ui/SaveWindow.h"

#include "ui/SaveWindowParts.h"

#include "app/PicturePreview.h"
#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "saves/RunningGame.h"
#include "ui/ItemBoxView.h"
#include "ui/Pictures.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace vandrel::ui {

using namespace saveview;

namespace {

// For a hero named Aldo and the path /games/one.sv this gives "Aldo - one.sv"; without a hero the
// first part is "Stash".
QString titleOf(const SaveSheet& sheet, const QString& path)
{
    const QString who = sheet.hero() ? sheet.hero()->name : QStringLiteral("Stash");
    return QStringLiteral("%1 - %2").arg(who, QFileInfo(path).fileName());
}

std::optional<Hero> heroOf(const saves::EditableSave& save)
{
    const saves::HeroFile* hero = save.hero();
    if (!hero)
        return std::nullopt;
    return Hero{save.contents().hero, hero->level(), hero->heroClass(), {hero->baseStrength(), hero->baseMagic(), hero->baseDexterity()}};
}

} // namespace

// m_sheet is built from m_save, not from the parameter, which has been moved from by then. Members
// are initialised in the order of their declaration, so m_save must stay declared before m_sheet.
SaveWindow::SaveWindow(Editor& ed, app::GamePictures& pictures, saves::EditableSave save, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ed(ed), m_gamePictures(pictures), m_save(std::move(save)),
      m_sheet(m_save.contents(), heroOf(m_save), m_save.isStash())
{
    setObjectName(QStringLiteral("SaveWindow"));
    // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere has
    // to notice its end.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    runningGame = [] { return saves::runningGame(); };
    build();
    usePictureSource();
    showEditorItem();
    newSheet();

    // The game rewrites its save as a whole, under the same name, and so
    // does every change made here or by the command line; a save may also
    // be taken away and come back.  The folder tells of the last two.
    watch();
    // Starting a single-shot timer again restarts its 200 ms, so changes that come in quick
    // succession can end in one reload.
    m_changedOnDisk.setSingleShot(true);
    m_changedOnDisk.setInterval(200);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SaveWindow::fileChangedOnDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SaveWindow::fileChangedOnDisk);
    connect(&m_changedOnDisk, &QTimer::timeout, this, &SaveWindow::reload);
}

// Run this whenever m_save has changed. The tint and the findings belong to the sheet object and
// are lost with the old one, so both are put on again before showSheet draws it.
void SaveWindow::newSheet()
{
    m_sheet = SaveSheet(m_save.contents(), heroOf(m_save), m_save.isStash());
    // The port works the flags out when it loads a save; the original games
    // keep them as saved until the hero's worn items change.
    if (m_sheet.isStash())
        m_sheet.tintAgainst(m_stashHero ? std::optional(m_stashHero->stats) : std::nullopt);
    else if (m_save.isPortSave())
        m_sheet.tintForHero();
    // When the check gives no SaveCheck, the findings are emptied, so none from an earlier state
    // of the save stay on the sheet.
    const auto checked = checkOf(m_save);
    m_findings = std::holds_alternative<saves::SaveCheck>(checked) ? std::get<saves::SaveCheck>(checked).findings
                                                                   : std::vector<saves::Finding>{};
    m_sheet.signFindings(m_findings);
    showSheet();
    emit sheetChanged();
}

int SaveWindow::page() const { return m_view->page(); }

void SaveWindow::showPage(int page) { m_view->setPage(page); }

void SaveWindow::showSheet()
{
    setWindowTitle(titleOf(m_sheet, path()));
    if (const auto& hero = m_sheet.hero())
        m_heroLine->setText(tr("%1, level %2 %3").arg(hero->name).arg(hero->level).arg(className(hero->heroClass)));
    else if (m_stashHero)
        m_heroLine->setText(tr("Stash, in red what %1 cannot use").arg(m_stashHero->name));
    else
        m_heroLine->setText(tr("Stash"));
    m_gold->setText(tr("Gold: %1").arg(m_sheet.gold()));
    m_view->setSheet(&m_sheet);

    QStringList unplaced;
    for (const int i : m_sheet.unplaced())
        unplaced << QStringLiteral("%1 %2").arg(m_sheet.item(i).saved.slot, saves::shownName(m_sheet.item(i).saved.record));
    m_unplaced->setVisible(!unplaced.isEmpty());
    m_unplaced->setText(tr("The grid does not show: %1").arg(unplaced.join(QStringLiteral("; "))));
    showPageBar();
    showDescription();
}

void SaveWindow::showPageBar()
{
    m_pageBar->setVisible(m_sheet.isStash());
    m_pageLabel->setText(tr("page %1 of %2").arg(page() + 1).arg(saves::StashPages));
    // setValue would otherwise emit valueChanged, as if the user had picked the page. Pages count
    // from 0 inside and from 1 on screen: page 0 reads "page 1" and has no previous one.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(page() + 1);
    m_previous->setEnabled(page() > 0);
    m_next->setEnabled(page() < saves::StashPages - 1);
}

void SaveWindow::showDescription()
{
    // The item under the mouse goes before the selected one. Item 0 is a real item, so the tests
    // are against -1; with neither, the description is hidden.
    const int item = m_view->pointedItem() >= 0 ? m_view->pointedItem() : m_view->selectedItem();
    const auto members = item >= 0 ? describe::membersFromRecord(m_sheet.item(item).saved.record) : std::nullopt;
    m_description->setVisible(members.has_value());
    if (members)
        m_description->setDescription(describe::describeItem(*members, m_save.hellfire() ? Game::Hellfire : Game::Diablo));
}

void SaveWindow::usePictureSource()
{
    // The pictures follow the main window's choice: the game's, else the library's.
    const gamedata::GameData* data = m_gamePictures.data();
    // A new source makes m_pictures forget all it holds, so an unchanged one is kept. The asked()
    // test still lets the first call through when both pointers are null.
    if (data == m_pictureSource && m_pictures.asked() > 0)
        return;
    m_pictureSource = data;
    const Game game = m_save.hellfire() ? Game::Hellfire : Game::Diablo;
    m_pictures.setSource(
        [this, game](int graphic) { return app::cellItemPicture(m_ed, m_gamePictures, game, graphic); },
        // The game's pictures fit their cells; the library's are larger.
        [this](int graphic) { return app::libraryGraphicCloseUp(m_ed, graphic); });
    m_view->update();
}

bool SaveWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        usePictureSource();
        showEditorItem();
        // Whatever the watch saw or missed, the window shows the save as it is.
        reload();
        // Sent last, so a listener finds the pictures, the editor's item and the save already
        // brought up to date.
        emit activated();
    }
    return QWidget::event(event);
}

// Only the tint changes, so the sheet is kept and not built anew. m_stashHero is remembered
// because newSheet needs it to tint the next sheet; an empty hero takes the tint off.
void SaveWindow::setStashHero(const std::optional<StashHero>& hero)
{
    if (!m_save.isStash() || hero == m_stashHero)
        return;
    m_stashHero = hero;
    m_sheet.tintAgainst(hero ? std::optional(hero->stats) : std::nullopt);
    showSheet();
}

std::optional<SaveWindow::StashHero> SaveWindow::stashHero() const
{
    const auto stats = m_sheet.heroStats();
    if (!stats)
        return std::nullopt;
    // hero() is read without a test of its own: this relies on heroStats() being empty for a sheet
    // without a hero.
    return StashHero{m_sheet.hero()->name, *stats};
}

} // namespace vandrel::ui
