/*
 * Holds the item as live controls and offers them by member, by name and in fixed-order groups. As
 * each control is built it adds its address to the registry. A new text, index or check state then
 * goes to the view's callback first, to the registry's listener if the value changed, and last to
 * the field's own handler. The groups point at the same controls, so a write through a group takes
 * the same path. Controls cannot be copied, which keeps a Fields object in one place and those
 * addresses valid while it lives.
 */
#pragma once

#include "form/Controls.h"

#include <QStringView>

#include <array>

namespace vandrel {

// Every control of the main window that the logic touches, under its control
// name.  The item being edited lives here and nowhere else.
struct Fields {
    // Initial texts go straight into the members, so building the fields raises no event and
    // reports no changed value.
    Fields();

    // Being first also makes it the last member destroyed, so the pointer each field keeps to it
    // stays valid while the fields exist. It does not own the controls.
    ControlRegistry registry; // first: every control below adds itself to it

    // A plain Control, not a Field: marking it changed from the registry's onValueChange listener
    // does not set that listener off again.
    WindowCaption Caption{registry, "Caption", "Vandrel"};

    // Tab1: names and gold
    TextField IDName{registry, "IDName", "Identified Name", 62};
    // Nine typed characters give 999999999 at most, which fits a signed 32-bit number.
    TextField IDGold{registry, "IDGold", "0", 9};
    TextField UIDName{registry, "UIDName", "Unidentified Name", 62};
    TextField UnIDGold{registry, "UnIDGold", "0", 9};

    // Tab2 "Item"
    ListField Graphic{registry, "Graphic"};
    // Lists start empty with index -1. Entries have to be added before one is chosen: setIndex(0)
    // on an empty list returns without an event and text() stays empty.
    ListField ItemTypeList{registry, "ItemTypeList"};
    ListField ItemPlacement{registry, "ItemPlacement"};
    ListField ItemCodeList{registry, "ItemCodeList"};
    ListField TextColor{registry, "TextColor"};
    // Tab2 "Item Speacal"
    ListField ItemClassList{registry, "ItemClassList"};
    TextField ItemClass{registry, "ItemClass", "0", 3};
    ListField MagicTypeList{registry, "MagicTypeList"};
    TextField MagicType{registry, "MagicType", "0", 3};
    ListField ShowStUnList{registry, "ShowStUnList"};
    TextField ShowStatsUnique{registry, "ShowStatsUnique", "0", 3};
    // Tab2 "Magic"
    ListField SpellName{registry, "SpellName"};
    TextField CurrentCharges{registry, "CurrentCharges", "0", 9};
    TextField MaxCharges{registry, "MaxCharges", "0", 9};
    TextField SpellBonus{registry, "SpellBonus", "0", 4};
    // Tab2 "Prefix/Suffix"
    ListField PrefixList{registry, "PrefixList"};
    // Where a list and a code field write each other, the code field ends the chain: setIndex
    // raises Click even for the entry already chosen, but setText("7") on a field that holds "7"
    // raises nothing.
    TextField Prefix{registry, "Prefix", "0", 3};
    ListField SuffixList{registry, "SuffixList"};
    TextField Suffix{registry, "Suffix", "0", 3};
    ListField NameType1List{registry, "NameType1List"};
    ListField NameTypeSub1List{registry, "NameTypeSub1List"};
    TextField NameType1{registry, "NameType1", "0", 3};
    ListField NameType2List{registry, "NameType2List"};
    ListField NameTypeSub2List{registry, "NameTypeSub2List"};
    TextField NameType2{registry, "NameType2", "0", 3};
    // Tab2 "Unknown": the seed fields
    TextField Key1{registry, "Key1", "0", 3};
    // Three characters hold the largest seed drawSeed makes, 255, but also let 999 be typed, so
    // the length is no range check.
    TextField Key2{registry, "Key2", "0", 3};
    TextField Key3{registry, "Key3", "0", 3};
    TextField Key4{registry, "Key4", "0", 3};
    // From here on the keys are outside freshSeeds, which writes only the first four entries of
    // keys().
    TextField Key5{registry, "Key5", "0", 3};
    TextField Key6{registry, "Key6", "0", 3};
    TextField Key7{registry, "Key7", "0", 3};
    TextField Key8{registry, "Key8", "0", 3};
    TextField Key9{registry, "Key9", "0", 3};
    TextField Key10{registry, "Key10", "0", 3};
    TextField Key11{registry, "Key11", "0", 3};
    TextField Key12{registry, "Key12", "0", 3};
    TextField Key13{registry, "Key13", "0", 3};
    TextField Key14{registry, "Key14", "0", 3};
    TextField Key15{registry, "Key15", "0", 3};
    TextField Key16{registry, "Key16", "0", 3};
    TextField Key17{registry, "Key17", "0", 3};
    TextField Key18{registry, "Key18", "0", 3};
    // A limit of 0 means no limit, so this key takes more digits than the three of Key1 to Key18.
    TextField Key19{registry, "Key19", "0", 0};
    TextField Key20{registry, "Key20", "0", 9};

