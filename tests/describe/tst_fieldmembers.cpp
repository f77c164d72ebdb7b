#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "describe/RecordMembers.h"
#include "cli/HeadlessSession.h"
#include "itemfile/Formats.h"
#include "itemfile/Reader.h"

#include <QDir>
#include <QFile>

#include <QTest>

using namespace vandrel;
using namespace vandrel::describe;

namespace {

void fill(ListField& list, int n)
{
    for (int k = 0; k < n; ++k)
        list.addItem(QStringLiteral("%1 - entry").arg(k));
}

} // namespace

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
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("mana in 1/64") << "ManaBonus" << "1.5" << "_iPLMana" << 96LL;
        QTest::newRow("negative life") << "HitPointBonus" << "-2" << "_iPLHP" << -128LL;
        QTest::newRow("light radius in tenths") << "LightRad" << "20" << "_iPLLight" << 2LL;
        QTest::newRow("light radius, half to even") << "LightRad" << "25" << "_iPLLight" << 2LL;
        QTest::newRow("prefix 255 is none") << "Prefix" << "255" << "_iPrePower" << -1LL;
        QTest::newRow("suffix 128") << "Suffix" << "128" << "_iSufPower" << -128LL;
        QTest::newRow("strength 200") << "StrenghtRequired" << "200" << "_iMinStr" << -56LL;
        QTest::newRow("magic 200 stays") << "MagicRequired" << "200" << "_iMinMag" << 200LL;
        QTest::newRow("dexterity 127") << "DexterityRequired" << "127" << "_iMinDex" << 127LL;
        QTest::newRow("spell level 128") << "SpellBonus" << "128" << "_iSplLvlAdd" << -128LL;
        QTest::newRow("spell level -3") << "SpellBonus" << "-3" << "_iSplLvlAdd" << -3LL;
        QTest::newRow("half typed") << "MinDamage" << "-" << "_iMinDam" << 0LL;
        QTest::newRow("leading number") << "MaxDamage" << "12abc" << "_iMaxDam" << 12LL;
        QTest::newRow("too large") << "ArmorClass" << "1e30" << "_iAC" << -1LL;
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
        auto* t = dynamic_cast<TextField*>(f.find(field));
        QVERIFY(t);
        t->setText(text);
        const ItemMembers m = membersFromFields(f);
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
        QVERIFY(files.size() >= 4);
        for (const QString& name : files) {
            const QString path = examples.filePath(name);
            itemfile::Load_ItemFile(session.editor(), path);
            QVERIFY(session.editor().f.Reload.enabled());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const itemfile::FormatInfo* format = itemfile::formatOf(path);
            const auto fromRecord = membersFromRecord(file.readAll().sliced(format->recordStart, format->recordLength));
            QVERIFY(fromRecord);
            ItemMembers fromFields = membersFromFields(session.editor().f);
            fromFields.IDidx = fromRecord->IDidx; // the editor shows Hellfire's numbering
            QVERIFY2(fromFields == *fromRecord, qPrintable(name));
        }
        QVERIFY(!membersFromRecord(QByteArray(367, '\0')));
        QCOMPARE(membersFromRecord(QByteArray(368, '\xff'))->_iMinMag, 255);
        QCOMPARE(membersFromRecord(QByteArray(368, '\xff'))->_iMinStr, -1);
    }

    void flagBitsInOrder()
    {
        Fields f;
        f.Vampire.setValue(1); // bit 14
        f.AllResist.setValue(1); // bit 31
        QCOMPARE(membersFromFields(f)._iFlags, 0x80004000u);
        f.Devastation.setValue(1);
        f.Doppel.setValue(1);
        f.UndeadAC.setValue(1);
        QCOMPARE(membersFromFields(f)._iDamAcFlags, 0x51u);
    }
};

QTEST_GUILESS_MAIN(TestFieldMembers)
#include "tst_fieldmembers.moc"
