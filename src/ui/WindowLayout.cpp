/*
 * Describes the main window in four constant tables: its controls, tab controls, tab pages and
 * menu entries, each handed out as a read-only span by its own function. The tables are joined by
 * name: a control names the frame it sits in, PageTable ties that frame to a tab, and TabTable
 * gives the tab's frame its size. Frame1 is the exception, a group that is itself a control row on
 * Frame21. These links are plain strings, so the compiler does not notice a broken one; a name
 * changed in one table must be changed wherever else it stands. Nothing here changes at run time,
 * and the functions can be called in any order.
 */
#include "ui/WindowLayout.h"

#include "app/FileCommands.h"
#include "app/ItemCodeCommands.h"
#include "app/PutIntoSave.h"
#include "app/SavedGameCommands.h"

namespace vandrel::ui::layout {

namespace {

using K = Kind;
// The one-letter names keep the table's columns narrow; they stand in the height place of each
// row. 285 twips make 19 pixels. Pages of text boxes step by 360 twips, as in Frame5 with 180,
// 540, 900 and 1260, so 75 twips or 5 pixels stay free between one box and the next. A greater
// height eats into that gap first.
constexpr int T = TextHeight;
// 315 twips make 21 pixels, 2 more than a text box. A list and the text box beside it share the
// same top, not the same middle: ItemClassList and ItemClass both start at 240, and end at 555 and
// 525. The next row starts at 600, so the list sets how close rows may come.
constexpr int L = ListHeight;
// 195 twips make 13 pixels. Full flag pages hold eight boxes 240 twips apart, from 180 to 1860;
// the last ends at 2055, which leaves 120 below it in Tab4's frame of 2175. A ninth at 2100 would
// end at 2295, outside the frame. A check box carries its own caption, so its width must have room
// for box and words together.
constexpr int C = CheckHeight;

// Rows in keyboard focus order: the name strip (its "Unidentified" page first),
// the pages of Tab2, the flag boxes, "Other" and "Hellfire" of Tab4, Tab3,
// Tab5, and the seed fields last.  (The window moves VitalityRequired to the
// very end.)
constexpr ControlRow ControlTable[] = {
    // name                 kind       container  left  top   width height tool tip                                   label               label left, width
    {"UIDName",             K::Text,   "Frame2",   660,  240, 5475, T, "Unidentified Name",                     "Name",              120,  495},
    {"UnIDGold",            K::Text,   "Frame2",  6720,  240,  855, T, "Unidentified Gold",                     "Gold",             6300,  375},
    {"IDName",              K::Text,   "Frame3",   660,  240, 5475, T, "Identified Name",                       "Name",              120,  495},
    {"IDGold",              K::Text,   "Frame3",  6720,  240,  855, T, "Identified Gold",                       "Gold",             6300,  375},

    {"Graphic",             K::List,   "Frame12",  120,  240, 3135, L, "Graphic Name of the Item",              "Graphic",          3300,  615},
    {"ItemTypeList",        K::List,   "Frame12", 1080,  600, 2175, L, "Tells you what type the Item is",       "Item Type",        3300,  795},
    {"GraphicText(0)",      K::Notice, "Frame12",  120,  660,  735, 915, nullptr,                               "Graphic Dll Not Found"},
    {"GraphicImage",        K::Image,  "Frame12",  120,  660,  930, 1350, "Current Selected Item"},
    {"ItemPlacement",       K::List,   "Frame12", 1080,  960, 2175, L, "Tells you how the Item is used",        "Placment",         3300,  735},
    {"ItemCodeList",        K::List,   "Frame12", 1080, 1320, 2175, L, "Item Code",                             "Item Code",        3300,  795},
    {"TextColor",           K::List,   "Frame12", 2160, 1680, 1095, L, "Text Color of Item",                    "Text Color",       3300,  735},

    {"ItemClassList",       K::List,   "Frame11",  120,  240, 3015, L, "Item Class "},
    {"ItemClass",           K::Text,   "Frame11", 3180,  240,  435, T, "Item Class",                            "Item Class",       3660,  735},
    {"MagicTypeList",       K::List,   "Frame11",  120,  600, 3015, L, "Magic Type"},
    {"MagicType",           K::Text,   "Frame11", 3180,  600,  435, T, "Magic Type",                            "Magic Type",       3660,  855},
    {"ShowStUnList",        K::List,   "Frame11",  120,  960, 3015, L, "Unique"},
    {"ShowStatsUnique",     K::Text,   "Frame11", 3180,  960,  435, T, "Unique",                                "Unique",           3660,  615},

    {"SpellName",           K::List,   "Frame16",  120,  240, 3135, L, "Spell Name of the Item",                "Spell Name",       3300,  915},
    {"CurrentCharges",      K::Text,   "Frame16", 2340,  600,  855, T, "Shows how meny Charges it has Left",    "Current Charges",  3300, 1215},
    {"GraphicText(1)",      K::Notice, "Frame16",  120,  660,  735, 915, nullptr,                               "Graphic Dll Not Found"},
    {"SpellGraphic",        K::Image,  "Frame16",  120,  660,  705, 705, "Current Selected Spell"},
    {"MaxCharges",          K::Text,   "Frame16", 2340,  960,  855, T, "Shows Maximum Number of Charges",       "Max Charges",      3300, 1035},
    {"SpellBonus",          K::Text,   "Frame16", 2760, 1320,  435, T, "Takes or Adds xx to All Spells",        "Spell Level",      3300,  975},

    {"PrefixList",          K::List,   "Frame10",  120,  240, 3135, L, "Prefix List"},
    {"Prefix",              K::Text,   "Frame10", 3300,  240,  435, T, "Prefix",                                "Prefix",           3780,  495},
    {"SuffixList",          K::List,   "Frame10",  120,  600, 3135, L, "Suffix List"},
    {"Suffix",              K::Text,   "Frame10", 3300,  600,  435, T, "Suffix",                                "Suffix",           3780,  495},
    {"NameType1List",       K::List,   "Frame10",  120,  960,  735, L, "Multiplier 1 List"},
    {"NameTypeSub1List",    K::List,   "Frame10",  900,  960, 2355, L, "Multiplier 1 Sub List"},
    {"NameType1",           K::Text,   "Frame10", 3300,  960,  435, T, "Multiplier 1",                          "Multiplier1",      3780,  675},
    {"NameType2List",       K::List,   "Frame10",  120, 1320,  735, L, "Multiplier 2 List"},
    {"NameTypeSub2List",    K::List,   "Frame10",  900, 1320, 2355, L, "Multiplier 2 Sub List"},
    {"NameType2",           K::Text,   "Frame10", 3300, 1320,  435, T, "Multiplier 2",                          "Multiplier2",      3780,  735},

    {"Infra",               K::Check,  "Frame4",   120,  180, 1395, C, "Gives you Infravision all the time"},
    {"RndLifest",           K::Check,  "Frame4",   120,  420, 2115, C, "Random Lifestealing"},
    {"RndSpeedArr",         K::Check,  "Frame4",   120,  660, 2295, C, "Random Speed Arrows"},
    {"Burning",             K::Check,  "Frame4",   120,  900, 1155, C, "Fire Arrows"},
    {"ExtraFireDam",        K::Check,  "Frame4",   120, 1140, 1935, C, "Extra Fire Damage"},
    {"ExtraLightDam",       K::Check,  "Frame4",   120, 1380, 2355, C, "Extra Lightning Damage"},
    {"LoseHitPoints",       K::Check,  "Frame4",   120, 1620, 2475, C, "Lose 1-2 Hit Points Every 1-2 Secs"},
    {"NotUsed1",            K::Check,  "Frame4",   120, 1860, 1335, C, "Unknown"},

    {"NotUsed2",            K::Check,  "Frame17",  120,  180, 1335, C, "Unknown"},
    {"MArrows",             K::Check,  "Frame17",  120,  420, 2175, C, "Shoot 3 Arrows Per Shot"},
    {"NotUsed4",            K::Check,  "Frame17",  120,  660, 2535, C, "Unknown"},
    {"Bear",                K::Check,  "Frame17",  120,  900,  975, C, "Knocks Target Back"},
    {"NotUsed5",            K::Check,  "Frame17",  120, 1140, 1335, C, "Unknown"},
    {"Bat",                 K::Check,  "Frame17",  120, 1380,  855, C, "Steals 3% Mana"},
    {"Vampire",             K::Check,  "Frame17",  120, 1620, 1215, C, "Steals 5% Mana"},
    {"Leech",               K::Check,  "Frame17",  120, 1860, 1095, C, "Steals 3% Life"},

    {"Blood",               K::Check,  "Frame18",  120,  180, 1095, C, "Steals 5% Life"},
    {"Readyness",           K::Check,  "Frame18",  120,  420, 1455, C, "Quick Attack"},
    {"Swiftness",           K::Check,  "Frame18",  120,  660, 1335, C, "Fast Attack"},
    {"Speed",               K::Check,  "Frame18",  120,  900, 1095, C, "Faster Attack"},
    {"Haste",               K::Check,  "Frame18",  120, 1140, 1095, C, "Fastest Attack"},
    {"Balance",             K::Check,  "Frame18",  120, 1380, 1215, C, "Fast Hit Recovery"},
    {"Stability",           K::Check,  "Frame18",  120, 1620, 1215, C, "Faster Hit Recovery"},
    {"Harmony",             K::Check,  "Frame18",  120, 1860, 1275, C, "Fastest Hit Recovery"},

    {"FastBlock",           K::Check,  "Frame19",  120,  180, 1395, C, "Fast Block"},
    {"Thunder",             K::Check,  "Frame19",  120,  420, 1275, C, "Lightning Arrows"},
    {"Thorns",              K::Check,  "Frame19",  120,  660, 1155, C, "Attacker Takes 1-3 Damage"},
    {"Curruption",          K::Check,  "Frame19",  120,  900, 1335, C, "Mana = 0"},
    {"Thieves",             K::Check,  "Frame19",  120, 1140, 1215, C, "Absorbes Half Trap Damage"},
    {"NotUsed6",            K::Check,  "Frame19",  120, 1380, 1335, C, "Unknown"},
    {"Demons",              K::Check,  "Frame19",  120, 1620, 2655, C, "+200% Damage To Demons"},
    {"AllResist",           K::Check,  "Frame19",  120, 1860, 1815, C, "All Restance = 0"},

    {"Doppel",              K::Check,  "Frame15",  120,  180, 1515, C, "Creats more enemies you hit"},
    {"Identified",          K::Check,  "Frame15",  120,  480,  975, C, "Sets Identifiy Item"},
    {"Usable",              K::Check,  "Frame15",  120,  720, 1155, C, "Can Use Item"},
    {"LightRad",            K::Text,   "Frame15",  120, 1020,  435, T, "Light Radius of Item",                  "Light Radius %",    660, 1335},

    // Doppelgangers, bit 0x10 of the same byte, stays on "Other".
    {"Devastation",         K::Check,  "Frame22",  120,  180, 1575, C, "5% Chance of Triple Damage"},
    {"Decay",               K::Check,  "Frame22",  120,  420, 1215, C, "Damage Bonus that Shrinks with Use"},
    {"Peril",               K::Check,  "Frame22",  120,  660, 1095, C, "Double Damage to Monsters, Hurts You Too"},
    {"Jesters",             K::Check,  "Frame22",  120,  900, 1275, C, "Random Damage"},
    {"DemonAC",             K::Check,  "Frame22",  120, 1140, 1815, C, "Extra Armor Class Against Demons"},
    {"UndeadAC",            K::Check,  "Frame22",  120, 1380, 1815, C, "Extra Armor Class Against Undead"},

    {"StrenghtBonus",       K::Text,   "Frame5",   120,  180,  855, T, "Takes or Adds to Strenght",             "Strenght",         1080,  675},
    {"MagicBonus",          K::Text,   "Frame5",   120,  540,  855, T, "Takes or Adds to Magic",                "Magic",            1080,  555},
    {"DexterityBonus",      K::Text,   "Frame5",   120,  900,  855, T, "Takes or Adds to Dexterity",            "Dexterity",        1080,  735},
    {"VitalityBonus",       K::Text,   "Frame5",   120, 1260,  855, T, "Takes or Adds to Vitality",             "Vitality",         1080,  555},
    {"ResistFire",          K::Text,   "Frame9",   120,  180,  435, T, "Resistance to Fire",                    "Resist Fire %",     660, 1335},
    {"ResistLightning",     K::Text,   "Frame9",   120,  540,  435, T, "Resistance to Lightning",               "Resist Lightning %", 660, 1335},
    {"ResistMagic",         K::Text,   "Frame9",   120,  900,  435, T, "Resistance to Magic",                   "Resist Magic %",    660, 1335},
    {"StrenghtRequired",    K::Text,   "Frame6",   120,  180,  435, T, "Required Strenght",                     "Req Strenght",      660, 1335},
    {"MagicRequired",       K::Text,   "Frame6",   120,  540,  435, T, "Required Magic",                        "Req Magic",         660, 1335},
    {"DexterityRequired",   K::Text,   "Frame6",   120,  900,  435, T, "Required Dexterity",                    "Req Dexterity",     660, 1335},
    {"VitalityRequired",    K::Text,   "Frame6",   120, 1260,  435, T, "Required Vitality",                     "Req Vitality",      660, 1335},
    {"HitPointBonus",       K::Text,   "Frame13",  120,  180,  855, T, "Takes or Adds to total Hit Points",     "Hit Points",       1080,  975},
    {"ManaBonus",           K::Text,   "Frame13",  120,  540,  855, T, "Takes or Adds to total Mana",           "Mana",             1080,  855},

    {"MinDamage",           K::Text,   "Frame7",   120,  180,  855, T, "Minimum Damage the Item can do",        "Min Damage",       1080,  975},
    {"MaxDamage",           K::Text,   "Frame7",   120,  540,  855, T, "Maximum Damage the Item can do",        "Max Damage",       1080, 1035},
    {"ExtraDamage",         K::Text,   "Frame7",   120,  900,  855, T, "Takes or Adds xx% to total Damage",     "Extra Damage",     1080, 1335},
    {"PlusDamage",          K::Text,   "Frame7",   120, 1260,  855, T, nullptr,                                 "Extra Damage %",   1080, 1575},
    {"MinFireDamage",       K::Text,   "Frame8",   120,  180,  855, T, "Minimum Fire Damage of Item",           "Min Fire Damage",  1080, 1815},
    {"MaxFireDamage",       K::Text,   "Frame8",   120,  540,  855, T, "Maximum Fire Damage of Item",           "Max Fire Damage",  1080, 1815},
    {"MinLightningDamage",  K::Text,   "Frame8",   120,  900,  855, T, "Minimum Lightning Damage of Item",      "Min Lightning Damage", 1080, 1815},
    {"MaxLightningDamage",  K::Text,   "Frame8",   120, 1260,  855, T, "Maximum Lightning Damage of Item",      "Max Lightning Damage", 1080, 1815},
    {"ArmorClass",          K::Text,   "Frame14",  120,  180,  855, T, "Takes or Adds to Armor Class",          "Armor Class",      1080,  915},
    {"ArmorClassBonus",     K::Text,   "Frame14",  120,  540,  855, T, "Takes or Adds xx% to Armor Class",      "Armor Class %",    1080, 1275},
    {"TargetAC",            K::Text,   "Frame14",  120,  900,  855, T, "Lowers the armour of the monster hit",  "Target AC -",      1080,  975},
    {"CurrentDur",          K::Text,   "Frame20",  120,  180,  435, T, "Current Duribality",                    "Current Dur",       660,  855},
    {"MaxDur",              K::Text,   "Frame20",  120,  540,  435, T, "Maximum Duribality",                    "Max Dur",           660,  675},
    {"Indest",              K::Check,  "Frame20", 2580,  420, 1335, C, "Makes Item Indestructuble"},
    {"RecDamage",           K::Text,   "Frame20",  120,  900,  855, T, "Takes or Adds Damage from Enermies",    "Damage To You",    1080, 1515},
    {"ChanceToHit",         K::Text,   "Frame20",  120, 1260,  855, T, "Takes or Adds to Chance to Hit",        "Chance To Hit %",  1080, 1455},

    {"Frame1",              K::Group,  "Frame21",  120,  180, 4275, 1875, nullptr,                              "Key Generater Code"},
    {"Key1",                K::Text,   "Frame1",   120,  240,  435, T, "Unknown"},
    {"Key2",                K::Text,   "Frame1",   660,  240,  435, T, "Unknown"},
    {"Key3",                K::Text,   "Frame1",  1200,  240,  435, T, "Unknown"},
    {"Key4",                K::Text,   "Frame1",  1740,  240,  435, T, "Unknown"},
    {"Key5",                K::Text,   "Frame1",  2280,  240,  435, T, "Unknown"},
    {"Key6",                K::Text,   "Frame1",  2820,  240,  435, T, "Unknown"},
    {"Key7",                K::Text,   "Frame1",   120,  600,  435, T, "Unknown"},
    {"Key8",                K::Text,   "Frame1",   660,  600,  435, T, "Unknown"},
    {"Key9",                K::Text,   "Frame1",  1200,  600,  435, T, "Unknown"},
    {"Key10",               K::Text,   "Frame1",  1740,  600,  435, T, "Unknown"},
    {"Key11",               K::Text,   "Frame1",  2280,  600,  435, T, "Unknown"},
    {"Key12",               K::Text,   "Frame1",  2820,  600,  435, T, "Unknown"},
    {"Key13",               K::Text,   "Frame1",   120,  960,  435, T, "Unknown"},
    {"Key14",               K::Text,   "Frame1",   660,  960,  435, T, "Unknown"},
    {"Key15",               K::Text,   "Frame1",  1200,  960,  435, T, "Unknown"},
    {"Key16",               K::Text,   "Frame1",  1740,  960,  435, T, "Unknown"},
    {"Key17",               K::Text,   "Frame1",  2280,  960,  435, T, "Unknown"},
    {"Key18",               K::Text,   "Frame1",  2820,  960,  435, T, "Unknown"},
    {"Key19",               K::Text,   "Frame1",   120, 1320,  855, T, "Unknown"},
    {"Key20",               K::Text,   "Frame1",  1080, 1320,  855, T, "Unknown"},
};

// Tab controls in focus order; the window shows Tab2 and Tab4 side by side,
// and Tab3 and Tab5 below them.
constexpr TabRow TabTable[] = {
    {"Tab1",   60,   60, 7935, 1095, 7695,  615},
    {"Tab2",   60, 1200, 4785, 2655, 4545, 2175},
    {"Tab4", 4920, 1200, 3075, 2655, 2835, 2175},
    {"Tab3",   60, 3900, 3435, 2115, 3195, 1635},
    {"Tab5", 3600, 3900, 4395, 2115, 4155, 1635},
};

// Rows of one tab stand together, and the tabs follow TabTable's order. The order of pages is
// separate from the focus order: Tab1 lists Identified before Unidentified, while ControlTable
// puts the controls of Frame2, the unidentified page, before those of Frame3. Each frame stands on
// one row only, so a control leads to a single page and a single tab: TextColor sits in Frame12,
// which is the Item page of Tab2.
constexpr PageRow PageTable[] = {
    {"Tab1", "Identified", "Frame3"},
    {"Tab1", "Unidentified", "Frame2"},
    {"Tab2", "Item", "Frame12"},
    {"Tab2", "Item Speacal", "Frame11"},
    {"Tab2", "Magic", "Frame16"},
    {"Tab2", "Prefix/Suffix", "Frame10"},
    {"Tab2", "Unknown", "Frame21"},
    {"Tab4", "Speacal A", "Frame4"},
    {"Tab4", "B", "Frame17"},
    {"Tab4", "C", "Frame18"},
    {"Tab4", "D", "Frame19"},
    {"Tab4", "Other", "Frame15"},
    {"Tab4", "Hellfire", "Frame22"},
    {"Tab3", "Bonus", "Frame5"},
    {"Tab3", "Resist", "Frame9"},
    {"Tab3", "Required", "Frame6"},
    {"Tab3", "HP/Mana", "Frame13"},
    {"Tab5", "Damage", "Frame7"},
    {"Tab5", "Fire/Light Damage", "Frame8"},
    {"Tab5", "Armor", "Frame14"},
    {"Tab5", "Dur/Other", "Frame20"},
};

using M = MenuKind;
// Parents stand above their entries, File before New and Recent before LastFile0, so one pass from
// the top meets each parent first. A ctrlKey of 0 is the number zero, not the digit. CopyCode and
// PasteCode end in true, which makes them Ctrl+Shift+C and Ctrl+Shift+V and leaves plain Ctrl+C
// and Ctrl+V to the text boxes' own copy and paste. A command takes nothing but the Editor, so the
// LastFile lambdas hold their slot number in their code; they must capture nothing, or they would
// not convert to a plain function pointer.
constexpr MenuRow MenuTable[] = {
    {"File",      M::Title,     nullptr,  "&File", 0,   nullptr},
    {"New",       M::Command,   "File",   nullptr, 'N', app::New_Click},
    {"Load",      M::Command,   "File",   nullptr, 'O', app::Load_Click},
    {"Reload",    M::Command,   "File",   nullptr, 'R', app::Reload_Click},
    {"OpenSaved", M::Command,   "File",   nullptr, 0,   app::OpenSavedGame_Click},
    {"PutSaved",  M::Command,   "File",   nullptr, 0,   app::PutItemIntoSave_Click},
    {"Space3",    M::Separator, "File",   nullptr, 0,   nullptr},
    {"Save",      M::Command,   "File",   nullptr, 'S', app::Save_Click},
    {"SaveAs",    M::Command,   "File",   nullptr, 'A', app::SaveAs_Click},
    {"space1",    M::Separator, "File",   nullptr, 0,   nullptr},
    {"Recent",    M::Submenu,   "File",   nullptr, 0,   nullptr},
    {"LastFile0", M::Command,   "Recent", nullptr, 0,   nullptr},
    {"LastFile1", M::Command,   "Recent", nullptr, 0,   [](Editor& ed) { app::LastFile_Click(ed, 1); }},
    {"LastFile2", M::Command,   "Recent", nullptr, 0,   [](Editor& ed) { app::LastFile_Click(ed, 2); }},
    {"LastFile3", M::Command,   "Recent", nullptr, 0,   [](Editor& ed) { app::LastFile_Click(ed, 3); }},
    {"LastFile4", M::Command,   "Recent", nullptr, 0,   [](Editor& ed) { app::LastFile_Click(ed, 4); }},
    {"space2",    M::Separator, "File",   nullptr, 0,   nullptr},
    {"Exit",      M::Command,   "File",   nullptr, 'X', app::Exit_Click},
    {"Edit",      M::Title,     nullptr,  "&Edit", 0,   nullptr},
    {"CopyCode",  M::Command,   "Edit",   nullptr, 'C', app::CopyItemCode_Click, true},
    {"PasteCode", M::Command,   "Edit",   nullptr, 'V', app::PasteItemCode_Click, true},
    {"CopyDescription", M::Command, "Edit", nullptr, 0, app::CopyDescription_Click},
    {"Help",      M::Title,     nullptr,  "&Help", 0,   nullptr},
    {"About",     M::Command,   "Help",   nullptr, 0,   app::About_Click},
};

} // namespace

// Row order matters here as much as the values, since it is the focus order; a new control goes
// where the keyboard should reach it. Rows are filled in by position, and left, top, width and
// height are all ints, so two swapped numbers still compile. A row without a tool tip but with a
// label must write nullptr to reach the label, as PlusDamage does; a row that stops early gets no
// label and zero label measures. Frame1 stands before Key1 to Key20, the controls it holds.
std::span<const ControlRow> controls()
{
    // The span takes its length from the array, so a new row needs no count changed anywhere. It
    // only points at the table, which lives as long as the program, so a caller may keep it.
    return ControlTable;
}

// The rows fit together by their numbers, so a changed width must be followed through its
// neighbours. Tab2 ends at 60 + 4785 = 4845 and Tab4 starts at 4920, a gap of 75 twips; Tab4 then
// ends at 7995, as do Tab1 above and Tab5 below, 30 short of ClientWidth. The lower pair ends at
// 3900 + 2115 = 6015, inside ClientHeight of 6030.
std::span<const TabRow> tabs()
{
    // The last two numbers of a row follow from the tab's size: a frame starts at FrameLeft and
    // FrameTop and leaves 120 twips at the right and below. For Tab2 that is 4785 - 120 - 120 =
    // 4545 and 2655 - 360 - 120 = 2175.
    return TabTable;
}

// A page carries no measures, because all pages of a tab share the frame size in its TabTable row.
// A page that needs more room therefore means a larger tab and larger frames for its sister pages
// too. A new page needs a frame name not used yet, and control rows that name it as their
// container.
std::span<const PageRow> pages()
{
    // The table is a compile-time constant, filled before any code runs, so this can be called
    // even while other files' globals are being set up.
    return PageTable;
}

// A null command does not mean the same for each kind: titles, separators and the Recent submenu
// have none by nature, while LastFile0 is a command row without one. Whoever walks the rows must
// test the pointer before calling it. Only titles have a caption here; for other entries that show
// one, the name is the key to it in the field model, so renaming a row can lose its caption.
std::span<const MenuRow> menus()
{
    // The rows hold pointers to functions and no Editor, so the table does not depend on a window;
    // the Editor comes in only when a command is called.
    return MenuTable;
}

} // namespace vandrel::ui::layout
