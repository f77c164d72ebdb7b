/*
 * Turns an item's description into the two forms the command line prints, a JSON object and
 * indented text. The editor's fields are first turned into the members that the description is
 * worked out from; either writer then takes the finished Description and only reads it.
 */
#include "cli/DescriptionOutput.h"

#include "describe/Describe.h"
#include "describe/FieldMembers.h"

#include <QJsonArray>

namespace vandrel::cli {

namespace {

QJsonArray texts(const std::vector<describe::Line>& lines)
{
    QJsonArray out;
    for (const describe::Line& l : lines)
        out.append(l.text);
    return out;
}

QString textLine(const describe::Line& l, const QString& mark = {})
{
    QString out = QStringLiteral("  ") + mark + l.text;
    // The reason follows the line in the text form only; texts() passes on the bare line.
    if (l.uncertain)
        out += QStringLiteral("   [uncertain: ") + l.why + u']';
    return out + u'\n';
}

} // namespace

describe::Description describeEditor(const Editor& ed, std::optional<Game> game)
{
    return describe::describeItem(describe::membersFromFields(ed.f), game.value_or(ed.s.ItemGame));
}

QJsonObject descriptionToJson(const describe::Description& d)
{
    // Without a unique box the value stays null, so the "unique" key is there either way.
    QJsonValue unique = QJsonValue::Null;
    if (d.unique)
        unique = QJsonObject{{"title", d.unique->title}, {"lines", texts(d.unique->lines)}};
    return QJsonObject{
        {"game", describe::gameWord(d.game)},
        {"colour", describe::colourWord(d.colour)},
        {"name", d.name},
        {"lines", texts(d.lines)},
        {"dropped", texts(d.dropped)},
        {"unique", unique},
    };
}

QString descriptionToText(const QString& file, const describe::Description& d)
{
    // One arg() call with all four strings fills the places in a single pass, so a "%1" inside a
    // file or item name is not taken for a place to fill.
    QString out = QStringLiteral("== %1 (%2, %3)\n%4\n")
                      .arg(file, d.game == Game::Hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"),
                           describe::colourWord(d.colour), d.name);
    for (const describe::Line& l : d.lines)
        out += textLine(l);
    for (const describe::Line& l : d.dropped)
        out += textLine(l, QStringLiteral("[not shown by the game] "));
    if (d.unique) {
        out += QStringLiteral("unique side box: %1\n").arg(d.unique->title);
        for (const describe::Line& l : d.unique->lines)
            out += textLine(l);
    }
    return out;
}

} // namespace vandrel::cli
