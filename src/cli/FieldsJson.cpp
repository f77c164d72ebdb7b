/*
 * Gathers what the editor holds after reading one file into JSON objects. A file that was read
 * gives its caption, messages, a few state values, the controls and the description; one that
 * failed gives a short object that can be told apart by its "error" key.
 */
#include "cli/FieldsJson.h"

#include "cli/DescriptionOutput.h"

#include <QJsonArray>

namespace vandrel::cli {

QJsonObject fieldsToJson(const Fields& f)
{
    // QJsonObject keeps its keys sorted, so the order of the controls is lost here, and two
    // controls of one name would leave only the later one.
    QJsonObject out;
    for (const Control* c : f.controls()) {
        // The kind decides the cast, so each case must name the class that reports that kind.
        switch (c->kind()) {
        case Control::Kind::Text: {
            const auto* t = static_cast<const TextField*>(c);
            out.insert(c->name(), QJsonObject{{"text", t->text()}, {"locked", t->locked()}, {"colour", t->colour()}});
            break;
        }
        case Control::Kind::List: {
            const auto* l = static_cast<const ListField*>(c);
            out.insert(c->name(), QJsonObject{{"index", l->index()}, {"text", l->text()}, {"count", l->count()}});
            break;
        }
        case Control::Kind::Check:
            out.insert(c->name(), QJsonObject{{"value", static_cast<const CheckField*>(c)->value()}});
            break;
        default:
            break;
        }
    }
    return out;
}

namespace {

QJsonArray messagesToJson(const QList<MessageRequest>& messages)
{
    QJsonArray out;
    for (const MessageRequest& m : messages)
        out.append(QJsonObject{{"title", m.title}, {"text", m.text}});
    return out;
}

} // namespace

QJsonObject fileToJson(const QString& file, const Editor& ed, const QList<MessageRequest>& messages)
{
    const State& s = ed.s;
    // The description is asked for without a game, so it is that of the item's own game.
    return QJsonObject{
        {"file", file},
        {"caption", ed.f.Caption.caption()},
        {"messages", messagesToJson(messages)},
        {"state", QJsonObject{{"CurrentFileName", s.CurrentFileName},
                              {"CurrentFileType", s.CurrentFileType},
                              {"LoadingFields", s.LoadingFields},
                              {"Reload", ed.f.Reload.enabled()}}},
        {"fields", fieldsToJson(ed.f)},
        {"description", descriptionToJson(describeEditor(ed))},
    };
}

QJsonObject failureToJson(const QString& file, const QString& reason, const QList<MessageRequest>& messages)
{
    return QJsonObject{{"file", file}, {"error", reason}, {"messages", messagesToJson(messages)}};
}

} // namespace vandrel::cli
