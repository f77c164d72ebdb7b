#pragma once

#include "describe/Description.h"
#include "form/Editor.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vandrel::cli {

// The game's box for the item in the editor, shown as the game the item
// belongs to unless the command line names one.
describe::Description describeEditor(const Editor& ed, std::optional<Game> game = std::nullopt);

// {"game", "colour", "name", "lines", "dropped", "unique": null or {"title", "lines"}}
QJsonObject descriptionToJson(const describe::Description& d);

// The box as lines of text: the name, each line indented, the lines the game
// drops and the unique side box marked as such.
QString descriptionToText(const QString& file, const describe::Description& d);

} // namespace vandrel::cli
