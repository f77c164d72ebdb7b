#pragma once

#include "app/Startup.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace vandrel::cli {

// The reason an error message gives, once, on one line and in plain words:
// the window's boxes begin unexpected failures with "Error: ", which a line
// that starts with the program's name and the file makes redundant, and
// number the others.
QString failureReason(const QString& messageText);

// Message boxes of a run without a window: each is recorded and written to
// standard error as "vandrel-item: FILE: reason"; a question is answered as
// the command line says, and left to the command to report.
class HeadlessPrompts final : public Prompts {
public:
    QList<MessageRequest> messages;
    bool answerYes = false; // the save-time warning: No unless the user said --yes
    QString subject;        // the file in hand, which an error is about

    Answer message(const MessageRequest& request) override;
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    void notice(const QString& file, const QString& text) override;
    void showAbout() override {}
    void quit() override {}
};

// Settings that live for one run only: the command line never changes the
// user's recent files or folders.
class RunSettings final : public SettingsStore {
public:
    std::optional<QString> value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override { m_values.insert(key, value); }

private:
    QHash<QString, QString> m_values;
};

// The editor started exactly as the window starts it, without the window.
class HeadlessSession {
public:
    // Commands whose output does not depend on the picture boxes skip
    // reading and decoding their pictures, since nothing shows them.
    enum class Pictures { Decoded, Skipped };

    explicit HeadlessSession(const QString& programDir, Pictures pictures = Pictures::Decoded);

    // False when the start-up ended the program; standard error says why.
    bool start();

    Editor& editor() { return *m_editor; }
    HeadlessPrompts& prompts() { return m_prompts; }

private:
    HeadlessPrompts m_prompts;
    RunSettings m_settings;
    FixedRandom m_random;
    std::unique_ptr<Editor> m_editor;
};

} // namespace vandrel::cli
