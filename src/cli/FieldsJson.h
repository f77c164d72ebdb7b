#pragma once

#include "form/Editor.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace vandrel::cli {

// Every text, list and check field under its control name.
QJsonObject fieldsToJson(const Fields& f);

// The whole visible outcome of reading one file, with the box the game
// would show for the item.
QJsonObject fileToJson(const QString& file, const Editor& ed, const QList<MessageRequest>& messages);

// A file that could not be read: which, why, and the messages the editor
// showed; no fields and no state, since none of them would be the file's.
QJsonObject failureToJson(const QString& file, const QString& reason, const QList<MessageRequest>& messages);

} // namespace vandrel::cli
