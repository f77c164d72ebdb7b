/*
 * Checks that an item's members come out the same whether they are computed from the editor's
 * fields or read from the bytes of a saved record. Some tests set fields on a bare Fields object
 * and compare members with worked values. Others load a file through a headless editor session,
 * convert its fields with membersFromFields, and hold the result against membersFromRecord run on
 * the same record bytes. The record is the yardstick there, so a scaling or sign error on one side
 * shows up as a difference. No state passes from one test to the next.
 */
#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "describe/RecordMembers.h"
#include "cli/HeadlessSession.h"
#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "support/RecordBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using namespace vandrel;
using namespace vandrel::describe;

namespace {

// Every member the description reads, by name, as a number.
std::vector<std::pair<const char*, qlonglong>> numbersOf(const ItemMembers& m)
{
    // The order is fixed, so index k names the same member in two lists built from different
    // items; everyMemberFromItsOwnPlace relies on that. qlonglong holds negative members as well
    // as an unsigned flag word with bit 31 set. The two names are text and are compared
    // separately. A numeric member left out here escapes that test.
    return {
        {"_itype", m._itype},           {"_iIdentified", m._iIdentified}, {"_iMagical", m._iMagical},
        {"_iLoc", m._iLoc},             {"_iClass", m._iClass},           {"_iCurs", m._iCurs},
        {"_ivalue", m._ivalue},         {"_iIvalue", m._iIvalue},         {"_iMinDam", m._iMinDam},
        {"_iMaxDam", m._iMaxDam},       {"_iAC", m._iAC},                 {"_iFlags", m._iFlags},
        {"_iMiscId", m._iMiscId},       {"_iSpell", m._iSpell},           {"_iCharges", m._iCharges},
        {"_iMaxCharges", m._iMaxCharges}, {"_iDurability", m._iDurability}, {"_iMaxDur", m._iMaxDur},
        {"_iPLDam", m._iPLDam},         {"_iPLToHit", m._iPLToHit},       {"_iPLAC", m._iPLAC},
        {"_iPLStr", m._iPLStr},         {"_iPLMag", m._iPLMag},           {"_iPLDex", m._iPLDex},
        {"_iPLVit", m._iPLVit},         {"_iPLFR", m._iPLFR},             {"_iPLLR", m._iPLLR},
        {"_iPLMR", m._iPLMR},           {"_iPLMana", m._iPLMana},         {"_iPLHP", m._iPLHP},
        {"_iPLDamMod", m._iPLDamMod},   {"_iPLGetHit", m._iPLGetHit},     {"_iPLLight", m._iPLLight},
        {"_iSplLvlAdd", m._iSplLvlAdd}, {"_iUid", m._iUid},               {"_iFMinDam", m._iFMinDam},
        {"_iFMaxDam", m._iFMaxDam},     {"_iLMinDam", m._iLMinDam},       {"_iLMaxDam", m._iLMaxDam},
        {"_iPLEnAc", m._iPLEnAc},       {"_iPrePower", m._iPrePower},     {"_iSufPower", m._iSufPower},
        {"_iMinStr", m._iMinStr},       {"_iMinMag", m._iMinMag},         {"_iMinDex", m._iMinDex},
        {"_iStatFlag", m._iStatFlag},   {"IDidx", m.IDidx},               {"_iDamAcFlags", m._iDamAcFlags},
    };
}

// Appends n entries whose leading number equals their index, so index 9 reads "9 - entry". An
// index is valid only below n.
void fill(ListField& list, int n)
{
    for (int k = 0; k < n; ++k)
        list.addItem(QStringLiteral("%1 - entry").arg(k));
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for its namesake.
class TestFieldMembers : public QObject {
    Q_OBJECT

private slots:
    // The fields show some members scaled or as unsigned bytes; the members
    // must come out as the game reads the saved record.
    void scalingsAndSignedBytes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("member");
        // The column type must match what is streamed in and what QFETCH asks for, hence the LL on
        // the values.
        QTest::addColumn<qlonglong>("value");
        // 1.5 * 64 = 96: the field shows whole points, the member counts 64ths. Life scales the
        // same way, so -2 gives -128.
        QTest::newRow("mana in 1/64") << "ManaBonus" << "1.5" << "_iPLMana" << 96LL;
        QTest::newRow("negative life") << "HitPointBonus" << "-2" << "_iPLHP" << -128LL;
        QTest::newRow("light radius in tenths") << "LightRad" << "20" << "_iPLLight" << 2LL;
        // 25 / 10 = 2.5 lies midway between two integers and goes to the even one, 2; rounding
        // halves up would give 3.
        QTest::newRow("light radius, half to even") << "LightRad" << "25" << "_iPLLight" << 2LL;
        QTest::newRow("prefix 255 is none") << "Prefix" << "255" << "_iPrePower" << -1LL;
        QTest::newRow("suffix 128") << "Suffix" << "128" << "_iSufPower" << -128LL;
        // The member is a signed byte, so 200 becomes 200 - 256 = -56. Required magic is unsigned
        // and keeps 200, while 127 is the largest dexterity that stays positive.
        QTest::newRow("strength 200") << "StrenghtRequired" << "200" << "_iMinStr" << -56LL;
        QTest::newRow("magic 200 stays") << "MagicRequired" << "200" << "_iMinMag" << 200LL;
        QTest::newRow("dexterity 127") << "DexterityRequired" << "127" << "_iMinDex" << 127LL;
        // Both spellings of a negative level are accepted: 128 wraps to -128, and a typed -3 stays
        // -3.
        QTest::newRow("spell level 128") << "SpellBonus" << "128" << "_iSplLvlAdd" << -128LL;
        QTest::newRow("spell level -3") << "SpellBonus" << "-3" << "_iSplLvlAdd" << -3LL;
        // Text that is not a complete number still yields a value: a lone minus counts as 0, and
        // "12abc" gives the digits before the letters.
        QTest::newRow("half typed") << "MinDamage" << "-" << "_iMinDam" << 0LL;
        QTest::newRow("leading number") << "MaxDamage" << "12abc" << "_iMaxDam" << 12LL;
        QTest::newRow("too large") << "ArmorClass" << "1e30" << "_iAC" << -1LL;
        // 4294967295 is 2^32 - 1, which as a signed 32-bit value is -1.
        QTest::newRow("gold past 2^31") << "UnIDGold" << "4294967295" << "_ivalue" << -1LL;
        QTest::newRow("misc id byte") << "MagicType" << "24" << "_iMiscId" << 24LL;
        QTest::newRow("target armour") << "TargetAC" << "-3" << "_iPLEnAc" << -3LL;
    }
    void scalingsAndSignedBytes()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, member);
        QFETCH(qlonglong, value);
        Fields f;
        // The cast gives null for an unknown name or a field that is not text, and QVERIFY then
        // leaves the test before the pointer is used.
        auto* t = dynamic_cast<TextField*>(f.find(field));
        QVERIFY(t);
        t->setText(text);
        const ItemMembers m = membersFromFields(f);
        // A row can only name a member listed here, since at() throws for an unknown key; a row
        // for a new member needs an entry too.
        const std::map<QString, qlonglong> members{
            {"_iPLMana", m._iPLMana},       {"_iPLHP", m._iPLHP},           {"_iPLLight", m._iPLLight},
            {"_iPrePower", m._iPrePower},   {"_iSufPower", m._iSufPower},   {"_iMinStr", m._iMinStr},
            {"_iMinMag", m._iMinMag},       {"_iMinDex", m._iMinDex},       {"_iSplLvlAdd", m._iSplLvlAdd},
            {"_iMinDam", m._iMinDam},       {"_iMaxDam", m._iMaxDam},       {"_iAC", m._iAC},
            {"_ivalue", m._ivalue},         {"_iMiscId", m._iMiscId},       {"_iPLEnAc", m._iPLEnAc},
        };
        QCOMPARE(members.at(member), value);
    }

    void listsAreMembers()
    {
        Fields f;
        fill(f.TextColor, 3);
        fill(f.ItemCodeList, 6);
        fill(f.ItemTypeList, 15);
        fill(f.SpellName, 52);
        fill(f.ShowStUnList, 111);
        // The chosen positions differ from one another, so a member taken from the wrong list
        // would show. Colour 2 is the last of its three entries.
        f.TextColor.setIndex(2);
        f.ItemCodeList.setIndex(1);
        f.ItemTypeList.setIndex(12);
        f.SpellName.setIndex(22);
        f.ShowStUnList.setIndex(9);
        f.Identified.setValue(1);
        f.IDName.setText(QStringLiteral("Lightforge"));
        const ItemMembers m = membersFromFields(f);
        QCOMPARE(m._iMagical, 2);
        QCOMPARE(m._iClass, 1);
        QCOMPARE(m._itype, 12);
        QCOMPARE(m._iSpell, 22);
        QCOMPARE(m._iUid, 9);
        QCOMPARE(m._iIdentified, 1);
        // From the fields to the box.
        const Description d = describeItem(m, Game::Diablo);
        QCOMPARE(d.name, QStringLiteral("Lightforge"));
        // The list entry at 9 reads just "9 - entry", so the title cannot have come from the
        // list's text.
        QCOMPARE(d.unique->title, QStringLiteral("Lightforge"));
    }

    // Read by the editor or taken straight from the file's record, an item
    // gives the same members.
    void fieldsAgreeWithTheRecord()
    {
        cli::HeadlessSession session(QStringLiteral(VANDREL_BINARY_DIR "/bin"));
        QVERIFY(session.start());
        const QDir examples(QStringLiteral(VANDREL_SOURCE_DIR "/examples"));
        const QStringList files = examples.entryList(QDir::Files);
        // With an empty or misplaced examples folder the loop below would pass without comparing
        // anything.
        QVERIFY(files.size() >= 4);
        for (const QString& name : files) {
            const QString path = examples.filePath(name);
            itemfile::Load_ItemFile(session.editor(), path);
            // One session serves all the files, so a load must be seen to have worked before its
            // fields are compared; an enabled Reload is taken as that sign.
            QVERIFY(session.editor().f.Reload.enabled());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const itemfile::FormatInfo* format = itemfile::formatOf(path);
            // Cuts the bare record out of the file, as membersFromRecord counts offsets from the
            // record's start. sliced() requires the whole range to lie inside the file.
            const auto fromRecord = membersFromRecord(file.readAll().sliced(format->recordStart, format->recordLength));
            QVERIFY(fromRecord);
            ItemMembers fromFields = membersFromFields(session.editor().f);
            fromFields.IDidx = fromRecord->IDidx; // the editor shows Hellfire's numbering
            QVERIFY2(fromFields == *fromRecord, qPrintable(name));
        }
        // 368 bytes is the shortest record accepted, and one byte less yields no members.
        QVERIFY(!membersFromRecord(QByteArray(367, '\0')));
        // The same 0xff byte reads as 255 in the unsigned magic requirement and as -1 in the
        // signed strength one.
        QCOMPARE(membersFromRecord(QByteArray(368, '\xff'))->_iMinMag, 255);
        QCOMPARE(membersFromRecord(QByteArray(368, '\xff'))->_iMinStr, -1);
    }

    // A record in which every member holds a value of its own, so that two
    // members read from each other's place cannot agree by chance.  Only
    // the two check boxes share their one value that is not zero.
    void everyMemberFromItsOwnPlace()
    {
        test::RecordBuilder r;
        // Values stay below 128, so they read alike as signed or unsigned bytes. Offset 368 is the
        // first byte beyond a 368-byte record, which is why the longer Hellfire size is used
        // below.
        const std::pair<int, int> bytes[] = {{8, 7},    {56, 1},   {60, 2},   {189, 3},  {190, 4},  {192, 60},
                                             {220, 24}, {224, 22}, {308, 9},  {332, 17}, {333, 18}, {352, 30},
                                             {353, 31}, {354, 32}, {356, 1},  {360, 40}, {368, 0x45}};
        for (const auto& [offset, value] : bytes)
            r.byte(offset, value);
        r.text(61, "Blade").text(125, "Sharp Blade").int32(304, -2);
        // Skips the four offsets already written above. The rest get distinct values that survive
        // the 1/64 display: offset 196 holds 112544, and 112544 / 64 = 1758.5 exactly.
        for (int offset = 196; offset <= 328; offset += 4)
            if (offset != 220 && offset != 224 && offset != 304 && offset != 308)
                r.int32(offset, 100000 + offset * 64);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("distinct.hif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(r.hif());
        // Closing flushes the buffered bytes, so the editor reads a complete file.
        file.close();
        cli::HeadlessSession session(QStringLiteral(VANDREL_BINARY_DIR "/bin"));
        QVERIFY(session.start());
        itemfile::Load_ItemFile(session.editor(), path);
        const ItemMembers fromFields = membersFromFields(session.editor().f);
        const ItemMembers fromRecord = *membersFromRecord(r.record(itemfile::HellfireRecordSize));

        // Literal texts come first, because two equally wrong names would still agree with each
        // other.
        QCOMPARE(fromFields._iName, QStringLiteral("Blade"));
        QCOMPARE(fromFields._iIName, QStringLiteral("Sharp Blade"));
        QCOMPARE(fromRecord._iName, fromFields._iName);
        QCOMPARE(fromRecord._iIName, fromFields._iIName);
        const auto fields = numbersOf(fromFields);
        const auto record = numbersOf(fromRecord);
        QSet<qlonglong> seen;
        for (size_t k = 0; k < fields.size(); ++k) {
            // A zero would mean the builder left this member unset, and two zeros agreeing proves
            // nothing.
            QVERIFY2(record[k].second != 0, record[k].first);
            // Guards the test data itself: a repeated value could hide two swapped members. Only 1
            // may recur, for the check boxes.
            QVERIFY2(record[k].second == 1 || !seen.contains(record[k].second), record[k].first);
            seen.insert(record[k].second);
            QVERIFY2(fields[k].second == record[k].second,
                     qPrintable(QStringLiteral("%1: %2 from the fields, %3 from the record")
                                    .arg(QLatin1String(fields[k].first))
                                    .arg(fields[k].second)
                                    .arg(record[k].second)));
        }
    }

    void flagBitsInOrder()
    {
        Fields f;
        f.Vampire.setValue(1); // bit 14
        f.AllResist.setValue(1); // bit 31
        // Bit 31 is 0x80000000 and bit 14 is 0x4000; the u suffix keeps the comparison unsigned.
        QCOMPARE(membersFromFields(f)._iFlags, 0x80004000u);
        f.Devastation.setValue(1);
        f.Doppel.setValue(1);
        f.UndeadAC.setValue(1);
        // 0x51 = 0x40 + 0x10 + 0x01, one bit for each of the three boxes. Vampire and AllResist
        // are still set and must not leak into this word.
        QCOMPARE(membersFromFields(f)._iDamAcFlags, 0x51u);
    }
};

// Runs without a GUI application object. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestFieldMembers)
#include "tst_fieldmembers.moc"
