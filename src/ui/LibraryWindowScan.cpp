/*
 * Keeps the library in step with the saves and the vault on disk. A rescan reads the saves on a
 * worker thread with a library connection of its own, and sends progress and the final report back
 * to the window's thread as queued calls. The window's own connection then picks up the results,
 * the list is reloaded and the file watcher is set anew. Changes that come during a scan lead to
 * one more scan after it.
 */
#include "ui/LibraryWindow.h"

#include <QFileInfo>
#include <QProgressBar>

namespace vandrel::ui {

void LibraryWindow::rescan()
{
    if (!m_library)
        return;
    // The thread stays joinable until scanOver joins it, so this doubles as the busy flag. However
    // many requests come meanwhile, they set one flag and cost one further scan.
    if (m_scanner.joinable()) {
        m_rescanAgain = true;
        return;
    }
    m_rescanAgain = false;
    const auto folders = library::libraryFolders(library::currentFolderPlaces());
    m_progress->setValue(0);
    m_progress->show();
    m_status->setText(tr("Reading the saves..."));
    // Copied here so that the worker reads no members of the window; it uses this only as the
    // target of queued calls.
    const QString vaultPath = m_vaultPath;
    m_scanner = std::thread([this, folders, vaultPath] {
        auto opened = library::Library::open(vaultPath);
        library::ScanReport report;
        if (auto* library = std::get_if<library::Library>(&opened)) {
            report = library->scan(folders, [this](int done, int total, const QString& path, bool) {
                QMetaObject::invokeMethod(this, [this, done, total, path] { scanProgress(done, total, path); }, Qt::QueuedConnection);
            });
        } else {
            report.failure = std::get<QString>(opened);
        }
        QMetaObject::invokeMethod(this, [this, report] { scanOver(report); }, Qt::QueuedConnection);
    });
}

void LibraryWindow::scanProgress(int done, int total, const QString& path)
{
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    // Takes up the save just scanned on the window's own connection. The timer is left alone while
    // it runs: restarting it at each save would put the reload off for as long as saves keep
    // coming.
    m_library->adopt(path);
    if (!m_reloadSoon.isActive())
        m_reloadSoon.start();
}

void LibraryWindow::scanOver(const library::ScanReport& report)
{
    if (m_scanner.joinable())
        m_scanner.join();
    m_progress->hide();
    // This connection lists what the scan saw, the saves gone forgotten.
    m_library->scan(library::libraryFolders(library::currentFolderPlaces()));
    // The reload below covers what the pending one would have shown.
    m_reloadSoon.stop();
    reload();
    QStringList said;
    said << tr("%n save(s)", nullptr, report.saves);
    if (!report.unreadable.empty()) {
        QStringList unreadable;
        for (const library::Unreadable& save : report.unreadable)
            unreadable << QStringLiteral("%1 (%2)").arg(QFileInfo(save.path).fileName(), save.why);
        said << tr("cannot read %1").arg(unreadable.join(QStringLiteral(", ")));
    }
    if (report.failure)
        said << tr("what was read could not be kept: %1").arg(*report.failure);
    m_status->setText(said.join(QStringLiteral("; ")));
    watchSaves();
    // scanned() is held back while another scan is due, so listeners hear of it only when no
    // repeat is waiting.
    if (m_rescanAgain)
        rescan();
    else
        emit scanned();
}

void LibraryWindow::watchSaves()
{
    // The watch list is rebuilt from nothing, because QFileSystemWatcher drops a file that was
    // removed or replaced. The check for an empty list avoids the warning Qt prints for one.
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    QStringList paths;
    for (const library::LibraryFolder& folder : library::libraryFolders(library::currentFolderPlaces()))
        if (QFileInfo(folder.path).isDir())
            paths << folder.path << library::saveFilesIn(folder.path);
    if (!paths.isEmpty())
        m_watcher.addPaths(paths);
}

// A save written in place changes the file, one replaced or new changes
// its folder; a rescan reads only the saves that changed.
void LibraryWindow::savesChangedOnDisk()
{
    // Starting a timer that already runs begins its wait again, so a burst of notices ends in one
    // rescan.
    m_rescanSoon.start();
}

// Another program's or connection's change to the vault moves its data
// version; this connection's own do not, and are shown as they are made.
void LibraryWindow::lookAtTheVault()
{
    if (!m_library)
        return;
    const auto version = m_library->vaultVersion();
    // With no version to be had, the list stays as it is and m_vaultVersion keeps its last value
    // for the next look.
    if (!version || version == m_vaultVersion)
        return;
    m_vaultVersion = version;
    reload();
}

} // namespace vandrel::ui
