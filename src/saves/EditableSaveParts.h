#pragma once

// What the parts of EditableSave share: how a change ends, the words its
// refusals use, a save read whole and the games' way of emptying a slot.

#include "saves/ItemLayout.h"
#include "saves/SaveEditor.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace vandrel::saves::parts {

inline ChangeResult failed(const QString& why) { return {ChangeResult::Status::Failed, why, {}, {}, false}; }
inline ChangeResult refused(const QString& why) { return {ChangeResult::Status::Refused, why, {}, {}, false}; }

inline QString gameName(bool hellfire) { return hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"); }
inline QString sizeText(Footprint f) { return QStringLiteral("%1 x %2 cells").arg(f.width).arg(f.height); }

// The games clear a slot by setting its item type to -1 and leave the rest.
QByteArray cleared(QByteArray record);

// A save file whole, no larger than any saved game.
std::variant<QByteArray, QString> readWhole(const QString& path);

} // namespace vandrel::saves::parts
