/*
 * Registers click handlers that run the checks under the clicked field's own name, and ties the
 * two durability fields to one check box. The seeds come from the editor's own key list, the other
 * fields from a table of member pointers resolved against the editor at registration.
 */
#include "editing/Switch.h"

#include "editing/Wiring.h"

namespace vandrel::editing {

namespace {

// The stat fields beside the seeds: their click only checks the others.
constexpr TextField Fields::*Stats[] = {
    &Fields::LightRad,          &Fields::StrenghtBonus,      &Fields::MagicBonus,       &Fields::DexterityBonus,
    &Fields::VitalityBonus,     &Fields::ResistFire,         &Fields::ResistLightning,  &Fields::ResistMagic,
    &Fields::StrenghtRequired,  &Fields::MagicRequired,      &Fields::DexterityRequired, &Fields::VitalityRequired,
    &Fields::HitPointBonus,     &Fields::ManaBonus,          &Fields::MinDamage,        &Fields::MaxDamage,
    &Fields::ExtraDamage,       &Fields::PlusDamage,         &Fields::MinFireDamage,    &Fields::MaxFireDamage,
    &Fields::MinLightningDamage, &Fields::MaxLightningDamage, &Fields::ArmorClass,       &Fields::ArmorClassBonus,
    &Fields::CurrentDur,        &Fields::MaxDur,             &Fields::RecDamage,        &Fields::ChanceToHit,
    &Fields::TargetAC,
};

} // namespace

void Indest_Click(Editor& ed)
{
    // Only the value 1 counts as on; any other value takes the unlocking path.
    const bool on = ed.f.Indest.value() == 1;
    if (on) {
        // Written on every click that ends checked, so durability typed earlier is replaced and
        // does not come back on unchecking.
        ed.f.CurrentDur.setText(QStringLiteral("255"));
        ed.f.MaxDur.setText(QStringLiteral("255"));
    }
    // Lock and colour are set together in both directions, so a locked field always shows the
    // button-face colour after a click.
    for (TextField* dur : {&ed.f.CurrentDur, &ed.f.MaxDur}) {
        dur->setLocked(on);
        dur->setColour(on ? ColourButtonFace : ColourWindow);
    }
}

void installSwitch(Editor& ed)
{
    for (TextField* key : ed.f.keys())
        checkOnClick(ed, *key);
    for (TextField Fields::*stat : Stats)
        checkOnClick(ed, ed.f.*stat);
    ed.f.Indest.on(Event::Click, [&ed] { Indest_Click(ed); });
}

} // namespace vandrel::editing
