#pragma once

#include "form/State.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace vandrel::data {

// The fixed text the "[End]" section of "Vandrel.Txt" must spell out, over one
// line or several; a file without it is not ours and the program ends.
inline constexpr char IntegrityText[] = "VandrelItemData!";
static_assert(sizeof IntegrityText - 1 == 16);

// What one pass over "Vandrel.Txt" yields.  Entry k of each list is the name
// of code k; the lists are shown exactly as the lines stand.
struct ReferenceData {
    QStringList graphics;      // [ItemGraphicList]
    QStringList placements;    // [ItemPlacment]
    QStringList spells;        // [SpellList]
    QStringList affixes;       // [Prefix/SuffixList], used for both prefix and suffix
    QStringList uniques;       // [UniqueList]
    QStringList itemTypes;     // [ItemType]
    QStringList itemClasses;   // [ItemClass]
    QStringList magicTypes;    // [MagicType]
    QStringList itemCodes;     // [ItemCode]
    NameTypeSubTable nameTypeSub; // [NameTypeSub]
    QString checkText;         // the lines of [End], joined

    bool integrityOk() const { return checkText == QLatin1String(IntegrityText); }
};

// Reads the whole file text (Windows-1252 bytes).  Never fails: any line is
// accepted as an entry; lines the sub-list table has no room for are skipped.
ReferenceData parseReferenceData(QByteArrayView bytes);

} // namespace vandrel::data
