#include "editing/CodeLists.h"

#include "editing/Multipliers.h"
#include "editing/Wiring.h"
#include "text/Numbers.h"

#include <cstdint>

namespace vandrel::editing {

namespace {

using text::decimalText;
using text::isNumeric;
using text::roundHalfEven;
using text::valueOf;

// Which codes of a list mean "none" and are written as 255.
enum class NoneCode {
    AtLast,   // only the last entry's code, when it equals the last index
    FromLast, // every code from the last index up
};

// Which typed codes select an entry.
enum class Typed {
    BelowLast,         // 0 to below the last index
    ByteClampedToLast, // 0 to below 256; codes beyond the list select its last entry
};

struct BoundPair {
    TextField Fields::*code; // its name is the check name of the pair
    ListField Fields::*list;
    std::int16_t State::*last;
    NoneCode none;
    Typed typed;
};

constexpr BoundPair Pairs[] = {
    {&Fields::ItemClass, &Fields::ItemClassList, &State::LastItemClass, NoneCode::AtLast, Typed::BelowLast},
    {&Fields::MagicType, &Fields::MagicTypeList, &State::LastMagicType, NoneCode::AtLast, Typed::ByteClampedToLast},
    {&Fields::ShowStatsUnique, &Fields::ShowStUnList, &State::LastUnique, NoneCode::AtLast, Typed::ByteClampedToLast},
    {&Fields::Prefix, &Fields::PrefixList, &State::LastPrefix, NoneCode::FromLast, Typed::ByteClampedToLast},
    {&Fields::Suffix, &Fields::SuffixList, &State::LastSuffix, NoneCode::FromLast, Typed::ByteClampedToLast},
};

// Lists without a code field, with the check name their handlers pass.
struct PlainList {
    ListField Fields::*list;
    const char* checkName;
    void (*click)(Editor&); // none: the click only checks
};

constexpr PlainList PlainLists[] = {
    {&Fields::Graphic, "Graphic", Graphic_Click},
    {&Fields::ItemTypeList, "ItemTypeList", nullptr},
    {&Fields::ItemPlacement, "ItemPlacement", nullptr},
    {&Fields::TextColor, "TextColor", nullptr},
    {&Fields::ItemCodeList, "ItemCode", nullptr},
    {&Fields::SpellName, "SpellName", SpellName_Click},
};

// Text fields whose click only checks the others under the field's name.
constexpr TextField Fields::*ClickChecked[] = {
    &Fields::IDName,         &Fields::UIDName,    &Fields::IDGold,     &Fields::UnIDGold,
    &Fields::CurrentCharges, &Fields::MaxCharges, &Fields::SpellBonus,
};

// The code of the chosen entry goes into the code field, which raises the
// field's change handler when the text differs; the reader and the reset
// rely on this to fill the code fields.
void listToCode(Editor& ed, const BoundPair& p)
{
    TextField& code = ed.f.*p.code;
    const double last = ed.s.*p.last;
    double v = valueOf((ed.f.*p.list).text());
    if (p.none == NoneCode::AtLast ? v == last : v >= last)
        v = 255;
    code.setText(decimalText(v));
    ed.checkUnlessLoading(code.name());
}

// A typed code selects its entry, whose click writes the entry's own code
// back; a code that selects nothing stays as typed until the next checks.
void codeToList(Editor& ed, const BoundPair& p)
{
    TextField& code = ed.f.*p.code;
    const double last = ed.s.*p.last;
    const double limit = p.typed == Typed::BelowLast ? last : 256;
    double v = valueOf(code.text());
    if (isNumeric(code.text()) && v >= 0 && v < limit) {
        if (p.typed == Typed::ByteClampedToLast && v > last)
            v = last;
        (ed.f.*p.list).setIndex(static_cast<int>(roundHalfEven(v))); // within -1 to 32767 here
    }
    ed.checkUnlessLoading(code.name());
}

} // namespace

void Graphic_Click(Editor& ed)
{
    Editor::call(ed.hooks.Show_GraphicPicture);
    ed.checkUnlessLoading(QStringLiteral("Graphic"));
}

void SpellName_Click(Editor& ed)
{
    Editor::call(ed.hooks.Show_SpellPicture);
    ed.checkUnlessLoading(QStringLiteral("SpellName"));
}

void IDName_Change(Editor& ed)
{
    NameType1List_Click(ed);
    NameType2List_Click(ed);
}

void installCodeLists(Editor& ed)
{
    for (const BoundPair& p : Pairs) {
        TextField& code = ed.f.*p.code;
        ListField& list = ed.f.*p.list;
        list.on(Event::Click, [&ed, &p] { listToCode(ed, p); });
        code.on(Event::Change, [&ed, &p] { codeToList(ed, p); });
        list.on(Event::DropDown, checkWith(ed, code.name()));
        checkOnClick(ed, code);
    }
    for (const PlainList& p : PlainLists) {
        ListField& list = ed.f.*p.list;
        const QString name = QString::fromLatin1(p.checkName);
        list.on(Event::Click, p.click ? std::function<void()>([&ed, click = p.click] { click(ed); }) : checkWith(ed, name));
        list.on(Event::DropDown, checkWith(ed, name));
    }
    for (TextField Fields::*field : ClickChecked)
        checkOnClick(ed, ed.f.*field);
    ed.f.IDName.on(Event::Change, [&ed] { IDName_Change(ed); });
}

} // namespace vandrel::editing
