#pragma once

#include "form/Editor.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vandrel::cli {

// One thing a user does to the window, as `vandrel-item edit` spells it.
struct Action {
    enum class Kind { Set, Pick, Check, Click, DropDown };
    Kind kind;
    QString field;
    QString value; // the typed text, the index, or 0/1
};

// Reads "--set F=text", "--pick L=n", "--check B=0|1", "--click F" and
// "--dropdown L" from args[i]; advances i past what it took.  Nothing when
// args[i] is not an action; `problem` says what is wrong when it is one but
// malformed.
std::optional<Action> parseAction(const QStringList& args, qsizetype& i, QString& problem);

// Does what the user would do, through the same field operations the window
// uses.  An unknown field, a field of another kind or an index outside the
// list is refused before anything changes; the reason is returned.
QString apply(Editor& ed, const Action& action);

} // namespace vandrel::cli
