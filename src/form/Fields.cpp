/*
 * Sets up the ordered groups as pointers to the struct's own controls and finds a control by its
 * name in the registry.
 */
#include "form/Fields.h"

namespace vandrel {

Fields::Fields()
    : m_keys{&Key1, &Key2, &Key3, &Key4, &Key5, &Key6, &Key7, &Key8, &Key9, &Key10,
             &Key11, &Key12, &Key13, &Key14, &Key15, &Key16, &Key17, &Key18, &Key19, &Key20}
    , m_flags{&Infra, &RndLifest, &RndSpeedArr, &Burning, &ExtraFireDam, &ExtraLightDam, &LoseHitPoints, &NotUsed1,
              &NotUsed2, &MArrows, &NotUsed4, &Bear, &NotUsed5, &Bat, &Vampire, &Leech,
              &Blood, &Readyness, &Swiftness, &Speed, &Haste, &Balance, &Stability, &Harmony,
              &FastBlock, &Thunder, &Thorns, &Curruption, &Thieves, &NotUsed6, &Demons, &AllResist}
    , m_hellfireBits{&Devastation, &Decay, &Peril, &Jesters, &Doppel, &DemonAC, &UndeadAC}
    , m_lastFiles{&LastFile0, &LastFile1, &LastFile2, &LastFile3, &LastFile4}
{
}

// Walks the registry in declaration order and compares exactly, case included: "Key1" is found,
// "key1" gives null. Of two controls with the same name only the first could be reached.
Control* Fields::find(QStringView name) const
{
    for (Control* c : registry.controls())
        if (c->name() == name)
            return c;
    return nullptr;
}

} // namespace vandrel
