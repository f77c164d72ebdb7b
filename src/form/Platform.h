#pragma once

#include "form/Picture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vandrel {

// What the editor needs from the desktop, behind small interfaces: the Qt
// window supplies real dialogs and QSettings, the tests and the command line
// supply their own.

enum class MessageIcon { None, Exclamation, Information, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Yes, No, Save, Discard };

struct MessageRequest {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Exclamation;
    Answer defaultAnswer = Answer::Ok;
    // The file the message is about, "" for none: the window shows it under
    // the text, the command line in front of the reason.
    QString file = {};
};

struct FileDialogRequest {
    QString fileName;    // shown in the name box when the dialog opens
    QString filter;      // "Description|pattern|Description|pattern..."
    int filterIndex = 1; // 1-based, as the filter table counts
    QString initialDir;  // "" = the dialog's own default folder
    // A save dialog adds the chosen filter's extension to a name typed
    // without one, and this one when the filter names none ("All Files").
    QString defaultSuffix = {};
};

// One line of the list of a saved game's items.
struct SavedItemEntry {
    QString slot;     // "body/head", "inventory/3", ...
    QString name;     // the name the game would show
    Picture picture;  // null when there is none to show
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // The user's pick among a saved game's items (an index into `items`), or
    // nothing when cancelled; without a list to show, nothing is picked.
    virtual std::optional<int> pickSavedItem(const QString& saveName, const QList<SavedItemEntry>& items)
    {
        (void)saveName;
        (void)items;
        return std::nullopt;
    }
    // A remark about the item in hand that needs no answer, such as a file
    // whose header contradicts its name; an empty text takes it back.
    virtual void notice(const QString& file, const QString& text)
    {
        (void)file;
        (void)text;
    }
    // Shows a saved game in its own window (raised when it is open already);
    // `toPut`: ready to put the editor's item.  Without windows, nothing.
    virtual void showSavedGame(const QString& path, bool toPut)
    {
        (void)path;
        (void)toPut;
    }
    // The desktop's clipboard, as plain text.  Without one, nothing is kept
    // and nothing is there to paste.
    virtual QString clipboardText() { return {}; }
    virtual void setClipboardText(const QString& text) { (void)text; }
    virtual void showAbout() = 0;
    // Close the main window (its unload handler runs) and end the program.
    virtual void quit() = 0;
};

// The per-user settings: application "Vandrel", section "Settings".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Nothing when the key is absent or its value is not text.
    virtual std::optional<QString> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
};

// Fractions in [0, 1) from a fixed start state: every run proposes the same
// seeds.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

} // namespace vandrel
