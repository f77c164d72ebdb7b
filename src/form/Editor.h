#pragma once

#include "form/Fields.h"
#include "form/Platform.h"
#include "form/State.h"

#include <functional>
#include <vector>

namespace vandrel {

// One editing session: the main window's fields, the program-wide state, the
// desktop seams and the operations through which the parts of the editor
// reach one another.  Lower layers (the reader, the writer) call upward only
// through these hooks; the start-up wires them.
struct Editor {
    Fields f;
    State s;

    Prompts* prompts = nullptr;
    SettingsStore* settings = nullptr;
    RandomSource* random = nullptr;
    QString programDir; // where "Vandrel.Txt" and "Vandrel.dll" lie, no trailing separator

    struct Hooks {
        std::function<void()> Reset_Fields;
        std::function<void(const QString& skipField)> Check_Fields;
        std::function<void()> Check_SaveRange;
        std::function<void(const QString& path)> Set_LoadDir;
        std::function<void(const QString& path)> Add_RecentFile;
        std::function<void()> Show_RecentFiles;
        // Whose a recent file is, when it is a saved game: the hero's name.
        std::function<QString(const QString& path)> Owner_RecentFile;
        std::function<void()> Load_Settings;
        std::function<void()> Save_Settings;
        // The picture previews of the Graphic and SpellName lists (without
        // their closing field check, which the list handlers make).
        std::function<void()> Show_GraphicPicture;
        std::function<void()> Show_SpellPicture;
        // The picture of an item graphic from wherever the boxes take theirs.
        std::function<Picture(int code, Game game)> Graphic_Picture;
    } hooks;

    // Whoever shows the item as a game shows it (its pictures, its
    // description) listens here; called after the game really changed.
    std::vector<std::function<void()>> itemGameListeners;
    void setItemGame(Game g)
    {
        if (g == s.ItemGame)
            return;
        s.ItemGame = g;
        for (const auto& listener : itemGameListeners)
            call(listener);
    }

    // Whether the item was edited since it was read, saved or made new.
    bool itemChanged() const { return f.Caption.changed(); }
    void setItemUnchanged() { f.Caption.setChanged(false); }

    // Calls a hook when one is wired; a missing one does nothing.
    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }

    void Reset_Fields() { call(hooks.Reset_Fields); }
    void Check_Fields(const QString& skipField)
    {
        if (hooks.Check_Fields)
            hooks.Check_Fields(skipField);
    }
    // Handlers check the other fields only while the program is not filling
    // them itself.
    void checkUnlessLoading(const QString& skipField)
    {
        if (s.LoadingFields == 0)
            Check_Fields(skipField);
    }

    Answer message(const QString& text, const QString& title, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Exclamation, Answer defaultAnswer = Answer::Ok)
    {
        if (!prompts)
            return defaultAnswer;
        return prompts->message({text, title, buttons, icon, defaultAnswer});
    }
    Answer message(const MessageRequest& request) { return prompts ? prompts->message(request) : request.defaultAnswer; }
    void error(const QString& text) { message(text, QStringLiteral("Error")); }
    void notice(const QString& file, const QString& text)
    {
        if (prompts)
            prompts->notice(file, text);
    }
    // An error about one file, which the message names.
    void error(const QString& file, const QString& text)
    {
        message({text, QStringLiteral("Error"), MessageButtons::Ok, MessageIcon::Exclamation, Answer::Ok, file});
    }

    // A fresh seed value: a whole number from 1 to 255 as decimal text, drawn
    // from the program's one random sequence.
    QString drawSeed()
    {
        const double r = random ? random->next() : 0.0;
        return QString::number(static_cast<int>(r * 255 + 1));
    }
    // Key1 to Key4, in this order, each get a fresh seed.
    void freshSeeds()
    {
        for (int k = 0; k < 4; ++k)
            f.keys()[static_cast<size_t>(k)]->setText(drawSeed());
    }
};

} // namespace vandrel
