#include "ui/SaveWindow.h"

#include "app/SavedItem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace vandrel::ui {

using namespace saveview;

void SaveWindow::watch()
{
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    const QFileInfo file(path());
    if (file.exists())
        m_watcher.addPath(file.absoluteFilePath());
    if (file.absoluteDir().exists())
        m_watcher.addPath(file.absolutePath());
}

void SaveWindow::fileChangedOnDisk()
{
    watch();
    m_changedOnDisk.start();
}

void SaveWindow::reload()
{
    readAgain(QString());
}

void SaveWindow::readAgainAfter(const QString& what)
{
    readAgain(what);
}

void SaveWindow::readAgain(const QString& ownChange)
{
    // The window's own change comes back as written: the session, and the
    // backup it made, stay.
    if (!m_save.changedOnDisk())
        return;
    // Not under a question the user is answering about the save as shown:
    // once it is answered.
    if (QApplication::activeModalWidget()) {
        m_changedOnDisk.start();
        return;
    }
    auto opened = saves::EditableSave::open(path());
    if (const auto* failed = std::get_if<saves::ChangeResult>(&opened)) {
        m_status->setText(tr("The save cannot be read now: %1").arg(failed->message));
        return;
    }
    const saves::SaveContents before = m_save.contents();
    m_save = std::get<saves::EditableSave>(std::move(opened));
    m_backup.clear(); // the next change backs up the save as it is now
    watch();
    newSheet();
    m_status->setText(ownChange.isEmpty() ? tr("The save changed on disk and was read again.")
                                          : tr("%1: done; the save was read again.").arg(ownChange));
    app::followSavedItem(m_ed, path(), before, m_save.contents());
}

} // namespace vandrel::ui
