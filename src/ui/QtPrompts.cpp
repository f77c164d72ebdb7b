/*
 * Answers the program's requests through one window. Calls that open a dialog wait for its result
 * and pass it through returningFocus; the others use the system clipboard or forward to handlers
 * set from outside, and do nothing while their handler is unset.
 */
#include "ui/QtPrompts.h"

#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/SavedItemDialog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vandrel::ui {

namespace {

// Once a dialog has closed, the keyboard belongs to the main window again,
// whichever window the dialog was opened from: its menus and shortcuts work
// at once, without a click.
template <class T> T returningFocus(QWidget* window, T result)
{
    // The `result` argument is evaluated before this body runs, so the dialog has already closed
    // here. A missing or hidden window is left alone, since raising it would serve nothing.
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    return result;
}

} // namespace

Answer QtPrompts::message(const MessageRequest& request)
{
    return returningFocus(m_window, showMessageBox(m_window, request));
}

std::optional<QString> QtPrompts::openFile(const FileDialogRequest& request)
{
    return returningFocus(m_window, runFileDialog(m_window, request, QFileDialog::AcceptOpen));
}

std::optional<QString> QtPrompts::saveFile(const FileDialogRequest& request)
{
    return returningFocus(m_window, runFileDialog(m_window, request, QFileDialog::AcceptSave));
}

std::optional<int> QtPrompts::pickSavedItem(const QString& saveName, const QList<SavedItemEntry>& items)
{
    return returningFocus(m_window, SavedItemDialog::pick(m_window, saveName, items));
}

void QtPrompts::notice(const QString& file, const QString& text)
{
    // Calling an empty std::function throws std::bad_function_call, so the handler is tested
    // first, here and in the three forwarding calls below.
    if (onNotice)
        onNotice(file, text);
}

void QtPrompts::showSavedGame(const QString& path, bool toPut)
{
    if (onShowSavedGame)
        onShowSavedGame(path, toPut);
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

QString QtPrompts::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtPrompts::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace vandrel::ui
