#include "editing/Multipliers.h"

#include "editing/Wiring.h"
#include "text/Numbers.h"

#include <algorithm>

namespace vandrel::editing {

namespace {

using text::decimalText;
using text::isNumeric;
using text::roundHalfEven;
using text::valueOf;

struct Matches {
    int first = 0; // position of the last name equal to the first word
    int last = 0;  // position of the last name equal to the last two words
    bool firstFound = false;
};

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

bool sameLowered(const QString& a, const QString& b) { return a.toLower() == b.toLower(); }

// Equal once both are lower-cased.  Every load refills both sub-lists and
// compares the name against each entry, so the usual all-ASCII case is
// compared in place; as soon as either text holds another character, the
// lower-cased copies decide, since lower-casing may change a text's length.
bool sameIgnoringCase(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return sameLowered(a, b);
        if (asciiLower(x) != asciiLower(y))
            return false; // the lowered texts differ here, after an equal ASCII start
    }
    const QString& longer = a.size() > b.size() ? a : b;
    for (qsizetype i = common; i < longer.size(); ++i)
        if (longer[i].unicode() >= 0x80)
            return sameLowered(a, b);
    return a.size() == b.size();
}

// Fills the sub-list with the names listed for the code t, "None" when there
// are none, and reports where the name's words stand among them.  A name
// listed twice counts at its later position.
Matches refill(Editor& ed, ListField& sub, double t, const QString& first, const QString& last)
{
    sub.clear();
    const auto code = text::wholeInRange(t, 0, NameTypeSubTable::Size - 1);
    Matches m;
    for (int k = 0; code && k < NameTypeSubTable::Size; ++k) {
        const QString& s = ed.s.NameTypeSub.at(static_cast<int>(*code), k);
        if (s.isEmpty())
            break; // a code's names stand in consecutive cells
        sub.addItem(s);
        if (sameIgnoringCase(s, first)) {
            m.first = k;
            m.firstFound = true;
        }
        if (sameIgnoringCase(s, last))
            m.last = k;
    }
    if (sub.count() == 0)
        sub.addItem(QStringLiteral("None"));
    return m;
}

struct Multiplier {
    TextField Fields::*code; // its name is the check name of all four lists
    ListField Fields::*list;
    ListField Fields::*sub;
    void (*click)(Editor&);
};

constexpr Multiplier Multipliers[] = {
    {&Fields::NameType1, &Fields::NameType1List, &Fields::NameTypeSub1List, NameType1List_Click},
    {&Fields::NameType2, &Fields::NameType2List, &Fields::NameTypeSub2List, NameType2List_Click},
};

// A typed code selects its entry, whose click writes the code back as the
// entry's value; anything else stays as typed until the next checks.
void codeToList(Editor& ed, const Multiplier& m)
{
    TextField& code = ed.f.*m.code;
    const double v = valueOf(code.text());
    if (isNumeric(code.text()) && v >= 0 && v < 256)
        (ed.f.*m.list).setIndex(static_cast<int>(roundHalfEven(v)));
    ed.checkUnlessLoading(code.name());
}

} // namespace

QString Find_First(const QString& Word1)
{
    const qsizetype space = Word1.indexOf(u' ');
    return space < 0 ? Word1 : Word1.left(space);
}

QString Find_Last(const QString& Word2)
{
    int spaces = 0;
    qsizetype start = Word2.size();
    for (; start > 0; --start)
        if (Word2[start - 1] == u' ' && ++spaces == 2)
            break;
    return Word2.mid(start);
}

// Multiplier 1 prefers the name's first word and falls back to its last two.
void NameType1List_Click(Editor& ed)
{
    const double t = valueOf(ed.f.NameType1List.text());
    const QString name = ed.f.IDName.text();
    ed.s.FirstWordFound = false;
    const Matches m = refill(ed, ed.f.NameTypeSub1List, t, Find_First(name), Find_Last(name));
    ed.s.FirstWordFound = m.firstFound;
    ed.f.NameTypeSub1List.setIndex(m.firstFound ? m.first : m.last);
    ed.f.NameType1.setText(decimalText(t));
    ed.checkUnlessLoading(QStringLiteral("NameType1"));
}

// Multiplier 2 matches the last two words, but only when multiplier 1 found
// the first word: otherwise those words belong to multiplier 1.
void NameType2List_Click(Editor& ed)
{
    const double t = valueOf(ed.f.NameType2List.text());
    const Matches m = refill(ed, ed.f.NameTypeSub2List, t, QString(), Find_Last(ed.f.IDName.text()));
    ed.f.NameTypeSub2List.setIndex(ed.s.FirstWordFound ? m.last : 0);
    ed.f.NameType2.setText(decimalText(t));
    ed.checkUnlessLoading(QStringLiteral("NameType2"));
}

void installMultipliers(Editor& ed)
{
    for (const Multiplier& m : Multipliers) {
        TextField& code = ed.f.*m.code;
        const auto check = checkWith(ed, code.name());
        (ed.f.*m.list).on(Event::Click, [&ed, click = m.click] { click(ed); });
        (ed.f.*m.list).on(Event::DropDown, check);
        (ed.f.*m.sub).on(Event::Click, check);
        (ed.f.*m.sub).on(Event::DropDown, check);
        code.on(Event::Change, [&ed, &m] { codeToList(ed, m); });
        checkOnClick(ed, code);
    }
}

} // namespace vandrel::editing