    // Tab3
    TextField StrenghtBonus{registry, "StrenghtBonus", "0", 0};
    TextField MagicBonus{registry, "MagicBonus", "0", 0};
    TextField DexterityBonus{registry, "DexterityBonus", "0", 0};
    TextField VitalityBonus{registry, "VitalityBonus", "0", 0};
    TextField ResistFire{registry, "ResistFire", "0", 0};
    TextField ResistLightning{registry, "ResistLightning", "0", 0};
    TextField ResistMagic{registry, "ResistMagic", "0", 0};
    TextField StrenghtRequired{registry, "StrenghtRequired", "0", 4};
    TextField MagicRequired{registry, "MagicRequired", "0", 4};
    TextField DexterityRequired{registry, "DexterityRequired", "0", 4};
    TextField VitalityRequired{registry, "VitalityRequired", "0", 0};
    TextField HitPointBonus{registry, "HitPointBonus", "0", 0};
    TextField ManaBonus{registry, "ManaBonus", "0", 0};

    // Tab4 "Other"
    CheckField Doppel{registry, "Doppel", "Doppelgangers"};
    // Check boxes start at 0, and toggle() goes through setValue, so a user's click and a
    // program's write raise the same Click.
    CheckField Identified{registry, "Identified", "Identified"};
    CheckField Usable{registry, "Usable", "Usable Item"};
    TextField LightRad{registry, "LightRad", "0", 4};

    // Tab5
    TextField MinDamage{registry, "MinDamage", "0", 0};
    // Minimum and maximum are independent fields: writing one neither moves nor checks the other
    // in this struct.
    TextField MaxDamage{registry, "MaxDamage", "0", 0};
    TextField ExtraDamage{registry, "ExtraDamage", "0", 0};
    TextField PlusDamage{registry, "PlusDamage", "0", 0};
    TextField MinFireDamage{registry, "MinFireDamage", "0", 0};
    TextField MaxFireDamage{registry, "MaxFireDamage", "0", 0};
    TextField MinLightningDamage{registry, "MinLightningDamage", "0", 0};
    TextField MaxLightningDamage{registry, "MaxLightningDamage", "0", 0};
    TextField ArmorClass{registry, "ArmorClass", "0", 9};
    TextField ArmorClassBonus{registry, "ArmorClassBonus", "0", 9};
    TextField TargetAC{registry, "TargetAC", "0", 9};
    TextField CurrentDur{registry, "CurrentDur", "0", 4};
    TextField MaxDur{registry, "MaxDur", "0", 4};
    TextField RecDamage{registry, "RecDamage", "0", 9};
    TextField ChanceToHit{registry, "ChanceToHit", "0", 9};
    CheckField Indest{registry, "Indest", "Indestructable"};

