#pragma once

#include "form/Platform.h"

#include <functional>

class QWidget;

namespace vandrel::ui {

// The desktop of the window: real message boxes and file dialogs over the
// main window; About and quitting are the window's own business.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* window) : m_window(window) {}

    std::function<void()> onShowAbout;
    std::function<void()> onQuit;
    std::function<void(const QString& file, const QString& text)> onNotice;
    std::function<void(const QString& path, bool toPut)> onShowSavedGame;

    Answer message(const MessageRequest& request) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<int> pickSavedItem(const QString& saveName, const QList<SavedItemEntry>& items) override;
    void notice(const QString& file, const QString& text) override;
    void showSavedGame(const QString& path, bool toPut) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    void showAbout() override;
    void quit() override;

private:
    QWidget* m_window;
};

} // namespace vandrel::ui
