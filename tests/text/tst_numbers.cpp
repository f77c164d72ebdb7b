/*
 * Checks the conversions between field text and numbers, the rounding rule, and the code page used
 * for field text. The tabled tests come in pairs: a slot ending in _data fills the rows, and Qt
 * Test runs the slot without that ending once for each row. The round-trip test ties the number
 * functions together, since what decimalText writes must satisfy isNumeric and be read back by
 * valueOf.
 */
#include "text/Cp1252.h"
#include "text/Numbers.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vandrel::text;

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void valueOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("list entry") << "12 - Some name" << 12.0;
        QTest::newRow("leading blanks") << "  \t\n7" << 7.0;
        // Blanks are skipped even between digits, so this reads as 123, while isNumeric refuses "1
        // 2".
        QTest::newRow("blanks inside") << "1 2\t3" << 123.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus") << "+4" << 4.0;
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("exponent E") << "1e2" << 100.0;
        // D works as an exponent letter like E: 15 times 10 to the power -1 is 1.5.
        QTest::newRow("exponent D") << "15D-1" << 1.5;
        // An exponent letter with no digits after it ends the number and leaves the 3 already
        // read.
        QTest::newRow("exponent without digits") << "3e" << 3.0;
        QTest::newRow("letters stop") << "12a" << 12.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("underflow") << "1e-999" << 0.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("fifteen digits") << "999999999999999" << 999999999999999.0;
        QTest::newRow("sixteen digits") << "9007199254740993" << 9007199254740992.0; // 2^53 + 1 rounds to even
        QTest::newRow("twenty digits") << "12345678901234567890" << 12345678901234567890.0;
        QTest::newRow("three digit code") << "000 -" << 0.0;
    }
    void valueOf()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The slot has the same name as the function it tests, so the call must be qualified; a
        // bare valueOf would find the slot.
        QCOMPARE(vandrel::text::valueOf(text), value);
    }

    // isinf says nothing of the sign, so the negative case is also compared with 0. The exponent
    // in 0.001e99999999999999 does not fit in 32 bits and must still count as huge. A zero
    // mantissa stays 0 whatever its exponent.
    void overflowIsInfinite()
    {
        QVERIFY(std::isinf(vandrel::text::valueOf(u"1e999")));
        QVERIFY(vandrel::text::valueOf(u"-1e999") < 0);
        QVERIFY(std::isinf(vandrel::text::valueOf(u"-1e999")));
        QVERIFY(std::isinf(vandrel::text::valueOf(u"0.001e99999999999999")));
        QCOMPARE(vandrel::text::valueOf(u"0e99999"), 0.0);
    }

    // Stricter than valueOf, which takes the number at the front: "12a" has the value 12 but is
    // not numeric, because the whole text must be a number. Blanks are accepted around it, not
    // inside.
    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("number") << "12" << true;
        QTest::newRow("blanks around") << " 12 " << true;
        QTest::newRow("trailing letter") << "12a" << false;
        QTest::newRow("exponent") << "1e2" << true;
        QTest::newRow("exponent D") << "1D2" << true;
        QTest::newRow("exponent without digits") << "1e" << false;
        QTest::newRow("negative fraction") << "-2.5" << true;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("blank inside") << "1 2" << false;
        QTest::newRow("two points") << "1.2.3" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(vandrel::text::isNumeric(text), numeric);
    }

    void decimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("sixty-fourths") << 1.5625 << "1.5625";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large") << 4294967295.0 << "4294967295";
        QTest::newRow("largest shared") << 255.0 << "255";
        QTest::newRow("past the shared") << 256.0 << "256";
        QTest::newRow("negative whole") << -256.0 << "-256";
        QTest::newRow("just below 2^53") << 9007199254740991.0 << "9007199254740991";
        QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
        QTest::newRow("-2^53") << -9007199254740992.0 << "-9007199254740992";
        // This is 2^52 - 0.5, the largest double that still has a fraction; it takes 17
        // significant digits to write.
        QTest::newRow("large with a fraction") << 4503599627370495.5 << "4503599627370495.5";
        QTest::newRow("no exponent") << 1e20 << "100000000000000000000";
        QTest::newRow("small") << 0.001 << "0.001";
        // Infinity is written as "0", so it does not survive a round trip.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0";
    }
    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(vandrel::text::decimalText(value), text);
    }

    // The text the editor writes for any value reads back as that value.
    void decimalTextRoundTrips()
    {
        // The fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator rng(1234);
        for (int i = 0; i < 20000; ++i) {
            double v;
            const quint64 bits = rng.generate64();
            // Random bits, rather than random numbers from a range, reach very large, very small
            // and negative values alike.
            std::memcpy(&v, &bits, sizeof v);
            // Infinities and NaNs have no text that reads back as themselves; about one bit
            // pattern in 2048 is skipped here.
            if (!std::isfinite(v))
                continue;
            const QString t = vandrel::text::decimalText(v);
            QVERIFY2(vandrel::text::isNumeric(t), qPrintable(t));
            QCOMPARE(vandrel::text::valueOf(t), v == 0 ? 0.0 : v);
        }
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Ties go to the even neighbour, so 2.5 falls to 2 and 3.5 rises to 4. 1.25 is no tie and
        // goes to the nearest whole number.
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("255.7") << 255.7 << 256.0;
        QTest::newRow("1.25") << 1.25 << 1.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(vandrel::text::roundHalfEven(value), rounded);
    }

    // Every byte survives the trip into a field's text and back.
    void everyByteSurvivesCp1252()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        const QString text = fromCp1252(all);
        // One character for each byte, so a position in the text equals the byte's value and the
        // lookups below can use it as an index.
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1252(text), all);
        QCOMPARE(text[0x80], QChar(0x20AC));
        // Windows-1252 assigns no character to 0x81; it maps to the code point of the same value,
        // which keeps the trip reversible.
        QCOMPARE(text[0x81], QChar(0x81));
    }

    void characterWithoutByteBecomesOneQuestionMark()
    {
        // The second character takes two UTF-16 units, yet must give one question mark, not two.
        // The literal is split before "b" and "c" because both are hex digits and would otherwise
        // be read as part of the escape.
        QCOMPARE(toCp1252(QString::fromUtf8("a\xE2\x98\x83" "b\xF0\x9F\x98\x80" "c")), QByteArray("a?b?c"));
    }
};

// No widgets are used, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
