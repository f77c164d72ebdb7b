// The main window against its design: every control's place, size, tool tip,
// caption label and typing limit, the tab controls and their pages, the focus
// order, the menus, and captions that fit their boxes.

#include "UiFixture.h"

#include "ui/AboutBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStyleOptionButton>
#include <QTabBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Holds the window's design as tables and compares the real window with them. Design describes
// single controls, Tabs the tab controls with their pages, and FocusOrder the way of the Tab key;
// rect() turns the tables' twips into pixels for the geometry checks. A test gets a new, started
// window from init() and loses it in cleanup(), so what one test types or brings forward cannot
// reach the next. Most checks run on a window that is not shown, which is why they ask
// isVisibleTo() about a parent and not isVisible().
constexpr int NoLimit = 0;
// Marks rows that are not typed into. It must differ from NoLimit: typingStopsAtTheLimit() skips
// NotText rows but types forty characters into NoLimit ones.
constexpr int NotText = -1;

// The design, in twips, as the window was drawn.  Label: the caption label on
// the same row (nullptr: none of its own).
struct Designed {
    // The object name of the widget. For rows with a typing limit or NoLimit it is also the name
    // under which the editor's fields are searched.
    const char* name;
    const char* parent;
    // Relative to the parent widget, not to the window, as QWidget::geometry() is.
    int left, top, width, height;
    // nullptr means that the tool tip must be empty, not that it goes unchecked.
    const char* toolTip;
    int maxLength;
    // The defaults let a row without a caption label end after maxLength. The label's top and
    // height are not stored, because controlsStandWhereDesigned() derives them from the control's
    // top.
    const char* label = nullptr;
    int labelLeft = 0, labelWidth = 0;
};

// Heights shared by many rows, in twips: T is 285 / 15 = 19 pixels for text boxes, L is 21 for
// lists and C is 13 for check boxes.
constexpr int T = 285, L = 315, C = 195;