    // Tab4 "Speacal A" to "D": the 32 flag boxes in bit order
    CheckField Infra{registry, "Infra", "01 - InfraVision"};
    // The hex number in a caption is the mask within the box's group of eight. Haste is entry 20
    // of flags(): 20 % 8 = 4, and 1 << 4 is 0x10, hence "10 - Haste". A box that changes its place
    // needs a new number.
    CheckField RndLifest{registry, "RndLifest", "02 - Random Lifestealing"};
    CheckField RndSpeedArr{registry, "RndSpeedArr", "04 - Random Speed Arrows"};
    CheckField Burning{registry, "Burning", "08 - Burning"};
    CheckField ExtraFireDam{registry, "ExtraFireDam", "10 - Extra Fire Damage"};
    CheckField ExtraLightDam{registry, "ExtraLightDam", "20 - Extra Lightning Damage"};
    CheckField LoseHitPoints{registry, "LoseHitPoints", "40 - Constantly Lose Hit Points"};
    CheckField NotUsed1{registry, "NotUsed1", "80 - Not Used"};
    CheckField NotUsed2{registry, "NotUsed2", "01 - Not Used"};
    CheckField MArrows{registry, "MArrows", "02 - Multi Arrows Pre Shot"};
    CheckField NotUsed4{registry, "NotUsed4", "04 - Not Used"};
    CheckField Bear{registry, "Bear", "08 - Bear"};
    CheckField NotUsed5{registry, "NotUsed5", "10 - Not Used"};
    CheckField Bat{registry, "Bat", "20 - Bat"};
    CheckField Vampire{registry, "Vampire", "40 - Vampire"};
    CheckField Leech{registry, "Leech", "80 - Leech"};
    CheckField Blood{registry, "Blood", "01 - Blood"};
    CheckField Readyness{registry, "Readyness", "02 - Readyness"};
    CheckField Swiftness{registry, "Swiftness", "04 - Swiftness"};
    CheckField Speed{registry, "Speed", "08 - Speed"};
    CheckField Haste{registry, "Haste", "10 - Haste"};
    CheckField Balance{registry, "Balance", "20 - Balance"};
    CheckField Stability{registry, "Stability", "40 - Stability"};
    CheckField Harmony{registry, "Harmony", "80 - Harmony"};
    CheckField FastBlock{registry, "FastBlock", "01 - Fast Block"};
    CheckField Thunder{registry, "Thunder", "02 - Thunder"};
    CheckField Thorns{registry, "Thorns", "04 - Thorns"};
    CheckField Curruption{registry, "Curruption", "08 - Curruption"};
    CheckField Thieves{registry, "Thieves", "10 - Thieves"};
    CheckField NotUsed6{registry, "NotUsed6", "20 - Not Used"};
    CheckField Demons{registry, "Demons", "40 - +200% Damage To Demons"};
    CheckField AllResist{registry, "AllResist", "80 - All Restance = 0"};

    // Tab4 "Hellfire": the Hellfire effect bits beside Doppel (bit 0x10)
    CheckField Devastation{registry, "Devastation", "01 - Devastation"};
    // setValue turns a nonzero number into 1, so a masked byte can be passed as it is: with 0x28,
    // mask 0x08 gives 8 and checks Jesters, and mask 0x20 gives 32 and checks DemonAC.
    CheckField Decay{registry, "Decay", "02 - Decay"};
    CheckField Peril{registry, "Peril", "04 - Peril"};
    CheckField Jesters{registry, "Jesters", "08 - Jester's"};
    // The step from 08 to 20 is Doppel's bit; hellfireBits() puts that box back between Jesters
    // and DemonAC.
    CheckField DemonAC{registry, "DemonAC", "20 - +AC vs Demons"};
    CheckField UndeadAC{registry, "UndeadAC", "40 - +AC vs Undead"};

