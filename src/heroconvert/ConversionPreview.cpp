/*
 * Turns a conversion plan into something a person can read. previewOf makes a row for each planned
 * item, in plan order, and counts the fates; previewText lays that result out as plain text. The
 * text is built from the Preview alone, so anything it should show must be put there first.
 */
#include "heroconvert/ConversionPreview.h"

#include <algorithm>

namespace vandrel::heroconvert {

Preview previewOf(const ConversionPlan& plan, bool keepInVault)
{
    Preview p;
    p.title = QStringLiteral("%1: %2 to %3").arg(plan.hero, modeName(plan.from), modeName(plan.to));
    for (const ItemFate& f : plan.items) {
        PreviewRow row{f.slot, f.name, fateWords(f.fate), f.why, false};
        if (f.fate == Fate::Becomes || (f.fate == Fate::LosesEdits && !f.becomes.isEmpty()))
            row.fate += (f.fate == Fate::Becomes ? QStringLiteral(" ") : QStringLiteral(" and becomes ")) + f.becomes;
        // Cleared items are marked for the vault too, in step with ConversionPlan::keeps, which
        // then lets through nothing but Stays.
        if (keepInVault && f.fate != Fate::Stays) {
            row.toVault = true;
            row.fate += QStringLiteral(": kept in the vault instead");
        }
        p.rows.push_back(std::move(row));
        // The enum's value is the index, so a new Fate needs another place in counts and a phrase
        // in countsLine.
        ++p.counts[std::size_t(f.fate)];
    }
    p.heroChanges = plan.heroChanges;
    // Zero takes the plural, as in "0 stay, 1 becomes another item".
    auto count = [&](Fate fate, const char* one, const char* many) {
        const int n = p.counts[std::size_t(fate)];
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    p.countsLine = QStringList{count(Fate::Stays, "stays", "stay"),
                               count(Fate::Becomes, "becomes another item", "become other items"),
                               count(Fate::LosesEdits, "loses its edits", "lose their edits"),
                               count(Fate::Cleared, "is cleared", "are cleared"),
                               count(Fate::Unusable, "is unusable in multiplayer", "are unusable in multiplayer")}
                       .join(QStringLiteral(", "));
    return p;
}

QString previewText(const Preview& preview)
{
    // Both widths must be known before the first row is written: with names of 3 and 11
    // characters, the shorter gets 8 spaces.
    int slotWidth = 0, nameWidth = 0;
    for (const PreviewRow& r : preview.rows) {
        slotWidth = std::max(slotWidth, int(r.slot.size()));
        nameWidth = std::max(nameWidth, int(r.name.size()));
    }
    QString text = preview.title + QLatin1Char('\n');
    for (const PreviewRow& r : preview.rows) {
        // A negative width makes arg() pad on the right, which aligns the column to the left.
        text += QStringLiteral("%1  %2  %3").arg(r.slot, -slotWidth).arg(r.name, -nameWidth).arg(r.fate);
        if (!r.why.isEmpty())
            text += QStringLiteral(" (%1)").arg(r.why);
        text += QLatin1Char('\n');
    }
    for (const QString& change : preview.heroChanges)
        text += QStringLiteral("hero: %1\n").arg(change);
    return text + preview.countsLine + QLatin1Char('\n');
}

} // namespace vandrel::heroconvert
