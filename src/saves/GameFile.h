#pragma once

#include "saves/SaveContents.h"

#include <QByteArrayView>
#include <QString>

#include <variant>

namespace vandrel::saves {

// Lists the hero and the items of a decoded `game` file (its magic says which
// game wrote it), or says in one line why it cannot.
std::variant<SaveContents, QString> parseGameFile(QByteArrayView plain);

// The modern port's stash: its records are Hellfire records when the stash
// was written in Hellfire mode, which only the file's name tells.
std::variant<SaveContents, QString> parseStashFile(QByteArrayView plain, bool hellfire);

} // namespace vandrel::saves
