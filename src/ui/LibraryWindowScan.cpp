#include "ui/LibraryWindow.h"

#include <QFileInfo>
#include <QProgressBar>

namespace vandrel::ui {

void LibraryWindow::rescan()
{
    if (!m_library || m_scanner.joinable())
        return;
    const auto folders = library::libraryFolders(library::currentFolderPlaces());
    m_progress->setValue(0);
    m_progress->show();
    m_status->setText(tr("Reading the saves..."));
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
    emit scanned();
}

} // namespace vandrel::ui