// IDName, for example, must stand in Frame3 at (44, 16) with a size of 365 x 19 pixels, take 62
// characters, and have a label "Name" at (8, 20), 33 pixels wide. Texts are compared letter for
// letter, down to the space that ends "Item Class ". GraphicText(0) and GraphicImage share a
// corner because one is shown in place of the other; the same goes for GraphicText(1) and
// SpellGraphic.
const Designed Design[] = {
    {"IDName", "Frame3", 660, 240, 5475, T, "Identified Name", 62, "Name", 120, 495},
    {"IDGold", "Frame3", 6720, 240, 855, T, "Identified Gold", 9, "Gold", 6300, 375},
    {"UIDName", "Frame2", 660, 240, 5475, T, "Unidentified Name", 62, "Name", 120, 495},
    {"UnIDGold", "Frame2", 6720, 240, 855, T, "Unidentified Gold", 9, "Gold", 6300, 375},

    {"Graphic", "Frame12", 120, 240, 3135, L, "Graphic Name of the Item", NotText, "Graphic", 3300, 615},
    {"ItemTypeList", "Frame12", 1080, 600, 2175, L, "Tells you what type the Item is", NotText, "Item Type", 3300, 795},
    {"GraphicText(0)", "Frame12", 120, 660, 735, 915, nullptr, NotText},
    {"GraphicImage", "Frame12", 120, 660, 930, 1350, "Current Selected Item", NotText},
    {"ItemPlacement", "Frame12", 1080, 960, 2175, L, "Tells you how the Item is used", NotText, "Placment", 3300, 735},
    {"ItemCodeList", "Frame12", 1080, 1320, 2175, L, "Item Code", NotText, "Item Code", 3300, 795},
    {"TextColor", "Frame12", 2160, 1680, 1095, L, "Text Color of Item", NotText, "Text Color", 3300, 735},

    {"ItemClassList", "Frame11", 120, 240, 3015, L, "Item Class ", NotText},
    {"ItemClass", "Frame11", 3180, 240, 435, T, "Item Class", 3, "Item Class", 3660, 735},
    {"MagicTypeList", "Frame11", 120, 600, 3015, L, "Magic Type", NotText},
    {"MagicType", "Frame11", 3180, 600, 435, T, "Magic Type", 3, "Magic Type", 3660, 855},
    {"ShowStUnList", "Frame11", 120, 960, 3015, L, "Unique", NotText},
    {"ShowStatsUnique", "Frame11", 3180, 960, 435, T, "Unique", 3, "Unique", 3660, 615},

    {"SpellName", "Frame16", 120, 240, 3135, L, "Spell Name of the Item", NotText, "Spell Name", 3300, 915},
    {"CurrentCharges", "Frame16", 2340, 600, 855, T, "Shows how meny Charges it has Left", 9, "Current Charges", 3300, 1215},
    {"GraphicText(1)", "Frame16", 120, 660, 735, 915, nullptr, NotText},
    {"SpellGraphic", "Frame16", 120, 660, 705, 705, "Current Selected Spell", NotText},
    {"MaxCharges", "Frame16", 2340, 960, 855, T, "Shows Maximum Number of Charges", 9, "Max Charges", 3300, 1035},
    {"SpellBonus", "Frame16", 2760, 1320, 435, T, "Takes or Adds xx to All Spells", 4, "Spell Level", 3300, 975},

    {"PrefixList", "Frame10", 120, 240, 3135, L, "Prefix List", NotText},
    {"Prefix", "Frame10", 3300, 240, 435, T, "Prefix", 3, "Prefix", 3780, 495},
    {"SuffixList", "Frame10", 120, 600, 3135, L, "Suffix List", NotText},
    {"Suffix", "Frame10", 3300, 600, 435, T, "Suffix", 3, "Suffix", 3780, 495},
    {"NameType1List", "Frame10", 120, 960, 735, L, "Multiplier 1 List", NotText},
    {"NameTypeSub1List", "Frame10", 900, 960, 2355, L, "Multiplier 1 Sub List", NotText},
    {"NameType1", "Frame10", 3300, 960, 435, T, "Multiplier 1", 3, "Multiplier1", 3780, 675},
    {"NameType2List", "Frame10", 120, 1320, 735, L, "Multiplier 2 List", NotText},
    {"NameTypeSub2List", "Frame10", 900, 1320, 2355, L, "Multiplier 2 Sub List", NotText},
    {"NameType2", "Frame10", 3300, 1320, 435, T, "Multiplier 2", 3, "Multiplier2", 3780, 735},

    {"Frame1", "Frame21", 120, 180, 4275, 1875, nullptr, NotText},
    {"Key1", "Frame1", 120, 240, 435, T, "Unknown", 3},
    {"Key2", "Frame1", 660, 240, 435, T, "Unknown", 3},
    {"Key3", "Frame1", 1200, 240, 435, T, "Unknown", 3},
    {"Key4", "Frame1", 1740, 240, 435, T, "Unknown", 3},
    {"Key5", "Frame1", 2280, 240, 435, T, "Unknown", 3},
    {"Key6", "Frame1", 2820, 240, 435, T, "Unknown", 3},
    {"Key7", "Frame1", 120, 600, 435, T, "Unknown", 3},
    {"Key8", "Frame1", 660, 600, 435, T, "Unknown", 3},
    {"Key9", "Frame1", 1200, 600, 435, T, "Unknown", 3},
    {"Key10", "Frame1", 1740, 600, 435, T, "Unknown", 3},
    {"Key11", "Frame1", 2280, 600, 435, T, "Unknown", 3},
    {"Key12", "Frame1", 2820, 600, 435, T, "Unknown", 3},
    {"Key13", "Frame1", 120, 960, 435, T, "Unknown", 3},
    {"Key14", "Frame1", 660, 960, 435, T, "Unknown", 3},
    {"Key15", "Frame1", 1200, 960, 435, T, "Unknown", 3},
    {"Key16", "Frame1", 1740, 960, 435, T, "Unknown", 3},
    {"Key17", "Frame1", 2280, 960, 435, T, "Unknown", 3},
    {"Key18", "Frame1", 2820, 960, 435, T, "Unknown", 3},
    {"Key19", "Frame1", 120, 1320, 855, T, "Unknown", NoLimit},
    {"Key20", "Frame1", 1080, 1320, 855, T, "Unknown", 9},

    {"Infra", "Frame4", 120, 180, 1395, C, "Gives you Infravision all the time", NotText},
    {"RndLifest", "Frame4", 120, 420, 2115, C, "Random Lifestealing", NotText},
    {"RndSpeedArr", "Frame4", 120, 660, 2295, C, "Random Speed Arrows", NotText},
    {"Burning", "Frame4", 120, 900, 1155, C, "Fire Arrows", NotText},
    {"ExtraFireDam", "Frame4", 120, 1140, 1935, C, "Extra Fire Damage", NotText},
    {"ExtraLightDam", "Frame4", 120, 1380, 2355, C, "Extra Lightning Damage", NotText},
    {"LoseHitPoints", "Frame4", 120, 1620, 2475, C, "Lose 1-2 Hit Points Every 1-2 Secs", NotText},
    {"NotUsed1", "Frame4", 120, 1860, 1335, C, "Unknown", NotText},
    {"NotUsed2", "Frame17", 120, 180, 1335, C, "Unknown", NotText},
    {"MArrows", "Frame17", 120, 420, 2175, C, "Shoot 3 Arrows Per Shot", NotText},
    {"NotUsed4", "Frame17", 120, 660, 2535, C, "Unknown", NotText},
    {"Bear", "Frame17", 120, 900, 975, C, "Knocks Target Back", NotText},
    {"NotUsed5", "Frame17", 120, 1140, 1335, C, "Unknown", NotText},
    {"Bat", "Frame17", 120, 1380, 855, C, "Steals 3% Mana", NotText},
    {"Vampire", "Frame17", 120, 1620, 1215, C, "Steals 5% Mana", NotText},
    {"Leech", "Frame17", 120, 1860, 1095, C, "Steals 3% Life", NotText},
    {"Blood", "Frame18", 120, 180, 1095, C, "Steals 5% Life", NotText},
    {"Readyness", "Frame18", 120, 420, 1455, C, "Quick Attack", NotText},
    {"Swiftness", "Frame18", 120, 660, 1335, C, "Fast Attack", NotText},
    {"Speed", "Frame18", 120, 900, 1095, C, "Faster Attack", NotText},
    {"Haste", "Frame18", 120, 1140, 1095, C, "Fastest Attack", NotText},
    {"Balance", "Frame18", 120, 1380, 1215, C, "Fast Hit Recovery", NotText},
    {"Stability", "Frame18", 120, 1620, 1215, C, "Faster Hit Recovery", NotText},
    {"Harmony", "Frame18", 120, 1860, 1275, C, "Fastest Hit Recovery", NotText},
    {"FastBlock", "Frame19", 120, 180, 1395, C, "Fast Block", NotText},
    {"Thunder", "Frame19", 120, 420, 1275, C, "Lightning Arrows", NotText},
    {"Thorns", "Frame19", 120, 660, 1155, C, "Attacker Takes 1-3 Damage", NotText},
    {"Curruption", "Frame19", 120, 900, 1335, C, "Mana = 0", NotText},
    {"Thieves", "Frame19", 120, 1140, 1215, C, "Absorbes Half Trap Damage", NotText},
    {"NotUsed6", "Frame19", 120, 1380, 1335, C, "Unknown", NotText},
    {"Demons", "Frame19", 120, 1620, 2655, C, "+200% Damage To Demons", NotText},
    {"AllResist", "Frame19", 120, 1860, 1815, C, "All Restance = 0", NotText},

    {"Doppel", "Frame15", 120, 180, 1515, C, "Creats more enemies you hit", NotText},
    {"Identified", "Frame15", 120, 480, 975, C, "Sets Identifiy Item", NotText},
    {"Usable", "Frame15", 120, 720, 1155, C, "Can Use Item", NotText},
    {"LightRad", "Frame15", 120, 1020, 435, T, "Light Radius of Item", 4, "Light Radius %", 660, 1335},

    {"Devastation", "Frame22", 120, 180, 1575, C, "5% Chance of Triple Damage", NotText},
    {"Decay", "Frame22", 120, 420, 1215, C, "Damage Bonus that Shrinks with Use", NotText},
    {"Peril", "Frame22", 120, 660, 1095, C, "Double Damage to Monsters, Hurts You Too", NotText},
    {"Jesters", "Frame22", 120, 900, 1275, C, "Random Damage", NotText},
    {"DemonAC", "Frame22", 120, 1140, 1815, C, "Extra Armor Class Against Demons", NotText},
    {"UndeadAC", "Frame22", 120, 1380, 1815, C, "Extra Armor Class Against Undead", NotText},

    {"StrenghtBonus", "Frame5", 120, 180, 855, T, "Takes or Adds to Strenght", NoLimit, "Strenght", 1080, 675},
    {"MagicBonus", "Frame5", 120, 540, 855, T, "Takes or Adds to Magic", NoLimit, "Magic", 1080, 555},
    {"DexterityBonus", "Frame5", 120, 900, 855, T, "Takes or Adds to Dexterity", NoLimit, "Dexterity", 1080, 735},
    {"VitalityBonus", "Frame5", 120, 1260, 855, T, "Takes or Adds to Vitality", NoLimit, "Vitality", 1080, 555},
    {"ResistFire", "Frame9", 120, 180, 435, T, "Resistance to Fire", NoLimit, "Resist Fire %", 660, 1335},
    {"ResistLightning", "Frame9", 120, 540, 435, T, "Resistance to Lightning", NoLimit, "Resist Lightning %", 660, 1335},
    {"ResistMagic", "Frame9", 120, 900, 435, T, "Resistance to Magic", NoLimit, "Resist Magic %", 660, 1335},
    {"StrenghtRequired", "Frame6", 120, 180, 435, T, "Required Strenght", 4, "Req Strenght", 660, 1335},
    {"MagicRequired", "Frame6", 120, 540, 435, T, "Required Magic", 4, "Req Magic", 660, 1335},
    {"DexterityRequired", "Frame6", 120, 900, 435, T, "Required Dexterity", 4, "Req Dexterity", 660, 1335},
    {"VitalityRequired", "Frame6", 120, 1260, 435, T, "Required Vitality", NoLimit, "Req Vitality", 660, 1335},
    {"HitPointBonus", "Frame13", 120, 180, 855, T, "Takes or Adds to total Hit Points", NoLimit, "Hit Points", 1080, 975},
    {"ManaBonus", "Frame13", 120, 540, 855, T, "Takes or Adds to total Mana", NoLimit, "Mana", 1080, 855},

    {"MinDamage", "Frame7", 120, 180, 855, T, "Minimum Damage the Item can do", NoLimit, "Min Damage", 1080, 975},
    {"MaxDamage", "Frame7", 120, 540, 855, T, "Maximum Damage the Item can do", NoLimit, "Max Damage", 1080, 1035},
    {"ExtraDamage", "Frame7", 120, 900, 855, T, "Takes or Adds xx% to total Damage", NoLimit, "Extra Damage", 1080, 1335},
    {"PlusDamage", "Frame7", 120, 1260, 855, T, nullptr, NoLimit, "Extra Damage %", 1080, 1575},
    {"MinFireDamage", "Frame8", 120, 180, 855, T, "Minimum Fire Damage of Item", NoLimit, "Min Fire Damage", 1080, 1815},
    {"MaxFireDamage", "Frame8", 120, 540, 855, T, "Maximum Fire Damage of Item", NoLimit, "Max Fire Damage", 1080, 1815},
    {"MinLightningDamage", "Frame8", 120, 900, 855, T, "Minimum Lightning Damage of Item", NoLimit, "Min Lightning Damage", 1080, 1815},
    {"MaxLightningDamage", "Frame8", 120, 1260, 855, T, "Maximum Lightning Damage of Item", NoLimit, "Max Lightning Damage", 1080, 1815},
    {"ArmorClass", "Frame14", 120, 180, 855, T, "Takes or Adds to Armor Class", 9, "Armor Class", 1080, 915},
    {"ArmorClassBonus", "Frame14", 120, 540, 855, T, "Takes or Adds xx% to Armor Class", 9, "Armor Class %", 1080, 1275},
    {"TargetAC", "Frame14", 120, 900, 855, T, "Lowers the armour of the monster hit", 9, "Target AC -", 1080, 975},
    {"CurrentDur", "Frame20", 120, 180, 435, T, "Current Duribality", 4, "Current Dur", 660, 855},
    {"Indest", "Frame20", 2580, 420, 1335, C, "Makes Item Indestructuble", NotText},
    {"MaxDur", "Frame20", 120, 540, 435, T, "Maximum Duribality", 4, "Max Dur", 660, 675},
    {"RecDamage", "Frame20", 120, 900, 855, T, "Takes or Adds Damage from Enermies", 9, "Damage To You", 1080, 1515},
    {"ChanceToHit", "Frame20", 120, 1260, 855, T, "Takes or Adds to Chance to Hit", 9, "Chance To Hit %", 1080, 1455},
};

