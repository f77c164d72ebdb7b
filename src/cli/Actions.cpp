/*
 * Turns the action options of the command line into Action values and carries them out on the
 * editor's fields. Parsing looks only at the spelling and never at the editor, so an unknown field
 * or an entry out of range comes to light in apply. There the field is looked up by name and kind,
 * the value is checked, and only then is the field operated. Both steps report trouble as text,
 * and an empty text from apply means the action was done.
 */
#include "cli/Actions.h"

namespace vandrel::cli {

namespace {

struct Spelling {
    const char* option;
    Action::Kind kind;
    // True when the argument must read Field=value. When false the whole argument is the field's
    // name, even if it contains an equals sign.
    bool takesValue;
};

// A new action needs a row here, a case in apply and a line in the usage texts.
constexpr Spelling Spellings[] = {
    {"--set", Action::Kind::Set, true},       {"--pick", Action::Kind::Pick, true},        {"--check", Action::Kind::Check, true},
    {"--click", Action::Kind::Click, false},  {"--dropdown", Action::Kind::DropDown, false},
};

template <typename T>
T* fieldOf(Editor& ed, const QString& name, Control::Kind kind)
{
    // The cast is right only if the caller passes the kind that belongs to T. An unknown name and
    // a field of another kind both give null; kindProblem tells them apart afterwards.
    Control* c = ed.f.find(name);
    return c && c->kind() == kind ? static_cast<T*>(c) : nullptr;
}

// Whether two names differ by no more than one letter changed, added or
// dropped, or two neighbours swapped (Strength for Strenght).
bool oneLetterOff(const QString& a, const QString& b)
{
    const QString& longer = a.size() >= b.size() ? a : b;
    const QString& shorter = a.size() >= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1)
        return false;
    // i becomes the length of the common start, and what follows it decides. For Strenght and
    // Strength it stops at 6, where "ht" faces "th", which only the swap test at the end accepts.
    qsizetype i = 0;
    while (i < shorter.size() && longer[i] == shorter[i])
        ++i;
    // The shorter name is used up, so the two are equal or the longer has one more letter at its
    // end.
    if (i == shorter.size())
        return true;
    // One letter too many: skip it in the longer name and the rest must agree. For "leevel" and
    // "level" i is 2, and "vel" equals "vel".
    if (longer.size() != shorter.size())
        return QStringView(longer).sliced(i + 1) == QStringView(shorter).sliced(i);
    if (QStringView(longer).sliced(i + 1) == QStringView(shorter).sliced(i + 1))
        return true;
    // Both names have the same length here, so the one bound check covers the i + 1 index in each.
    return i + 1 < longer.size() && longer[i] == shorter[i + 1] && longer[i + 1] == shorter[i]
        && QStringView(longer).sliced(i + 2) == QStringView(shorter).sliced(i + 2);
}

// The field a mistyped name most likely means: the same name in another
// letter case, else one a letter off; "" when there is none.
QString meantField(const Fields& f, const QString& name)
{
    const QString wanted = name.toLower();
    QString near;
    for (const Control* c : f.controls()) {
        if (c->kind() != Control::Kind::Text && c->kind() != Control::Kind::List && c->kind() != Control::Kind::Check)
            continue;
        const QString candidate = c->name().toLower();
        // A match in all but letter case ends the search at once, even after a near name was seen.
        // Among near names the first in the order of the controls is kept.
        if (candidate == wanted)
            return c->name();
        if (near.isEmpty() && oneLetterOff(candidate, wanted))
            near = c->name();
    }
    return near;
}

QString kindProblem(Editor& ed, const Action& a, const char* wanted)
{
    if (!ed.f.find(a.field)) {
        const QString meant = meantField(ed.f, a.field);
        return meant.isEmpty() ? QStringLiteral("there is no field named %1").arg(a.field)
                               : QStringLiteral("there is no field named %1; did you mean %2?").arg(a.field, meant);
    }
    return QStringLiteral("%1 is not %2").arg(a.field, QLatin1String(wanted));
}

} // namespace

std::optional<Action> parseAction(const QStringList& args, qsizetype& i, QString& problem)
{
    for (const Spelling& s : Spellings) {
        if (args[i] != QLatin1String(s.option))
            continue;
        if (i + 1 >= args.size()) {
            problem = QStringLiteral("%1 needs a field").arg(args[i]);
            return std::nullopt;
        }
        // From here on i stands past both arguments, even if the value then proves malformed.
        const QString arg = args[++i];
        ++i;
        if (!s.takesValue)
            return Action{s.kind, arg, {}};
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // The split is at the first equals sign, so Name=a=b gives the value "a=b". A missing sign
        // (-1) and an empty name (0) are refused, but an empty value is allowed.
        if (eq <= 0) {
            problem = QStringLiteral("%1 takes Field=value, not \"%2\"").arg(QLatin1String(s.option), arg);
            return std::nullopt;
        }
        return Action{s.kind, arg.left(eq), arg.mid(eq + 1)};
    }
    // problem is left untouched, which is how the caller tells "not an action" from a malformed
    // one.
    return std::nullopt;
}

QString apply(Editor& ed, const Action& a)
{
    switch (a.kind) {
    case Action::Kind::Set:
    case Action::Kind::Click: {
        auto* field = fieldOf<TextField>(ed, a.field, Control::Kind::Text);
        if (!field)
            return kindProblem(ed, a, "a text field");
        if (a.kind == Action::Kind::Set)
            field->setText(a.value);
        else
            field->click();
        return {};
    }
    case Action::Kind::Pick: {
        auto* list = fieldOf<ListField>(ed, a.field, Control::Kind::List);
        if (!list)
            return kindProblem(ed, a, "a list");
        bool ok = false;
        const int index = a.value.toInt(&ok);
        if (!ok || index < 0 || index >= list->count())
            return QStringLiteral("%1 has no entry %2 (it has %3 entries, from 0)").arg(a.field, a.value).arg(list->count());
        list->setIndex(index);
        return {};
    }
    case Action::Kind::DropDown: {
        auto* list = fieldOf<ListField>(ed, a.field, Control::Kind::List);
        if (!list)
            return kindProblem(ed, a, "a list");
        list->dropDown();
        return {};
    }
    case Action::Kind::Check: {
        auto* box = fieldOf<CheckField>(ed, a.field, Control::Kind::Check);
        if (!box)
            return kindProblem(ed, a, "a check box");
        if (a.value != QLatin1String("0") && a.value != QLatin1String("1"))
            return QStringLiteral("--check takes 0 or 1, not \"%1\"").arg(a.value);
        // A box that already holds the value is not clicked at all; otherwise one toggle stands
        // for the user's click.
        if (box->value() != a.value.toInt())
            box->toggle();
        return {};
    }
    }
    return QStringLiteral("unknown action");
}

} // namespace vandrel::cli
