// A shareware save's base item numbers and the item files' numbers: both
// ways over every index, the items the shareware version has no number for
// and those the port clears refused by name, and whole records renumbered.

#include "generate/Numbering.h"
#include "saves/ItemNumbering.h"
#include "support/SinglePlayerSave.h"

#include <QTest>

#include <set>

using namespace vandrel::saves;
using namespace vandrel::generate;

namespace {

// The full numbers the shareware version lacks: the medium and heavy
// armours and six scrolls.
const std::set<int> Gaps{62, 63, 64, 65, 66, 67, 68, 69, 70, 96, 98, 99, 101, 102, 104};

QByteArray withIndex(int index, int size = 368)
{
    QByteArray r = vandrel::test::itemOf(vandrel::test::base::ShortSword, size, 99);
    qToLittleEndian(qint32(index), r.data() + 360);
    return r;
}

int indexOf(const QByteArray& record) { return qFromLittleEndian<qint32>(record.constData() + 360); }

} // namespace

class TestItemNumbering : public QObject {
    Q_OBJECT

private slots:
    // Every shareware number comes back from its full number; every full
    // number but the gaps has one.  Known points of the map pin it down.
    void everyIndexBothWays()
    {
        std::set<int> reached;
        for (int s = 0; s < SharewareBaseCount; ++s) {
            const int full = sharewareToFull(s);
            QVERIFY(!Gaps.contains(full));
            QCOMPARE(fullToShareware(full), std::optional(s));
            QVERIFY(reached.insert(full).second);
        }
        QCOMPARE(sharewareToFull(SharewareBaseCount - 1), 155); // the last of Diablo's items
        for (int full = 0; full <= 166; ++full) {
            const auto s = fullToShareware(full);
            QCOMPARE(s.has_value(), !Gaps.contains(full));
            if (s)
                QCOMPARE(sharewareToFull(*s), full);
        }
        const std::pair<int, int> known[] = {{0, 0}, {61, 61}, {62, 71}, {86, 95}, {87, 97}, {88, 100}, {89, 103}, {90, 105}, {94, 109}};
        for (const auto& [s, full] : known)
            QCOMPARE(sharewareToFull(s), full);
        // Below the first gap nothing moves, stray negative numbers included.
        QCOMPARE(fullToShareware(-5), std::optional(-5));
    }

    void savedIndices_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<int>("itemFile");
        QTest::addColumn<int>("saved"); // -1: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Diablo, below the gaps") << false << 24 << 24 << "";
        QTest::newRow("Diablo, Buckler") << false << 71 << 62 << "";
        QTest::newRow("Diablo, a book") << false << 109 << 94 << "";
        QTest::newRow("Diablo, no number") << false << 70 << -1 << "the shareware game has no Full Plate Mail";
        QTest::newRow("Diablo, a scroll with no number") << false << 99 << -1 << "the shareware game has no Scroll of Fireball";
        QTest::newRow("Diablo, cleared by the port") << false << 100 << -1 << "the shareware game has no Scroll of Stone Curse";
        QTest::newRow("Hellfire, Buckler") << true << 71 << 62 << "";
        QTest::newRow("Hellfire, no number") << true << 96 << -1 << "the shareware game has no Scroll of Fire Wall";
        QTest::newRow("Hellfire, cleared by the port") << true << 105 << -1 << "the shareware game has no Scroll of Stone Curse";
        QTest::newRow("Hellfire, a ring") << true << 156 << 141 << "";
    }
    void savedIndices()
    {
        QFETCH(bool, hellfire);
        QFETCH(int, itemFile);
        QFETCH(int, saved);
        QFETCH(QString, refusal);
        const SaveNumbering shareware{hellfire, true};
        const auto got = savedIndex(itemFile, shareware);
        if (saved < 0) {
            QCOMPARE(std::get<QString>(got), refusal);
            QCOMPARE(std::get<QString>(recordForSave(withIndex(itemFile), shareware)), refusal);
            return;
        }
        QCOMPARE(std::get<int>(got), saved);
        QCOMPARE(itemFileIndex(saved, shareware), itemFile);
        // The full games keep the item files' numbers.
        QCOMPARE(std::get<int>(savedIndex(itemFile, {hellfire, false})), itemFile);
        QCOMPARE(itemFileIndex(itemFile, {hellfire, false}), itemFile);
    }

    // Only the base index changes, and a record that holds no item stays as
    // it is, whatever its stale index.
    void records()
    {
        const SaveNumbering shareware{false, true};
        const QByteArray stored = withIndex(62);
        const QByteArray forFile = recordForItemFile(stored, shareware);
        QCOMPARE(indexOf(forFile), 71);
        QCOMPARE(forFile.left(360), stored.left(360));
        QCOMPARE(forFile.mid(364), stored.mid(364));
        QCOMPARE(std::get<QByteArray>(recordForSave(forFile, shareware)), stored);
        QCOMPARE(recordForItemFile(stored, {false, false}), stored);

        QByteArray empty = withIndex(70);
        qToLittleEndian(qint32(-1), empty.data() + 8);
        QCOMPARE(recordForItemFile(empty, shareware), empty);
        QCOMPARE(std::get<QByteArray>(recordForSave(empty, shareware)), empty);
    }
};

QTEST_GUILESS_MAIN(TestItemNumbering)
#include "tst_itemnumbering.moc"