// pages and frames run in parallel: the caption at an index belongs to the frame at the same
// index, and inFront is an index into both. The pages of one control share a single frame size.
struct DesignedTab {
    const char* name;
    int left, top, width, height, frameWidth, frameHeight;
    QStringList pages;
    QStringList frames;
    int inFront;
};

// Tab4 shows how a row is read: its inFront of 4 means that "Other" is the selected tab and
// Frame15 the visible frame when the window starts. The order of the rows carries no meaning for
// the checks.
const DesignedTab Tabs[] = {
    {"Tab1", 60, 60, 7935, 1095, 7695, 615, {"Identified", "Unidentified"}, {"Frame3", "Frame2"}, 1},
    {"Tab2", 60, 1200, 4785, 2655, 4545, 2175, {"Item", "Item Speacal", "Magic", "Prefix/Suffix", "Unknown"},
     {"Frame12", "Frame11", "Frame16", "Frame10", "Frame21"}, 0},
    {"Tab4", 4920, 1200, 3075, 2655, 2835, 2175, {"Speacal A", "B", "C", "D", "Other", "Hellfire"},
     {"Frame4", "Frame17", "Frame18", "Frame19", "Frame15", "Frame22"}, 4},
    {"Tab3", 60, 3900, 3435, 2115, 3195, 1635, {"Bonus", "Resist", "Required", "HP/Mana"}, {"Frame5", "Frame9", "Frame6", "Frame13"}, 0},
    {"Tab5", 3600, 3900, 4395, 2115, 4155, 1635, {"Damage", "Fire/Light Damage", "Armor", "Dur/Other"}, {"Frame7", "Frame8", "Frame14", "Frame20"}, 0},
};

