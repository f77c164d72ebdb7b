// Two powers the record keeps outside the flag bytes: the armour piercing
// amount at offset 328 and the Hellfire effect bits at offset 368.  Both come
// back from a read and a save in either game's format, from a trip to Diablo
// and back, and the effect bits outlast New Item as Doppelgangers always has.

#include "app/FileCommands.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QtEndian>
#include <QTest>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

namespace {

constexpr int ItmRecord = 32;
constexpr int HifRecord = 28;

int bitsOf(const Editor& ed)
{
    int bits = 0;
    for (size_t bit = 0; bit < ed.f.hellfireBits().size(); ++bit)
        bits |= ed.f.hellfireBits()[bit]->value() << bit;
    return bits;
}

qint32 targetAcOf(const QByteArray& file, int record)
{
    return qFromLittleEndian<qint32>(file.constData() + record + 328);
}

} // namespace

class TestKeptPowers : public QObject {
    Q_OBJECT

private slots:
    void throughBothFormats_data()
    {
        QTest::addColumn<int>("tail");
        QTest::addColumn<qint32>("targetAC");
        for (int tail : {0x00, 0x10, 0x11, 0x7F, 0xFF})
            for (qint32 ac : {0, 24, -16777215})
                QTest::addRow("tail %02x, target AC %d", tail, ac) << tail << ac;
    }
    void throughBothFormats()
    {
        QFETCH(int, tail);
        QFETCH(qint32, targetAC);
        const QByteArray hif = RecordBuilder().int32(328, targetAC).byte(368, tail).hif();
        StartedEditor ed;
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("in.hif"), hif));
        QCOMPARE(bitsOf(*ed), tail & 0x7F);
        QCOMPARE(ed->f.Doppel.value(), (tail >> 4) & 1);
        QCOMPARE(ed->f.TargetAC.text(), QString::number(targetAC));

        // Hellfire: every byte back but the meaningless top bit of the tail.
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("out.hif")));
        QByteArray expected = hif;
        expected[HifRecord + 368] = static_cast<char>(tail & 0x7F);
        const QByteArray savedHif = ed.readFile(QStringLiteral("out.hif"));
        QCOMPARE(savedHif, expected);

        // Diablo: the piercing amount, and no tail.
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("out.itm")));
        const QByteArray itm = ed.readFile(QStringLiteral("out.itm"));
        QCOMPARE(itm.size(), 400);
        QCOMPARE(targetAcOf(itm, ItmRecord), targetAC);

        // A Diablo file read elsewhere has no effect bits; read here it leaves
        // them as they were, so the item goes back to Hellfire whole.
        StartedEditor fresh;
        itemfile::Load_ItemFile(*fresh, fresh.writeFile(QStringLiteral("in.itm"), itm));
        QCOMPARE(fresh->f.TargetAC.text(), QString::number(targetAC));
        QCOMPARE(bitsOf(*fresh), 0);
        itemfile::Load_ItemFile(*ed, ed.path(QStringLiteral("out.itm")));
        QCOMPARE(bitsOf(*ed), tail & 0x7F);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("back.hif")));
        QCOMPARE(ed.readFile(QStringLiteral("back.hif")), savedHif);
        QVERIFY(ed.prompts.messages.isEmpty());
    }

    // Each box writes its own bit, whatever the others hold.
    void eachBoxItsBit()
    {
        StartedEditor ed;
        for (size_t bit = 0; bit < ed->f.hellfireBits().size(); ++bit) {
            for (CheckField* box : ed->f.hellfireBits())
                box->setValue(box == ed->f.hellfireBits()[bit] ? 1 : 0);
            itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.hif")));
            QCOMPARE(ed.readFile(QStringLiteral("a.hif")).mid(HifRecord + 368), QByteArray(1, char(1 << bit)) + QByteArray(3, '\0'));
        }
    }

    void newItemClearsTheAmountAndKeepsTheBits()
    {
        StartedEditor ed;
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("in.hif"), RecordBuilder().int32(328, 5).byte(368, 0x6B).hif()));
        app::New_Click(*ed);
        QCOMPARE(ed->f.TargetAC.text(), QStringLiteral("0"));
        QCOMPARE(bitsOf(*ed), 0x6B);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("new.hif")));
        const QByteArray saved = ed.readFile(QStringLiteral("new.hif"));
        QCOMPARE(targetAcOf(saved, HifRecord), 0);
        QCOMPARE(saved.mid(HifRecord + 368), QByteArray::fromHex("6b000000"));
    }

    // An amount the record cannot hold is repaired before it is written.
    void amountOutOfRangeIsSavedAsZero()
    {
        StartedEditor ed;
        ed->f.TargetAC.setText(QStringLiteral("16777216"));
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        QCOMPARE(ed->f.TargetAC.text(), QStringLiteral("0"));
        QCOMPARE(targetAcOf(ed.readFile(QStringLiteral("a.itm")), ItmRecord), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeptPowers)
#include "tst_keptpowers.moc"
