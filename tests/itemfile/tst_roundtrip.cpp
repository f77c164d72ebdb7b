/*
 * Feeds hundreds of generated items through a load and a save and compares the bytes that come out
 * with those that went in. The generator keeps to values that survive the trip through the
 * editor's fields, so a difference points to the reader or the writer. The .itm and .hif formats
 * must come back as whole files. The .mif and .die formats can be loaded but not saved, so their
 * items are saved as .itm and only the record is compared. Fixed seeds make a failing item come up
 * again on the next run.
 */
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

namespace {

// A record of values the games really use, with the unused bytes zero.
class ItemGenerator {
public:
    explicit ItemGenerator(quint32 seed) : m_rng(seed) {}

    // Builds one item, drawing numbers in a fixed order. Adding, removing or moving a pick changes
    // the items that follow from the same seed. With hellfire false, the graphic, spell and unique
    // stay at or below 167, 36 and 89, the last positions a Diablo save accepts without a warning.
    RecordBuilder next(bool hellfire)
    {
        RecordBuilder r;
        for (int k = 0; k < 6; ++k)
            r.byte(k, pick(0, 255));
        // Overwrites the byte drawn in the loop above. One nonzero byte among the first four is
        // enough for the reader to keep them.
        r.byte(0, pick(1, 255)); // all-zero seeds would be replaced
        for (int offset : {12, 16, 20, 24, 25, 26, 27, 28, 32, 36, 40, 48})
            r.byte(offset, pick(0, 255));
        r.byte(8, pick(0, 14));                       // item type
        r.byte(56, pick(0, 1));                       // identified
        r.byte(60, pick(0, 2));                       // quality colour
        r.text(61, name()).text(125, name());
        r.byte(189, pick(0, 8));                      // equip location
        r.byte(190, pick(0, 5));                      // item code
        r.byte(192, pick(0, hellfire ? 226 : 167));   // graphic
        r.int32(196, pick(0, 16777215)).int32(200, pick(0, 16777215));
        // The limits lie within what the number encoder accepts, -16777216 to 16777215. A larger
        // value would load but could not be saved.
        for (int offset : {204, 208, 212, 244, 248, 252, 256, 260, 264, 268, 292, 296, 312, 316, 320, 324, 328, 336, 344})
            r.int32(offset, pick(-16777215, 16777215));
        for (int offset : {272, 276, 280})
            r.int32(offset, pick(0, 255));            // resistances
        // These 32 bits are separate flags, so any pattern is valid and no range is needed.
        r.int32(216, static_cast<qint32>(m_rng.generate()));
        r.byte(220, pick(0, 54));                     // misc id
        r.byte(224, pick(0, hellfire ? 51 : 36));     // spell
        r.int32(228, pick(0, 16777215)).int32(232, pick(0, 16777215));
        r.int32(236, pick(0, 255)).int32(240, pick(0, 255));
        // Replaces the wide value that the loop over the four-byte offsets put at 260.
        r.int32(260, pick(-255, 255));                // magic bonus
        // Shown divided by 64 and multiplied again on saving. The largest, 16383 / 64 =
        // 255.984375, has six decimals, and the field text has to keep them all for the byte to
        // come back.
        r.int32(284, pick(-16383, 16383)).int32(288, pick(-16383, 16383));
        r.int32(300, pick(-25, 25));                  // light radius
        r.byte(304, pick(0, 255));                    // spell level
        r.byte(308, pick(0, hellfire ? 109 : 89));    // unique
        r.byte(332, pick(0, 1) ? 255 : pick(0, 93)).byte(333, pick(0, 1) ? 255 : pick(0, 93));
        r.byte(340, pick(0, 255)).byte(348, pick(0, 255));
        for (int offset : {352, 353, 354, 355})
            r.byte(offset, pick(0, 255));
        r.byte(356, pick(0, 1));
        // The class may go higher in a .hif, and byte 368 exists there only: the record of an .itm
        // ends at byte 367.
        if (hellfire) {
            r.byte(360, pick(0, 166));
            r.byte(368, pick(0, 127));                // the seven effect bits
        } else {
            r.byte(360, pick(0, 156));
        }
        return r;
    }

private:
    // Both ends are included. bounded() leaves out its upper end, hence the + 1, which is done in
    // 64 bits so that it cannot overflow an int: pick(0, 1) asks for 0 up to but not including 2.
    int pick(int lo, int hi) { return static_cast<int>(m_rng.bounded(static_cast<qint64>(lo), static_cast<qint64>(hi) + 1)); }

    // Any bytes but zero, up to 63 of them; the rest of the field stays zero.
    QByteArray name()
    {
        QByteArray n(pick(0, 63), '\0');
        // A zero would end the name on loading, and the bytes behind it would be lost on saving.
        // Values from 128 up are wanted, since they too must survive the conversion to text and
        // back.
        for (char& c : n)
            c = static_cast<char>(pick(1, 255));
        return n;
    }

    QRandomGenerator m_rng;
};

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void readThenSaveKeepsEveryByte_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::newRow("itm") << false;
        QTest::newRow("hif") << true;
    }
    void readThenSaveKeepsEveryByte()
    {
        QFETCH(bool, hellfire);
        StartedEditor ed{test::shippedReferenceFile()};
        // Without a properly started editor the loop below would say nothing about the codecs, so
        // this is settled first.
        QCOMPARE(ed.result, app::StartResult::Shown);
        ItemGenerator gen(hellfire ? 7 : 11);
        const QString in = ed.path(hellfire ? "in.hif" : "in.itm"), out = ed.path(hellfire ? "out.hif" : "out.itm");
        for (int i = 0; i < 400; ++i) {
            const RecordBuilder item = gen.next(hellfire);
            const QByteArray file = hellfire ? item.hif() : item.itm();
            ed.writeFile(QFileInfo(in).fileName(), file);
            itemfile::Load_ItemFile(*ed, in);
            itemfile::Save_ItemFile(*ed, out);
            const QByteArray saved = ed.readFile(QFileInfo(out).fileName());
            if (saved != file) {
                // Looks for the first differing byte to name it in the message. The header length
                // is taken off, 28 or 32 bytes, so byte 392 of an .itm is reported as byte 360 of
                // the record, and a negative number means the header. The size test comes first so
                // that a short file is not read past its end.
                for (int b = 0; b < file.size(); ++b)
                    if (saved.size() <= b || saved[b] != file[b])
                        QFAIL(qPrintable(QStringLiteral("item %1: byte %2 of the record differs").arg(i).arg(b - (hellfire ? 28 : 32))));
            }
            // Looks for errors only; a range warning does not fail the test.
            QVERIFY(ed.prompts.texts().filter(QStringLiteral("Error")).isEmpty());
        }
    }

    void readOnlyFormatsConvertToTheSameRecord()
    {
        StartedEditor ed{test::shippedReferenceFile()};
        ItemGenerator gen(5);
        for (int i = 0; i < 200; ++i) {
            const RecordBuilder item = gen.next(false);
            // Alternates the two formats, so each gets 100 of the 200 items.
            const bool mif = i % 2 == 0;
            const QString in = ed.writeFile(mif ? "in.mif" : "in.die", mif ? item.mif() : item.die());
            itemfile::Load_ItemFile(*ed, in);
            itemfile::Save_ItemFile(*ed, ed.path("out.itm"));
            // Skips the 32-byte .itm header, which the source formats do not share.
            QCOMPARE(ed.readFile("out.itm").mid(32), item.record());
        }
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