// The Tab key's way through the window, with VitalityRequired last of all.
const QStringList FocusOrder = [] {
    // Unidentified comes before identified here, unlike the order of the tabs in Tab1.
    // VitalityRequired is left out of its group, between DexterityRequired and HitPointBonus,
    // since its turn comes at the very end.
    QStringList order{"UIDName", "UnIDGold", "IDName", "IDGold", "Graphic", "ItemTypeList", "ItemPlacement", "ItemCodeList", "TextColor",
                      "ItemClassList", "ItemClass", "MagicTypeList", "MagicType", "ShowStUnList", "ShowStatsUnique", "SpellName",
                      "CurrentCharges", "MaxCharges", "SpellBonus", "PrefixList", "Prefix", "SuffixList", "Suffix", "NameType1List",
                      "NameTypeSub1List", "NameType1", "NameType2List", "NameTypeSub2List", "NameType2", "Infra", "RndLifest", "RndSpeedArr",
                      "Burning", "ExtraFireDam", "ExtraLightDam", "LoseHitPoints", "NotUsed1", "NotUsed2", "MArrows", "NotUsed4", "Bear",
                      "NotUsed5", "Bat", "Vampire", "Leech", "Blood", "Readyness", "Swiftness", "Speed", "Haste", "Balance", "Stability",
                      "Harmony", "FastBlock", "Thunder", "Thorns", "Curruption", "Thieves", "NotUsed6", "Demons", "AllResist", "Doppel",
                      "Identified", "Usable", "LightRad", "Devastation", "Decay", "Peril", "Jesters", "DemonAC", "UndeadAC",
                      "StrenghtBonus", "MagicBonus", "DexterityBonus", "VitalityBonus", "ResistFire", "ResistLightning", "ResistMagic", "StrenghtRequired", "MagicRequired", "DexterityRequired",
                      "HitPointBonus", "ManaBonus", "MinDamage", "MaxDamage", "ExtraDamage", "PlusDamage", "MinFireDamage", "MaxFireDamage",
                      "MinLightningDamage", "MaxLightningDamage", "ArmorClass", "ArmorClassBonus", "TargetAC", "CurrentDur", "MaxDur", "Indest",
                      "RecDamage", "ChanceToHit"};
    // Adds Key1 to Key20 after ChanceToHit, both ends included.
    for (int k = 1; k <= 20; ++k)
        order << QStringLiteral("Key%1").arg(k);
    // The tab controls follow the fields. Their names stand for the tab bars inside them, which
    // are what takes the focus; see focusName().
    return order << "Tab1" << "Tab2" << "Tab4" << "Tab3" << "Tab5" << "VitalityRequired";
}();

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips. The division drops any
// remainder, so a design value that is not a multiple of 15 comes out up to a pixel short.
QRect rect(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// Brings the page holding a widget to the front, as the user would.
void bringForward(QWidget* w)
{
    // Climbs from the widget to the window, looking at each step for a tab bar that is a direct
    // child of the parent; where there is one, child is the page. For Key1 the steps are Frame1,
    // then Frame21, whose parent Tab2 has the bar. The climb goes on after a hit, so a tab control
    // inside another page would have both brought forward.
    for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
        if (auto* bar = child->parentWidget()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The page's place among its QFrame siblings serves as the tab index, so the frames
            // must be children in tab order with no other QFrame, such as a QLabel, before them.
            // Frame21 is the fifth frame of Tab2 and gives index 4.
            const auto frames = child->parentWidget()->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
            bar->setCurrentIndex(static_cast<int>(frames.indexOf(qobject_cast<QFrame*>(child))));
        }
}

// The name the focus order knows a widget by: a tab bar is its tab control.
QString focusName(const QWidget* w)
{
    // The bar sits directly in its tab control, so the parent carries the name used in FocusOrder.
    return qobject_cast<const QTabBar*>(w) ? w->parentWidget()->objectName() : w->objectName();
}

} // namespace

