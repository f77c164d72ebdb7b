/*
 * Tests four list choices against the highest codes Diablo accepts and collects the failures in a
 * bit mask, which two text functions turn into wording. Bit n stands for row n of the table
 * throughout, so reordering the rows changes what a mask means. The check before a save computes
 * the mask, asks the user and leaves a refusal in the editor's state for the caller to act on.
 */
#include "itemfile/SaveRange.h"

#include "itemfile/RecordCodec.h"
#include "text/Numbers.h"

#include <array>

namespace vandrel::itemfile {

namespace {

// Only the upper limit varies by row; the lower limit is 0 for all of them.
struct RangeTest {
    ListField Fields::*list;
    const char* name;
    double highest; // inclusive
};

// The code ranges the Diablo game accepts, in the order of the mask's bits.
constexpr std::array<RangeTest, 4> Ranges{{
    {&Fields::Graphic, "Item Graphic", 167},
    {&Fields::SpellName, "Spell Name", 36},
    {&Fields::ShowStUnList, "Unique List", 89},
    {&Fields::ItemClassList, "Item Class", 160},
}};

} // namespace

// Mask 3 gives "Item Graphic, Spell Name Are out of Range"; a single bit takes the singular
// wording.
QString saveRangeText(int mask)
{
    QStringList names;
    for (size_t bit = 0; bit < Ranges.size(); ++bit)
        if (mask & (1 << bit))
            names << QString::fromLatin1(Ranges[bit].name);
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return names.first() + QStringLiteral(" is Out of Range");
    return names.join(QStringLiteral(", ")) + QStringLiteral(" Are out of Range");
}

int saveRangeMask(const Editor& ed)
{
    int mask = 0;
    for (size_t bit = 0; bit < Ranges.size(); ++bit) {
        // The code comes from the list's text, not from its position. Graphic 200 exceeds 167 and
        // sets bit 0, spell 40 exceeds 36 and sets bit 1, which makes mask 3.
        const double v = text::valueOf((ed.f.*Ranges[bit].list).text());
        bool out = v < 0 || v > Ranges[bit].highest;
        // A class Hellfire added has no Diablo counterpart: the game would
        // read another item there.
        if (Ranges[bit].list == &Fields::ItemClassList && isHellfireOnlyClass(v))
            out = true;
        if (out)
            mask |= 1 << bit;
    }
    return mask;
}

QString saveRangeValues(const Editor& ed, int mask)
{
    QStringList values;
    for (size_t bit = 0; bit < Ranges.size(); ++bit)
        if (mask & (1 << bit))
            values << QStringLiteral("%1 %2").arg(QLatin1String(Ranges[bit].name),
                                                  text::decimalText(text::valueOf((ed.f.*Ranges[bit].list).text())));
    if (values.isEmpty())
        return {};
    // Taken off before the join, so that commas separate only the earlier values and "and"
    // precedes the last.
    const QString last = values.takeLast();
    return values.isEmpty() ? last : values.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void Check_SaveRange(Editor& ed)
{
    const int mask = saveRangeMask(ed);
    if (mask == 0)
        return;

    const QString message = QStringLiteral("Warning: ") + saveRangeText(mask) + QStringLiteral("\r\n")
        + QStringLiteral("Using This Item in Diablo will Cause\r\n") + QStringLiteral("Diablo to Crash and Your Charictor to be lost.\r\n")
        + QStringLiteral("\r\n") + QStringLiteral("Do You Want to Continue With Save");
    // Any answer other than Yes counts as a refusal.
    if (ed.message(message, QStringLiteral("Warning"), MessageButtons::YesNo, MessageIcon::Exclamation, Answer::Yes) != Answer::Yes)
        ed.s.CancelSave = true;
}

} // namespace vandrel::itemfile
