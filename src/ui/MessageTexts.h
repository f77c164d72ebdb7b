#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vandrel::ui {

// A file's name or path as a question or a status line shows it: a line may
// break after a folder's slash, never at a blank inside a name.
QString unbroken(const QString& pathOrName);

// What a status line says of the older backups a change removed to keep the
// five most recent, by their file names: " The oldest backup, X, was
// removed: ...".  Empty when it removed none.
QString removedBackupsNote(const QStringList& removed);

// Places a window beside another, not over it: to its right where the
// screen has room, else to its left, else as far from it as the screen
// allows.
void placeBeside(QWidget* window, const QWidget* beside);

} // namespace vandrel::ui
