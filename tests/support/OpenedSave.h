#pragma once

// A save a test made itself, opened for changes; a save that does not open
// ends the test with the reason, since nothing after it could pass.

#include "saves/SaveEditor.h"

#include <QString>

#include <variant>

namespace vandrel::test {

inline saves::EditableSave openedSave(const QString& path)
{
    auto opened = saves::EditableSave::open(path);
    if (const auto* failure = std::get_if<saves::ChangeResult>(&opened))
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(failure->message));
    return std::get<saves::EditableSave>(std::move(opened));
}

inline saves::SaveContents contentsOf(const QString& path) { return openedSave(path).contents(); }

} // namespace vandrel::test