// Qt Test calls init() and cleanup() around each test, and around each data row of
// noticesOrPictures(), so that test has the fixture's window alive beside its own.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }
    void init()
    {
        // Comes before the window is made, so that it starts without recent files or a game folder
        // from another test.
        m_env->forgetSettings();
        m_w = std::make_unique<WindowFixture>();
        QCOMPARE(m_w->start(), app::StartResult::Shown);
    }
    // Runs after a failed test as well, so a window with half-finished input is not carried over.
    void cleanup() { m_w.reset(); }

    void controlsStandWhereDesigned()
    {
        for (const Designed& d : Design) {
            const QString name = QString::fromLatin1(d.name);
            // Looks the control up through the fixture and not with findChild(), as pages are made
            // late and a control on a page not yet shown may not exist at first.
            auto* w = m_w->widget<QWidget>(name);
            QVERIFY2(w, d.name);
            QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(d.parent));
            QCOMPARE(w->geometry(), rect(d.left, d.top, d.width, d.height));
            QCOMPARE(w->toolTip(), QString::fromLatin1(d.toolTip ? d.toolTip : ""));
            if (d.label) {
                // The caption's top is 60 twips, or 4 pixels, below the control's top, and its
                // height is 13 pixels. For IDGold that gives (420, 20) with a size of 25 x 13.
                const QRect where = rect(d.labelLeft, d.top + 60, d.labelWidth, 195);
                bool found = false;
                // Text and place must match on the same label. The search stays among the parent's
                // direct children, because a caption such as "Name" occurs in both Frame3 and
                // Frame2.
                for (auto* l : w->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                    found = found || (l->text() == QString::fromLatin1(d.label) && l->geometry() == where);
                QVERIFY2(found, qPrintable(name + ": no caption label " + d.label));
            }
        }
        // The table has no column for a group box title, so the one in Design is checked by hand.
        QCOMPARE(m_w->widget<QGroupBox>("Frame1")->title(), QString("Key Generater Code"));
    }

    // Typing stops at the limit; a field without one takes any length.
    void typingStopsAtTheLimit()
    {
        for (const Designed& d : Design) {
            // Must come before the casts below, which expect a line edit and a text field; lists,
            // check boxes and pictures are neither.
            if (d.maxLength == NotText)
                continue;
            auto* box = m_w->widget<QLineEdit>(d.name);
            auto* field = dynamic_cast<TextField*>(m_w->ed().f.find(QString::fromLatin1(d.name)));
            // A box on a page behind another could not be typed into by a user, so its page is
            // brought forward first.
            bringForward(box);
            // Starts from empty text; otherwise characters already in the box would use up part of
            // the limit.
            field->setText(QString());
            // Two characters too many show that the limit holds: with a limit of 3, five are typed
            // and three must remain. Without a limit, 40 are typed and all 40 must stay. The digit
            // 1 is accepted by name and number fields alike.
            const int typed = d.maxLength == NoLimit ? 40 : d.maxLength + 2;
            QTest::keyClicks(box, QString(typed, QLatin1Char('1')));
            QCOMPARE(box->text().size(), d.maxLength == NoLimit ? typed : d.maxLength);
            // The keys go to the widget, so this shows that the field behind it follows what is
            // typed and is cut at the same place.
            QCOMPARE(field->text(), box->text());
        }
    }

    void tabControlsAndTheirPages()
    {
        for (const DesignedTab& t : Tabs) {
            auto* tab = m_w->widget<QWidget>(t.name);
            QVERIFY2(tab, t.name);
            // Compared as pointers: the tab controls lie directly on the central widget, which
            // their positions in the table are measured from.
            QCOMPARE(tab->parentWidget(), m_w->window->centralWidget());
            QCOMPARE(tab->geometry(), rect(t.left, t.top, t.width, t.height));
            auto* bar = tab->findChild<QTabBar*>();
            QStringList captions;
            for (int i = 0; i < bar->count(); ++i)
                captions << bar->tabText(i);
            // Comparing the whole lists catches a missing, extra or misplaced tab in one step.
            QCOMPARE(captions, t.pages);
            QCOMPARE(bar->currentIndex(), t.inFront);
            for (int i = 0; i < t.frames.size(); ++i) {
                // Direct children are enough, and required: a frame nested deeper would have its
                // geometry measured from another corner.
                auto* frame = tab->findChild<QFrame*>(t.frames[i], Qt::FindDirectChildrenOnly);
                QVERIFY2(frame, qPrintable(t.frames[i]));
                // The frames of a control lie on top of each other at (8, 24). That leaves rows 0
                // to 23 for the tab bar, and since QRect::bottom() is the last row inside the
                // rectangle, the check after this loop allows 23 at most.
                QCOMPARE(frame->geometry(), rect(120, 360, t.frameWidth, t.frameHeight));
                // isVisibleTo() tells whether the frame would be seen if the tab control were,
                // which works though the window is not shown. One frame passes as visible and the
                // others must be hidden.
                QCOMPARE(frame->isVisibleTo(tab), i == t.inFront);
            }
            // The tabs stay above the frames.
            QVERIFY(bar->geometry().bottom() < 360 / 15);
        }
    }

    // Pages are made as they are first shown, in any order; the Tab key's
    // order stays the designed one.
    void tabKeyFollowsTheDesignedOrder()
    {
        // Goes through the names from last to first, so that pages are asked for in an order far
        // from the designed one. An order that merely followed the making of the pages would then
        // fail below.
        for (auto name = FocusOrder.crbegin(); name != FocusOrder.crend(); ++name)
            QVERIFY2(m_w->widget<QWidget>(*name), qPrintable(*name));
        QStringList order;
        auto* first = m_w->widget<QWidget>(FocusOrder.first());
        QWidget* w = first;
        // The focus chain is a ring, so the walk ends when it is back at UIDName. Testing at the
        // end lets the first widget be recorded before it is compared with itself.
        do {
            const QString name = focusName(w);
            // The chain also holds widgets that Tab passes over, such as labels and frames, and
            // may hold helpers without a name in the list. These are skipped, and a name met twice
            // counts at its first place.
            if ((w->focusPolicy() & Qt::TabFocus) && FocusOrder.contains(name) && !order.contains(name))
                order << name;
            w = w->nextInFocusChain();
        } while (w != first);
        // Also fails when a control has lost its tab focus, because its name is then absent from
        // order.
        QCOMPARE(order, FocusOrder);
        // Pictures, notices, the group box and a caption label must not take the focus by click
        // either, hence NoFocus and not just the lack of TabFocus.
        for (const char* unfocused : {"GraphicText(0)", "GraphicImage", "SpellGraphic", "Frame1", "IDNameLabel"})
            QCOMPARE(m_w->widget<QWidget>(unfocused)->focusPolicy(), Qt::NoFocus);
    }

    void captionsFitTheirBoxes()
    {
        // findChildren() sees only widgets that exist, so without this the captions on pages not
        // yet shown would pass unmeasured.
        m_w->window->buildEveryPage();
        // Given the window as parent, so that it is deleted with the window if a check returns
        // before the delete at the end.
        auto* about = new ui::frmAbout(m_w->window.get());
        QList<QWidget*> windows{m_w->window.get(), about};
        for (QWidget* window : windows) {
            for (auto* label : window->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                const QFontMetrics fm(label->font());
                // The height of 1000 leaves wrapped text free to grow downwards, so the result
                // tells how many rows it really needs. Without word wrap the text stays on its
                // line and may come out wider than the label, which is the failure looked for.
                const QRect needed = fm.boundingRect(QRect(0, 0, label->width(), 1000), label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
                QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                         qPrintable(QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                                        .arg(label->objectName(), label->text())
                                        .arg(needed.width())
                                        .arg(needed.height())
                                        .arg(label->width())
                                        .arg(label->height())));
            }
            for (auto* box : window->findChildren<QCheckBox*>()) {
                QStyleOptionButton opt;
                opt.initFrom(box);
                opt.text = box->text();
                // Asks the style for the part of the check box left for text. The full width would
                // count the square and its gap as room and let a clipped caption pass.
                const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= room.width(), qPrintable(box->objectName()));
            }
        }
        // Every tab in one row inside its control, every caption whole.
        for (auto* bar : m_w->window->findChildren<QTabBar*>()) {
            const QString tab = bar->parentWidget()->objectName();
            // A bar that wants more width than its control has would scroll or shorten its tabs.
            QVERIFY2(bar->sizeHint().width() <= bar->parentWidget()->width(), qPrintable(tab));
            // Asks for 8 pixels beyond the text, so a caption 40 pixels wide needs a tab of at
            // least 48.
            for (int i = 0; i < bar->count(); ++i)
                QVERIFY2(bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + 8,
                         qPrintable(tab + ": " + bar->tabText(i)));
        }
        delete about;
    }

    void windowIsFixedInSizeAndCannotBeMaximized()
    {
        // The window is shown first, so that the layout has run and the central widget has its
        // final size.
        QVERIFY(m_w->show());
        // The outermost tab controls end at (3600 + 4395) / 15 = 533 across and (3900 + 2115) / 15
        // = 401 down, which leaves two pixels at the right and one at the bottom.
        QCOMPARE(m_w->window->centralWidget()->size(), QSize(535, 402));
        // Equal limits are what keeps the user from resizing; the missing maximize button alone
        // would not.
        QCOMPARE(m_w->window->minimumSize(), m_w->window->maximumSize());
        const Qt::WindowFlags flags = m_w->window->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(m_w->window->windowTitle(), QString("Vandrel"));
        QVERIFY(!m_w->window->windowIcon().isNull());
        // At 948 pixels the line is longer than the central widget is wide, so it has no visible
        // right end.
        QCOMPARE(m_w->widget<QWidget>("Line1")->geometry(), QRect(0, 0, 948, 1));
    }

    void menusAsDesigned()
    {
        // An empty caption stands for a separator, and an empty key sequence means that the action
        // must have no shortcut.
        struct Entry {
            const char* name;
            QString caption;
            QKeySequence shortcut;
        };
        // In menu order. The position matters beyond this list: Reload is looked up as actions[2]
        // and Recent as actions[10] further down, so an entry added above them shifts those
        // numbers too.
        const QList<Entry> file{{"New", "&New Item", QKeySequence("Ctrl+N")},
                                {"Load", "&Load Item", QKeySequence("Ctrl+O")},
                                {"Reload", "R&eload Item", QKeySequence("Ctrl+R")},
                                {"OpenSaved", "Open Sa&ved Game...", {}},
                                {"PutSaved", "&Put Item into Saved Game...", {}},
                                {"NewGameItem", "New Item by the &Game's Rules...", {}},
                                {"Space3", "", {}},
                                {"Save", "&Save Item", QKeySequence("Ctrl+S")},
                                {"SaveAs", "Save Item &As", QKeySequence("Ctrl+A")},
                                {"space1", "", {}},
                                {"Recent", "&Recent Files", {}},
                                {"space2", "", {}},
                                {"Exit", "E&xit", QKeySequence("Ctrl+X")}};
        const QList<QAction*> top = m_w->window->menuBar()->actions();
        // The counts are compared before indexing here and below, because a failed QCOMPARE leaves
        // the function and so keeps the indexes in range.
        QCOMPARE(top.size(), 5);
        QCOMPARE(top[0]->text(), QString("&File"));
        QCOMPARE(top[1]->text(), QString("&Edit"));
        QCOMPARE(top[2]->text(), QString("&View"));
        QCOMPARE(top.last()->text(), QString("&Help"));
        QCOMPARE(top[3]->text(), QString("&Options"));
        const QList<QAction*> actions = top[0]->menu()->actions();
        QCOMPARE(actions.size(), file.size());
        for (int i = 0; i < file.size(); ++i) {
            QCOMPARE(actions[i]->objectName(), QString(file[i].name));
            // Separators are named and checked like other entries, but their text is not compared.
            QCOMPARE(actions[i]->isSeparator(), file[i].caption.isEmpty());
            if (!actions[i]->isSeparator())
                QCOMPARE(actions[i]->text(), file[i].caption);
            QCOMPARE(actions[i]->shortcut(), file[i].shortcut);
        }
        QVERIFY(!actions[2]->isEnabled()); // Reload, until a file is read

        // With no recent files only the placeholder shows, greyed.
        const QList<QAction*> recent = actions[10]->menu()->actions();
        // One placeholder and four places for files. The places exist from the start and stay
        // hidden until there is something to put in them.
        QCOMPARE(recent.size(), 5);
        QCOMPARE(recent[0]->text(), QString("Recent Files"));
        QVERIFY(recent[0]->isVisible());
        QVERIFY(!recent[0]->isEnabled());
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!recent[k]->isVisible());

        const QList<Entry> editEntries{{"CopyCode", "&Copy Item Code", QKeySequence("Ctrl+Shift+C")},
                                       {"PasteCode", "&Paste Item Code", QKeySequence("Ctrl+Shift+V")},
                                       {"CopyDescription", "Copy &Description", {}}};
        const QList<QAction*> edit = top[1]->menu()->actions();
        QCOMPARE(edit.size(), editEntries.size());
        for (int i = 0; i < editEntries.size(); ++i) {
            QCOMPARE(edit[i]->objectName(), QString(editEntries[i].name));
            QCOMPARE(edit[i]->text(), editEntries[i].caption);
            QCOMPARE(edit[i]->shortcut(), editEntries[i].shortcut);
        }

        const QList<QAction*> view = top[2]->menu()->actions();
        // This menu and Help are short enough to be checked without a table; object names are not
        // compared for them.
        QCOMPARE(view.size(), 2);
        QCOMPARE(view[0]->text(), QString("Item &Description"));
        QCOMPARE(view[0]->shortcut(), QKeySequence("Ctrl+D"));
        QCOMPARE(view[1]->text(), QString("&Library"));
        QCOMPARE(view[1]->shortcut(), QKeySequence("Ctrl+L"));

        const QList<QAction*> help = top.last()->menu()->actions();
        QCOMPARE(help.size(), 1);
        QCOMPARE(help[0]->text(), QString("&About Vandrel"));
    }

    // The notices show in place of the pictures when the picture library is
    // missing, or present only under another letter case.
    void noticesOrPictures_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("pictures");
        // A null name makes the test write no library at all.
        QTest::newRow("missing") << QString() << false;
        // On a file system that ignores case, opening "Vandrel.dll" would find this file. The row
        // asks for the notices all the same, so the name itself has to be compared exactly.
        QTest::newRow("other letter case") << "VANDREL.DLL" << false;
        QTest::newRow("present") << "Vandrel.dll" << true;
    }
    // Uses a window of its own on a temporary program folder, because the fixture's window has
    // already started on another one.
    void noticesOrPictures()
    {
        QFETCH(QString, library);
        QFETCH(bool, pictures);
        QTemporaryDir dir;
        // Copied for each row, so that the library's name is all that differs between the three
        // folders.
        writeAll(dir.filePath("Vandrel.Txt"), readAll(VANDREL_SOURCE_DIR "/data/Vandrel.Txt"));
        // The contents are plain text even in the row that expects pictures: which widgets show at
        // start-up depends on the file's name, not on whether it can be loaded.
        if (!library.isEmpty())
            writeAll(dir.filePath(library), "not a picture library");
        ui::frmMain window(dir.path());
        QCOMPARE(window.Form_Load(), app::StartResult::Shown);
        for (const char* notice : {"GraphicText(0)", "GraphicText(1)"}) {
            auto* label = qobject_cast<QLabel*>(window.controlWidget(notice));
            // Measured against the direct parent, because the spell notice lies on a page that is
            // not in front and the window is not shown.
            QCOMPARE(label->isVisibleTo(label->parentWidget()), !pictures);
            // Text, weight and colour are checked in the "present" row too, where the label exists
            // but is hidden.
            QCOMPARE(label->text(), QString("Graphic Dll Not Found"));
            QVERIFY(label->font().bold());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        for (const char* picture : {"GraphicImage", "SpellGraphic"}) {
            auto* view = window.controlWidget(picture);
            // The exact opposite of the notices, so a picture and its notice are never both
            // visible in the place they share.
            QCOMPARE(view->isVisibleTo(view->parentWidget()), pictures);
        }
    }

private:
    // Declared before the window so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<UiEnvironment> m_env;
    std::unique_ptr<WindowFixture> m_w;
};

// Supplies main() with a QApplication, which the widgets need; FocusOrder is built before that and
// therefore holds plain strings.
QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
