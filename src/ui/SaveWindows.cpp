#include "ui/SaveWindows.h"

#include "ui/SaveWindow.h"

#include <QFileInfo>

namespace vandrel::ui {

SaveWindows::SaveWindows(Editor& ed, app::GamePictures& pictures, QWidget* mainWindow)
    : QObject(mainWindow), m_ed(ed), m_pictures(pictures), m_main(mainWindow)
{
}

QList<SaveWindow*> SaveWindows::windows() const
{
    QList<SaveWindow*> open;
    for (const QPointer<SaveWindow>& w : m_windows)
        if (w)
            open << w.data();
    return open;
}

SaveWindow* SaveWindows::open(const QString& path, bool toPut)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    SaveWindow* window = nullptr;
    for (SaveWindow* w : windows())
        if (QFileInfo(w->path()).absoluteFilePath() == absolute)
            window = w;
    if (!window) {
        auto opened = saves::EditableSave::open(absolute);
        if (const auto* failure = std::get_if<saves::ChangeResult>(&opened)) {
            m_ed.error(QStringLiteral("Error: %1: %2").arg(path, failure->message));
            return nullptr;
        }
        window = new SaveWindow(m_ed, m_pictures, std::get<saves::EditableSave>(std::move(opened)), m_main);
        m_windows.removeAll(nullptr);
        m_windows << window;
        if (m_ed.hooks.Add_RecentFile)
            m_ed.hooks.Add_RecentFile(absolute);
        Editor::call(m_ed.hooks.Show_RecentFiles);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (toPut)
        window->waitToPut();
    return window;
}

} // namespace vandrel::ui
