#include "ui/QtPrompts.h"

#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/SavedItemDialog.h"

namespace vandrel::ui {

Answer QtPrompts::message(const MessageRequest& request)
{
    return showMessageBox(m_window, request);
}

std::optional<QString> QtPrompts::openFile(const FileDialogRequest& request)
{
    return runFileDialog(m_window, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompts::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(m_window, request, QFileDialog::AcceptSave);
}

std::optional<int> QtPrompts::pickSavedItem(const QString& saveName, const QList<SavedItemEntry>& items)
{
    return SavedItemDialog::pick(m_window, saveName, items);
}

void QtPrompts::showAbout()
{
    if (onShowAbout)
        onShowAbout();
}

void QtPrompts::quit()
{
    if (onQuit)
        onQuit();
}

} // namespace vandrel::ui
