#include "editing/Checks.h"

#include "text/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace vandrel::editing {

namespace {

using text::decimalText;
using text::isNumeric;
using text::valueOf;

enum class Kind {
    Range,      // a text field's number must lie within fixed bounds, else "0"
    Graphic,    // the chosen graphic must be one the game has, else the first one
    ListSync,   // a bound list's code must lie below its last index, else its first entry
    AffixSync,  // the same for prefix and suffix, whose "none" code 255 is kept
    Multiplier, // a multiplier code must be a byte, else the code of its list's entry
};

struct Bound {
    double value;
    bool strict;
};
constexpr Bound incl(double v) { return {v, false}; }
constexpr Bound excl(double v) { return {v, true}; }

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Two24 = 16777216.0; // three bytes of the record
constexpr Bound Open = incl(-Inf);

struct Check {
    const char* name;             // compared with SkipField
    Kind kind;
    TextField Fields::*text;      // the field read (range, multiplier) or written (list syncs)
    ListField Fields::*list;      // the list read
    std::int16_t State::*last;    // the list syncs' upper bound, strict: its last index
    Bound lo, hi;
};

constexpr Check range(const char* name, TextField Fields::*text, Bound lo, Bound hi)
{
    return {name, Kind::Range, text, nullptr, nullptr, lo, hi};
}
constexpr Check graphic(const char* name, ListField Fields::*list, Bound hi)
{
    return {name, Kind::Graphic, nullptr, list, nullptr, Open, hi};
}
constexpr Check listSync(const char* name, Kind kind, TextField Fields::*code, ListField Fields::*list,
                         std::int16_t State::*last)
{
    return {name, kind, code, list, last, Open, excl(Inf)};
}
constexpr Check multiplier(const char* name, TextField Fields::*code, ListField Fields::*list, Bound lo, Bound hi)
{
    return {name, Kind::Multiplier, code, list, nullptr, lo, hi};
}

using F = Fields;
using S = State;

// In execution order: a repair may raise handlers that check again, and the
// outcome depends on which fields were already repaired.
constexpr Check Checks[] = {
    range("IDGold", &F::IDGold, incl(0), excl(Two24)),
    range("UnIDGold", &F::UnIDGold, incl(0), excl(Two24)),
    graphic("Graphic", &F::Graphic, excl(227)), // the game has 227 item graphics
    listSync("ItemClass", Kind::ListSync, &F::ItemClass, &F::ItemClassList, &S::LastItemClass),
    listSync("MagicType", Kind::ListSync, &F::MagicType, &F::MagicTypeList, &S::LastMagicType),
    listSync("ShowStatsUnique", Kind::ListSync, &F::ShowStatsUnique, &F::ShowStUnList, &S::LastUnique),
    range("CurrentCharges", &F::CurrentCharges, incl(0), excl(Two24)),
    range("MaxCharges", &F::MaxCharges, incl(0), excl(Two24)),
    range("SpellBonus", &F::SpellBonus, incl(-127), incl(128)),
    listSync("Prefix", Kind::AffixSync, &F::Prefix, &F::PrefixList, &S::LastPrefix),
    listSync("Suffix", Kind::AffixSync, &F::Suffix, &F::SuffixList, &S::LastSuffix),
    multiplier("NameType1", &F::NameType1, &F::NameType1List, incl(0), excl(256)),
    multiplier("NameType2", &F::NameType2, &F::NameType2List, incl(0), excl(256)),
    range("Key1", &F::Key1, incl(0), excl(256)),
    range("Key2", &F::Key2, incl(0), excl(256)),
    range("Key3", &F::Key3, incl(0), excl(256)),
    range("Key4", &F::Key4, incl(0), excl(256)),
    range("Key5", &F::Key5, incl(0), excl(256)),
    range("Key6", &F::Key6, incl(0), excl(256)),
    range("Key7", &F::Key7, incl(0), excl(256)),
    range("Key8", &F::Key8, incl(0), excl(256)),
    range("Key9", &F::Key9, incl(0), excl(256)),
    range("Key10", &F::Key10, incl(0), excl(256)),
    range("Key11", &F::Key11, incl(0), excl(256)),
    range("Key12", &F::Key12, incl(0), excl(256)),
    range("Key13", &F::Key13, incl(0), excl(256)),
    range("Key14", &F::Key14, incl(0), excl(256)),
    range("Key15", &F::Key15, incl(0), excl(256)),
    range("Key16", &F::Key16, incl(0), excl(256)),
    range("Key17", &F::Key17, incl(0), excl(256)),
    range("Key18", &F::Key18, incl(0), excl(256)),
    range("Key19", &F::Key19, excl(-Two24), excl(Two24)),
    range("Key20", &F::Key20, excl(-Two24), excl(Two24)),
    range("LightRad", &F::LightRad, excl(-256), excl(256)),
    range("StrenghtBonus", &F::StrenghtBonus, excl(-Two24), excl(Two24)),
    range("MagicBonus", &F::MagicBonus, incl(-255), incl(255)),
    range("DexterityBonus", &F::DexterityBonus, excl(-Two24), excl(Two24)),
    range("VitalityBonus", &F::VitalityBonus, excl(-Two24), excl(Two24)),
    range("ResistFire", &F::ResistFire, incl(0), excl(256)),
    range("ResistLightning", &F::ResistLightning, incl(0), excl(256)),
    range("ResistMagic", &F::ResistMagic, incl(0), excl(256)),
    range("StrenghtRequired", &F::StrenghtRequired, excl(-256), excl(256)),
    range("MagicRequired", &F::MagicRequired, excl(-256), excl(256)),
    range("DexterityRequired", &F::DexterityRequired, excl(-256), excl(256)),
    range("VitalityRequired", &F::VitalityRequired, excl(-256), excl(256)),
    range("HitPointBonus", &F::HitPointBonus, excl(-256), excl(256)),
    range("ManaBonus", &F::ManaBonus, excl(-256), excl(256)),
    range("MinDamage", &F::MinDamage, excl(-Two24), excl(Two24)),
    range("MaxDamage", &F::MaxDamage, excl(-Two24), excl(Two24)),
    range("ExtraDamage", &F::ExtraDamage, excl(-Two24), excl(Two24)),
    range("PlusDamage", &F::PlusDamage, excl(-Two24), excl(Two24)),
    range("MinFireDamage", &F::MinFireDamage, excl(-Two24), excl(Two24)),
    range("MaxFireDamage", &F::MaxFireDamage, excl(-Two24), excl(Two24)),
    range("MinLightningDamage", &F::MinLightningDamage, excl(-Two24), excl(Two24)),
    range("MaxLightningDamage", &F::MaxLightningDamage, excl(-Two24), excl(Two24)),
    range("ArmorClass", &F::ArmorClass, excl(-Two24), excl(Two24)),
    range("ArmorClassBonus", &F::ArmorClassBonus, excl(-Two24), excl(Two24)),
    range("CurrentDur", &F::CurrentDur, incl(0), excl(256)),
    range("MaxDur", &F::MaxDur, incl(0), excl(256)),
    range("RecDamage", &F::RecDamage, excl(-Two24), excl(Two24)),
    range("ChanceToHit", &F::ChanceToHit, excl(-Two24), excl(Two24)),
    range("TargetAC", &F::TargetAC, excl(-Two24), excl(Two24)),
};
static_assert(std::size(Checks) == 62);

// Written so that a NaN fails and an infinity (a number too large for a
// double) lies outside every finite bound.
bool within(double v, Bound lo, Bound hi)
{
    const bool aboveLo = lo.strict ? v > lo.value : v >= lo.value;
    const bool belowHi = hi.strict ? v < hi.value : v <= hi.value;
    return aboveLo && belowHi;
}

Bound upper(const Editor& ed, const Check& c) { return c.last ? excl(ed.s.*c.last) : c.hi; }

bool passes(const QString& text, const Check& c, Bound hi) { return isNumeric(text) && within(valueOf(text), c.lo, hi); }

void run(Editor& ed, const Check& c)
{
    switch (c.kind) {
    case Kind::Range: {
        TextField& field = ed.f.*c.text;
        if (!passes(field.text(), c, c.hi))
            field.setText(QStringLiteral("0"));
        break;
    }
    case Kind::Graphic: {
        ListField& list = ed.f.*c.list;
        if (!within(valueOf(list.text()), c.lo, c.hi))
            list.setIndex(0);
        break;
    }
    case Kind::ListSync:
    case Kind::AffixSync: {
        ListField& list = ed.f.*c.list;
        TextField& code = ed.f.*c.text;
        const double v = valueOf(list.text());
        if (within(v, c.lo, upper(ed, c)))
            code.setText(decimalText(v));
        else if (c.kind == Kind::ListSync)
            list.setIndex(0);
        else
            code.setText(QStringLiteral("255"));
        break;
    }
    case Kind::Multiplier: {
        TextField& code = ed.f.*c.text;
        if (!passes(code.text(), c, c.hi))
            code.setText(decimalText(valueOf((ed.f.*c.list).text())));
        break;
    }
    }
}

// The checks running right now, innermost last.  A repair raises handlers
// that check the other fields again; it ends because a repaired field passes
// at once, except when a list's first entry fails its own check (a list of
// one entry, whose code equals its last index).  Two such lists would then
// re-select each other's first entry forever, so a check never restarts
// itself while it runs.
thread_local std::vector<std::pair<const Editor*, const Check*>> t_running;

class Running {
public:
    Running(const Editor& ed, const Check& c) { t_running.emplace_back(&ed, &c); }
    ~Running() { t_running.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    static bool already(const Editor& ed, const Check& c)
    {
        return std::find(t_running.begin(), t_running.end(), std::pair<const Editor*, const Check*>(&ed, &c))
            != t_running.end();
    }
};

} // namespace

void Check_Fields(Editor& ed, const QString& SkipField)
{
    for (const Check& c : Checks) {
        if (SkipField == QLatin1String(c.name) || Running::already(ed, c))
            continue;
        const Running running(ed, c);
        run(ed, c);
    }
}

} // namespace vandrel::editing
