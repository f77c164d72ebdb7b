// File names are bytes: every name survives the trip into a QString and back,
// and a valid UTF-8 name is plain text on the way.

#include "files/NativeNames.h"

#include <QTest>

using vandrel::files::fromNativeName;
using vandrel::files::nativeName;

class TestNativeNames : public QObject {
    Q_OBJECT

private slots:
    void namesAsText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // "" where the bytes carry no plain text
        QTest::newRow("ASCII") << QByteArray("Short Sword.itm") << QString("Short Sword.itm");
        QTest::newRow("UTF-8") << QByteArray("Schwert \xc3\x9c" "ber.itm") << QString::fromUtf8("Schwert \xc3\x9c" "ber.itm");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x97\xa1.hif") << QString::fromUtf8("\xf0\x9f\x97\xa1.hif");
        QTest::newRow("Latin-1") << QByteArray("\xe9p\xe9" "e.itm") << QString();
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << QString();
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QString();
        QTest::newRow("cut short") << QByteArray("ring\xe2\x9c") << QString();
        QTest::newRow("past Unicode") << QByteArray("\xf4\x90\x80\x80") << QString();
        QTest::newRow("stray continuation") << QByteArray("\x80\xbf") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void namesAsText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString name = fromNativeName(bytes);
        QCOMPARE(nativeName(name), bytes);
        if (!text.isEmpty())
            QCOMPARE(name, text);
        else if (!bytes.isEmpty())
            QVERIFY(name != QString::fromUtf8(bytes)); // Qt's own reading would lose bytes
    }

    // Every name of one or two bytes, and each byte after a lead byte whose
    // sequence it cuts short, comes back as it went.
    void everyShortNameComesBack()
    {
        for (int a = 0; a < 256; ++a) {
            const QByteArray one(1, char(a));
            QCOMPARE(nativeName(fromNativeName(one)), one);
            for (int b = 0; b < 256; ++b) {
                const QByteArray two = one + char(b);
                if (nativeName(fromNativeName(two)) != two)
                    QFAIL(qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
                const QByteArray three = QByteArray("\xe2\x9c") + char(a) + char(b);
                if (nativeName(fromNativeName(three)) != three)
                    QFAIL(qPrintable(QStringLiteral("e2 9c %1 %2").arg(a).arg(b)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestNativeNames)
#include "tst_nativenames.moc"
