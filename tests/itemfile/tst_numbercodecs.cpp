/*
 * Pins down how four little-endian bytes become a number and how a number becomes four bytes
 * again. Two readers take the same bytes as signed or as unsigned, and the encoder rounds to a
 * whole number first. Both directions hand back an optional, so a position or value that cannot be
 * served gives no result instead of a wrong one.
 */
#include "itemfile/NumberCodecs.h"

#include <QTest>

using namespace vandrel::itemfile;

class TestNumberCodecs : public QObject {
    Q_OBJECT

private slots:
    void fourByteNumbers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("signedValue");
        QTest::addColumn<double>("unsignedValue");
        QTest::newRow("zero") << QByteArray::fromHex("00000000") << 0.0 << 0.0;
        QTest::newRow("300") << QByteArray::fromHex("2c010000") << 300.0 << 300.0;
        QTest::newRow("minus one") << QByteArray::fromHex("ffffffff") << -1.0 << 4294967295.0;
        // The bytes stand for 0x00008000. A decoder that sign-extended from the low 16 bits would
        // give -32768 here.
        QTest::newRow("32768") << QByteArray::fromHex("00800000") << 32768.0 << 32768.0;
        QTest::newRow("most negative") << QByteArray::fromHex("00000080") << -2147483648.0 << 2147483648.0;
    }
    void fourByteNumbers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, signedValue);
        QFETCH(double, unsignedValue);
        const QByteArray data = "xy" + bytes; // positions are 1-based
        QCOMPARE(Get_Number(data, 3), signedValue);
        QCOMPARE(Get_GoldNumber(data, 3), unsignedValue);
    }

    void positionPastTheEndIsNoValue()
    {
        const QByteArray data(6, '\0');
        // Position 3 takes bytes 3 to 6, the last four there are; position 4 would need a seventh.
        QVERIFY(Get_Number(data, 3).has_value());
        QVERIFY(!Get_Number(data, 4).has_value());
        QVERIFY(!Get_GoldNumber(data, 0).has_value());
        QVERIFY(!Get_Number(data, -100).has_value());
        QVERIFY(!Get_Number(data, 1LL << 40).has_value());
    }

    void longNum_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("-1") << -1.0 << QByteArray::fromHex("ffffffff");
        QTest::newRow("300") << 300.0 << QByteArray::fromHex("2c010000");
        QTest::newRow("1.5 to even") << 1.5 << QByteArray::fromHex("02000000");
        QTest::newRow("2.5 to even") << 2.5 << QByteArray::fromHex("02000000");
        QTest::newRow("-2") << -2.0 << QByteArray::fromHex("feffffff");
        // The encoder's domain ends at 2^24 - 1 above and -2^24 below, so the fourth byte comes
        // out as 00 or ff.
        QTest::newRow("highest") << 16777215.0 << QByteArray::fromHex("ffffff00");
        QTest::newRow("lowest") << -16777216.0 << QByteArray::fromHex("000000ff");
        QTest::newRow("1.5625 per 64") << 100.0 << QByteArray::fromHex("64000000");
    }
    void longNum()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        const auto out = Get_LongNum(value);
        QVERIFY(out.has_value());
        QCOMPARE(QByteArray(out->data(), 4), bytes);
    }

    void longNumOutsideItsDomainIsNothing()
    {
        // The first whole number past the upper end, then the first past the lower one.
        QVERIFY(!Get_LongNum(16777216.0).has_value());
        QVERIFY(!Get_LongNum(-16777217.0).has_value());
        QVERIFY(!Get_LongNum(std::numeric_limits<double>::infinity()).has_value());
        QVERIFY(!Get_LongNum(std::numeric_limits<double>::quiet_NaN()).has_value());
    }
};

QTEST_GUILESS_MAIN(TestNumberCodecs)
#include "tst_numbercodecs.moc"
