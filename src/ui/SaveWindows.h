#pragma once

#include "app/GamePictures.h"
#include "form/Editor.h"
#include "saves/SaveEditor.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace vandrel::ui {

class SaveWindow;

// The saved-game windows of the main window: one for each open save, made
// when a save is opened and raised when it is opened again.
class SaveWindows : public QObject {
    Q_OBJECT
public:
    SaveWindows(Editor& ed, app::GamePictures& pictures, QWidget* mainWindow);

    // The save's window, made or raised; nothing (and the user told why)
    // when the save cannot be read.  `toPut`: the window comes up waiting to
    // put the editor's item, the places it fits lit.
    SaveWindow* open(const QString& path, bool toPut = false);

    QList<SaveWindow*> windows() const;

signals:
    // The editor's item, or its name, changed.
    void editorItemChanged();
    // An item of the library was dropped on one of the windows.
    void libraryItemDropped(SaveWindow* window, qint64 key, const saves::Place& to);

private:
    // Each stash is drawn against the hero of the matching save open last:
    // of the same game, in the same folder.
    void linkStashes();
    void adopt(SaveWindow* window);

    Editor& m_ed;
    app::GamePictures& m_pictures;
    QWidget* m_main;
    QList<QPointer<SaveWindow>> m_windows;
};

} // namespace vandrel::ui
