#include "cli/Actions.h"

namespace vandrel::cli {

namespace {

struct Spelling {
    const char* option;
    Action::Kind kind;
    bool takesValue;
};

constexpr Spelling Spellings[] = {
    {"--set", Action::Kind::Set, true},       {"--pick", Action::Kind::Pick, true},        {"--check", Action::Kind::Check, true},
    {"--click", Action::Kind::Click, false},  {"--dropdown", Action::Kind::DropDown, false},
};

template <typename T>
T* fieldOf(Editor& ed, const QString& name, Control::Kind kind)
{
    Control* c = ed.f.find(name);
    return c && c->kind() == kind ? static_cast<T*>(c) : nullptr;
}

QString kindProblem(Editor& ed, const Action& a, const char* wanted)
{
    if (!ed.f.find(a.field))
        return QStringLiteral("there is no field named %1").arg(a.field);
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
        const QString arg = args[++i];
        ++i;
        if (!s.takesValue)
            return Action{s.kind, arg, {}};
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            problem = QStringLiteral("%1 takes Field=value, not \"%2\"").arg(QLatin1String(s.option), arg);
            return std::nullopt;
        }
        return Action{s.kind, arg.left(eq), arg.mid(eq + 1)};
    }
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
        if (box->value() != a.value.toInt())
            box->toggle();
        return {};
    }
    }
    return QStringLiteral("unknown action");
}

} // namespace vandrel::cli
