#include "editing/Reset.h"

#include <QStringView>

#include <cstdint>
#include <iterator>

namespace vandrel::editing {

namespace {

enum class Op {
    Text,       // each field gets the text
    Index,      // each list gets index 0, or the index held in `last`
    Value,      // each check box is cleared
    AllFlags,   // the 32 flag boxes are cleared, in bit order
    AppendNone, // "None" is appended to the list, then its index becomes 0
};

struct Step {
    Op op;
    const char* fields; // control names, separated by blanks, in the order they are set
    const char* text;
    std::int16_t State::*last;
};

constexpr Step text(const char* fields, const char* t) { return {Op::Text, fields, t, nullptr}; }
constexpr Step index(const char* fields) { return {Op::Index, fields, nullptr, nullptr}; }
constexpr Step lastIndex(const char* list, std::int16_t State::*last) { return {Op::Index, list, nullptr, last}; }
constexpr Step cleared(const char* boxes) { return {Op::Value, boxes, nullptr, nullptr}; }
constexpr Step allFlags() { return {Op::AllFlags, "", nullptr, nullptr}; }
constexpr Step appendNone(const char* list) { return {Op::AppendNone, list, nullptr, nullptr}; }

// The order matters: later steps read what the handlers of earlier ones left
// (a list's click writes its code field, a multiplier list's click refills
// its sub-list before a step appends "None" to it).
constexpr Step Steps[] = {
    text("Key1 Key2 Key3 Key4 Key5 Key6", "0"),
    index("ItemTypeList"),
    text("Key7 Key8 Key9 Key10 Key11 Key12 Key13 Key14 Key15 Key16 Key17 Key18 Key19 Key20", "0"),
    cleared("Identified"),
    index("TextColor"),
    text("UIDName IDName", " "), // one blank, not an empty name
    lastIndex("ItemPlacement", &State::LastItemPlacement),
    index("ItemCodeList Graphic"),
    text("UnIDGold IDGold MinDamage MaxDamage ArmorClass", "0"),
    allFlags(),
    text("MagicType", "0"),
    index("MagicTypeList SpellName"),
    text("CurrentCharges MaxCharges CurrentDur MaxDur PlusDamage ChanceToHit ArmorClassBonus StrenghtBonus "
         "MagicBonus DexterityBonus VitalityBonus ResistFire ResistLightning ResistMagic ManaBonus HitPointBonus "
         "ExtraDamage RecDamage LightRad SpellBonus ShowStatsUnique",
         "0"),
    index("ShowStUnList"),
    text("MinFireDamage MaxFireDamage MinLightningDamage MaxLightningDamage", "0"),
    text("TargetAC", "0"),
    lastIndex("PrefixList", &State::LastPrefix), // its click gives Prefix its code
    lastIndex("SuffixList", &State::LastSuffix),
    text("NameType1", "0"),
    index("NameType1List"),
    appendNone("NameTypeSub1List"),
    text("NameType2", "0"),
    index("NameType2List"),
    appendNone("NameTypeSub2List"),
    text("StrenghtRequired MagicRequired DexterityRequired VitalityRequired", "0"),
    cleared("Usable"),
    text("ItemClass", "0"),
    index("ItemClassList"),
};
static_assert(std::size(Steps) == 28);

template <class T>
T& field(Editor& ed, QStringView name, Control::Kind kind)
{
    Control* c = ed.f.find(name);
    if (!c || c->kind() != kind)
        qFatal("The reset names no %s field", qPrintable(name.toString()));
    return static_cast<T&>(*c);
}

void apply(Editor& ed, const Step& step)
{
    if (step.op == Op::AllFlags) {
        for (CheckField* box : ed.f.flags())
            box->setValue(0);
        return;
    }
    const QString names = QString::fromLatin1(step.fields);
    for (QStringView name : QStringView(names).split(u' ')) {
        switch (step.op) {
        case Op::Text:
            field<TextField>(ed, name, Control::Kind::Text).setText(QString::fromLatin1(step.text));
            break;
        case Op::Index:
            field<ListField>(ed, name, Control::Kind::List).setIndex(step.last ? ed.s.*step.last : 0);
            break;
        case Op::Value:
            field<CheckField>(ed, name, Control::Kind::Check).setValue(0);
            break;
        case Op::AppendNone: {
            // Appended to what the multiplier list's click just put there,
            // so a fresh item's sub-list ends with a second "None".
            auto& list = field<ListField>(ed, name, Control::Kind::List);
            list.addItem(QStringLiteral("None"));
            list.setIndex(0);
            break;
        }
        case Op::AllFlags:
            break;
        }
    }
}

} // namespace

void Reset_Fields(Editor& ed)
{
    for (const Step& step : Steps)
        apply(ed, step);
}

} // namespace vandrel::editing