    // Controls the logic shows, hides or fills
    Label GraphicText[2]{{registry, "GraphicText(0)"}, {registry, "GraphicText(1)"}};
    // Starts visible but with a null picture, 0 by 0. Pictures, labels, tabs and menu entries are
    // not Fields, so changing them calls the view but does not reach onValueChange.
    PictureBox GraphicImage{registry, "GraphicImage"};
    PictureBox SpellGraphic{registry, "SpellGraphic"};
    // The page starts at 0. selectPage stores the number as given, so the caller must pass a page
    // that exists.
    TabControl Tab1{registry, "Tab1"};
    TabControl Tab2{registry, "Tab2"};
    TabControl Tab3{registry, "Tab3"};
    TabControl Tab4{registry, "Tab4"};
    TabControl Tab5{registry, "Tab5"};

    // File, Edit and Help menus
    MenuEntry New{registry, "New", "&New Item"};
    // In Qt menu texts the ampersand marks the access key, here L, so a new caption needs a letter
    // still free in its menu.
    MenuEntry Load{registry, "Load", "&Load Item"};
    MenuEntry Reload{registry, "Reload", "R&eload Item"};
    MenuEntry OpenSaved{registry, "OpenSaved", "Open Sa&ved Game..."};
    MenuEntry PutSaved{registry, "PutSaved", "&Put Item into Saved Game..."};
    MenuEntry Save{registry, "Save", "&Save Item"};
    MenuEntry SaveAs{registry, "SaveAs", "Save Item &As"};
    MenuEntry Recent{registry, "Recent", "&Recent Files"};
    // The digit in the name is the index in lastFiles(): LastFile3 is lastFiles()[3]. Recent is
    // not part of that group.
    MenuEntry LastFile0{registry, "LastFile0", "Recent Files"};
    MenuEntry LastFile1{registry, "LastFile1", "LastFile1"};
    MenuEntry LastFile2{registry, "LastFile2", "LastFile2"};
    MenuEntry LastFile3{registry, "LastFile3", "LastFile3"};
    MenuEntry LastFile4{registry, "LastFile4", "LastFile4"};
    MenuEntry Exit{registry, "Exit", "E&xit"};
    MenuEntry CopyCode{registry, "CopyCode", "&Copy Item Code"};
    MenuEntry PasteCode{registry, "PasteCode", "&Paste Item Code"};
    MenuEntry CopyDescription{registry, "CopyDescription", "Copy &Description"};
    MenuEntry About{registry, "About", "&About Vandrel"};

    // Groups the logic walks in a fixed order.
    const std::array<TextField*, 20>& keys() const { return m_keys; }
    // The flag boxes in record bit order: byte 216 mask 0x01 first.
    const std::array<CheckField*, 32>& flags() const { return m_flags; }
    // The Hellfire effect bits in bit order, mask 0x01 first; Doppel is 0x10.
    const std::array<CheckField*, 7>& hellfireBits() const { return m_hellfireBits; }
    // The array is const but its pointers are not, so even a const Fields lets a caller change
    // controls through these groups.
    const std::array<MenuEntry*, 5>& lastFiles() const { return m_lastFiles; }

    // Null for an unknown name, so check the result before use. The two labels of GraphicText go
    // by their indexed names, such as "GraphicText(1)". kind() tells which type the control has.
    Control* find(QStringView name) const;
    // The order is that of the declarations above, so moving a member changes the order callers
    // see.
    const std::vector<Control*>& controls() const { return registry.controls(); }

private:
    // The index is the key's number less one: entry 0 is Key1, entry 19 is Key20.
    std::array<TextField*, 20> m_keys;
    // The position is the bit number, not the order of display: swapping two entries in the
    // constructor would give each box the other's bit.
    std::array<CheckField*, 32> m_flags;
    // Seven entries cover masks 0x01 to 0x40. Mask 0x80 has no box, so a byte built from these
    // boxes alone has that bit clear.
    std::array<CheckField*, 7> m_hellfireBits;
    std::array<MenuEntry*, 5> m_lastFiles;
};

} // namespace vandrel
