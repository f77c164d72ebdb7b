// Every field event reaches its handler, which checks the other fields under
// the right name, and checks nothing while the program fills the fields.

#include "EditorFixture.h"

#include <QtTest>

using namespace vandrel;
using vandrel::test::EditorFixture;

// Raises events on fields by name and compares the check names the fixture recorded with a table
// of expected ones. The table covers lists, their code fields, sub-lists, plain lists and text
// fields, and also events that must cause no check. Each row runs twice, once normally and once
// with LoadingFields set, when the checks must stay away but the picture counts must not change. A
// last test empties every list and sends all events through the fields to show that no handler
// depends on an entry being there.
class TestHandlers : public QObject {
    Q_OBJECT

private slots:
    void checkNames_data();
    void checkNames();
    void survivesEmptyLists();
};

namespace {

// Fields whose click checks under their own name. They are kept apart from the longer list in
// checkNames_data only as a table; both are joined there into one set of rows.
const QStringList StatFields{
    "LightRad",          "StrenghtBonus",      "MagicBonus",    "DexterityBonus",   "VitalityBonus",
    "ResistFire",        "ResistLightning",    "ResistMagic",   "StrenghtRequired", "MagicRequired",
    "DexterityRequired", "VitalityRequired",   "HitPointBonus", "ManaBonus",        "MinDamage",
    "MaxDamage",         "ExtraDamage",        "PlusDamage",    "MinFireDamage",    "MaxFireDamage",
    "MinLightningDamage", "MaxLightningDamage", "ArmorClass",   "ArmorClassBonus",  "CurrentDur",
    "MaxDur",            "RecDamage",          "ChanceToHit",   "TargetAC"};

// Adds one row named like "Key1_Click". The events array is indexed by the enum's value, so its
// order must match the order of Event. The event travels as an int because the column is declared
// as int. graphic and spell are the numbers of pictures expected to be drawn.
void row(const QString& field, Event e, const QStringList& checks, int graphic = 0, int spell = 0)
{
    static const char* const events[] = {"Click", "Change", "DropDown"};
    QTest::addRow("%s_%s", qPrintable(field), events[static_cast<int>(e)])
        << field << static_cast<int>(e) << checks << graphic << spell;
}

} // namespace

void TestHandlers::checkNames_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("event");
    QTest::addColumn<QStringList>("checks"); // consecutive repeats collapsed
    QTest::addColumn<int>("graphicPictures");
    QTest::addColumn<int>("spellPictures");

    const QList<QPair<QString, QString>> pairs{{"ItemClass", "ItemClassList"}, {"MagicType", "MagicTypeList"},
                                               {"ShowStatsUnique", "ShowStUnList"}, {"Prefix", "PrefixList"},
                                               {"Suffix", "SuffixList"}, {"NameType1", "NameType1List"},
                                               {"NameType2", "NameType2List"}};
    // A list reports under the name of its code field, so a pass started from either one skips the
    // same check. The lists react to Click and DropDown, the text fields to Click and Change.
    for (const auto& [code, list] : pairs) {
        for (Event e : {Event::Click, Event::DropDown})
            row(list, e, {code});
        for (Event e : {Event::Click, Event::Change})
            row(code, e, {code});
    }
    for (const char* sub : {"NameTypeSub1List", "NameTypeSub2List"})
        for (Event e : {Event::Click, Event::DropDown})
            row(sub, e, {sub[11] == '1' ? "NameType1" : "NameType2"});

    // First the field, then the name it checks under. They differ for ItemCodeList, which uses
    // "ItemCode".
    const QList<QPair<QString, QString>> plainLists{{"ItemTypeList", "ItemTypeList"}, {"ItemPlacement", "ItemPlacement"},
                                                    {"TextColor", "TextColor"}, {"ItemCodeList", "ItemCode"},
                                                    {"Graphic", "Graphic"}, {"SpellName", "SpellName"}};
    for (const auto& [list, name] : plainLists) {
        // The comparisons become 0 or 1: a click on Graphic or SpellName draws one picture of its
        // kind, and opening the list draws none.
        row(list, Event::Click, {name}, list == "Graphic", list == "SpellName");
        row(list, Event::DropDown, {name});
    }

    QStringList clickChecked{"IDName", "UIDName", "IDGold", "UnIDGold", "CurrentCharges", "MaxCharges", "SpellBonus"};
    for (int k = 1; k <= 20; ++k)
        clickChecked << QStringLiteral("Key%1").arg(k);
    for (const QString& field : clickChecked + StatFields)
        row(field, Event::Click, {field});

    // A changed name refills both sub-lists, and each refill checks under its own multiplier, the
    // first one before the second.
    row("IDName", Event::Change, {"NameType1", "NameType2"});

    // Fields without handlers: nothing reacts until the item is saved.
    EditorFixture fx;
    // The fixture serves here just to list the field names, so flags and bits added to the form
    // get rows without a change to this table.
    for (const CheckField* flag : fx.ed.f.flags())
        row(flag->name(), Event::Click, {});
    for (const CheckField* bit : fx.ed.f.hellfireBits())
        row(bit->name(), Event::Click, {});
    for (const char* box : {"Identified", "Usable", "Indest"})
        row(box, Event::Click, {});
    for (const char* text : {"IDGold", "Key1", "UIDName", "MaxDur"})
        row(text, Event::Change, {});
}

