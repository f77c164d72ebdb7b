#pragma once

#include "heroconvert/ConversionPlan.h"

#include <QString>
#include <QStringList>

#include <array>

namespace vandrel::heroconvert {

// The preview of a plan, as both faces show it: one row per item (its
// place, its name, its fate), the hero's own changes, the counts.
struct PreviewRow {
    QString slot;
    QString name;
    QString fate;   // "stays", "becomes Short Sword of Fire", "is cleared", ...
    QString why;    // what differs or clears it; may be empty
    bool toVault = false; // with the vault asked: the item goes there instead
};

struct Preview {
    QString title; // "Aldric: Diablo single player to Diablo multiplayer"
    std::vector<PreviewRow> rows;
    QStringList heroChanges;
    std::array<int, 5> counts{}; // by Fate
    QString countsLine; // "5 stay, 1 becomes another item, ..."
};

Preview previewOf(const ConversionPlan& plan, bool keepInVault);

// The preview as lines of text: a title, the rows lined up, the hero's
// changes, the counts.
QString previewText(const Preview& preview);

} // namespace vandrel::heroconvert
