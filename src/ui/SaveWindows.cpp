/*
 * Keeps one window for each open save and lets the windows hear of one another and of the editor.
 * A path given to open() is matched against the live windows; if none has it, a window is made and
 * adopt() wires up its signals. The shared list m_windows is kept in order of activation, the
 * latest last, and linkStashes() relies on that order to choose the hero for each stash.
 */
#include "ui/SaveWindows.h"

#include "ui/SaveWindow.h"

#include <QFileInfo>
#include <QPointer>

namespace vandrel::ui {

SaveWindows::SaveWindows(Editor& ed, app::GamePictures& pictures, QWidget* mainWindow)
    : QObject(mainWindow), m_ed(ed), m_pictures(pictures), m_main(mainWindow)
{
    // The windows show the editor's item and follow its name: they hear of
    // every read, edit and save through the caption and the picture.
    for (Control* control : std::initializer_list<Control*>{&ed.f.Caption, &ed.f.GraphicImage}) {
        // Any callback already set is moved into the new one and still runs first. The editor's
        // control may outlive this object, so the guarded pointer is checked before the signal is
        // emitted.
        control->viewUpdate = [previous = std::move(control->viewUpdate), self = QPointer<SaveWindows>(this)] {
            if (previous)
                previous();
            if (self)
                emit self->editorItemChanged();
        };
    }
}

void SaveWindows::adopt(SaveWindow* window)
{
    // Entries turn null when their window is destroyed; they are dropped here.
    m_windows.removeAll(nullptr);
    m_windows << window;
    connect(this, &SaveWindows::editorItemChanged, window, &SaveWindow::editorItemChanged);
    connect(window, &SaveWindow::sheetChanged, this, &SaveWindows::linkStashes);
    connect(window, &SaveWindow::libraryItemDropped, this,
            [this, window](qint64 key, const saves::Place& to) { emit libraryItemDropped(window, key, to); });
    connect(window, &SaveWindow::activated, this, [this, window] {
        // The hero played last is the one in front last.
        m_windows.removeAll(window);
        m_windows << window;
        linkStashes();
    });
    // Queued, so that the stashes are linked again only after the window's destructor has
    // finished.
    connect(window, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, &SaveWindows::linkStashes, Qt::QueuedConnection); });
    linkStashes();
}

void SaveWindows::linkStashes()
{
    const QList<SaveWindow*> open = windows();
    for (SaveWindow* stash : open) {
        if (!stash->save().isStash())
            continue;
        std::optional<SaveWindow::StashHero> hero;
        // Searched from the back: with heroes A then B activated and both matching, B is taken and
        // A is not asked. Without a match the hero stays empty, which clears one set earlier.
        for (auto w = open.crbegin(); w != open.crend() && !hero; ++w) {
            const saves::EditableSave& save = (*w)->save();
            if (!save.isStash() && save.hellfire() == stash->save().hellfire() && save.shareware() == stash->save().shareware()
                && QFileInfo(save.path()).absolutePath() == QFileInfo(stash->path()).absolutePath())
                hero = (*w)->stashHero();
        }
        stash->setStashHero(hero);
    }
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
    // Compared as absolute paths, so a relative path finds the window already open for the same
    // file.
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
        // The main window is the parent and so owns the new window.
        window = new SaveWindow(m_ed, m_pictures, std::get<saves::EditableSave>(std::move(opened)), m_main);
        adopt(window);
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