void TestHandlers::checkNames()
{
    QFETCH(QString, field);
    QFETCH(int, event);
    QFETCH(QStringList, checks);
    QFETCH(int, graphicPictures);
    QFETCH(int, spellPictures);
    for (const bool loading : {false, true}) {
        EditorFixture fx;
        fx.ed.s.LoadingFields = loading ? 1 : 0;
        fx.field(field).raise(static_cast<Event>(event));
        // Repeats are collapsed because one event may lead to several checks in a row under the
        // same name.
        QCOMPARE(test::collapsed(fx.checks), loading ? QStringList{} : checks);
        // The same count is expected in both rounds: loading holds back checks, not pictures.
        QCOMPARE(fx.graphicPictures, graphicPictures);
        QCOMPARE(fx.spellPictures, spellPictures);
    }
}

// A data file that left every list empty: the last indexes are -1, nothing is
// selected, every list text is "".  Every handler and the checks still run
// to their end.
void TestHandlers::survivesEmptyLists()
{
    EditorFixture fx;
    for (Control* c : fx.ed.f.controls())
        if (c->kind() == Control::Kind::List)
            static_cast<ListField*>(c)->clear();
    State& s = fx.ed.s;
    // Pointers to members let one loop set every last index to -1, the value that goes with an
    // empty list.
    for (std::int16_t State::*last : {&State::LastGraphic, &State::LastItemPlacement, &State::LastSpellName,
                                      &State::LastPrefix, &State::LastSuffix, &State::LastUnique, &State::LastItemType,
                                      &State::LastItemClass, &State::LastMagicType, &State::LastItemCode,
                                      &State::LastNameType})
        s.*last = -1;

    fx.ed.Reset_Fields();
    for (Control* c : fx.ed.f.controls()) {
        // Only these three kinds are cast to Field below, so other controls must be left out
        // before the cast.
        if (c->kind() != Control::Kind::Text && c->kind() != Control::Kind::List && c->kind() != Control::Kind::Check)
            continue;
        // Raises all three events on each field, including those it has no handler for, which must
        // pass without effect.
        for (Event e : {Event::Click, Event::Change, Event::DropDown})
            static_cast<Field*>(c)->raise(e);
    }
    // Types codes for which no entry exists, so the way from code to list is also tried with
    // nothing to select.
    fx.ed.f.MagicType.setText(QStringLiteral("7"));
    fx.ed.f.ItemClass.setText(QStringLiteral("7"));
    fx.ed.Check_Fields(QStringLiteral("None"));
    // Even without entries some values are settled: the prefix code is 255 and the sub-list is
    // refilled with a lone "None", while Graphic cannot be moved to a first entry and stays at -1.
    QCOMPARE(fx.ed.f.Prefix.text(), QStringLiteral("255"));
    QCOMPARE(fx.ed.f.NameTypeSub1List.entries(), QStringList{"None"});
    QCOMPARE(fx.ed.f.Graphic.index(), -1);
}

QTEST_GUILESS_MAIN(TestHandlers)
#include "tst_handlers.moc"
