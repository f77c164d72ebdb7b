/*
 * Checks the encoding of a save's inner files from the bottom up: the rotate inside the hash, the
 * starting state a password gives, then whole files encoded and decoded. Fixed expected values
 * come first, because encoding and decoding share the hash and a round trip alone would pass with
 * a mistake common to both. Encoded data is a run of 64-byte blocks and an 8-byte footer holding a
 * checksum, an error flag and the length used in the last block. The last test damages these parts
 * one at a time and expects the matching DecodeFailure and its wording.
 */
#include "saves/SaveCodec.h"
#include "saves/XSha1.h"

#include <QCryptographicHash>
#include <QTest>

using namespace vandrel::saves;

// Lets the enum stand as a column of the rejections table.
Q_DECLARE_METATYPE(DecodeFailure)

namespace {

// A failed decode becomes an empty array. No plain text compared with it here is empty, so a
// failure cannot pass for a match.
QByteArray encodedOrEmpty(const std::variant<QByteArray, DecodeFailure>& r)
{
    return std::holds_alternative<QByteArray>(r) ? std::get<QByteArray>(r) : QByteArray();
}

} // namespace

class TestSaveCodec : public QObject {
    Q_OBJECT

private slots:
    // A plain rotate agrees on the first row and not on the others.
    void smearingRotate_data()
    {
        QTest::addColumn<quint32>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("expected");
        // The left shift gives 0x468ACF00 and the top five bits, 00010, come back as 2.
        QTest::newRow("top bit clear") << quint32(0x12345678) << 5 << quint32(0x468ACF02);
        // The right shift copies the sign bit: 0x80000001 shifted right by 27 is 0xFFFFFFF0, and
        // or-ing in the left part, 0x20, changes nothing. A plain rotate gives 0x00000030.
        QTest::newRow("top bit set, 5") << quint32(0x80000001) << 5 << quint32(0xFFFFFFF0);
        // Shifted left by 30 nothing remains; shifted right by 2 with the sign copied it is
        // 0xF0000000. A plain rotate gives 0x30000000.
        QTest::newRow("top bit set, 30") << quint32(0xC0000000) << 30 << quint32(0xF0000000);
    }
    void smearingRotate()
    {
        QFETCH(quint32, x);
        QFETCH(int, n);
        QFETCH(quint32, expected);
        QCOMPARE(smearRotate(x, n), expected);
    }

    void startingStates_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QList<quint32>>("state");
        QTest::newRow("single player") << QByteArray("xrgyrkj1")
                                       << QList<quint32>{0x2BF46D62, 0x9423E44E, 0x97CBBED2, 0x6C4F1519, 0x23135736};
        QTest::newRow("multiplayer") << QByteArray("szqnlsk1")
                                     << QList<quint32>{0xAFACD9B9, 0x9D8CF99B, 0x915C9F52, 0x03B8AEDD, 0x206C36D3};
        QTest::newRow("shareware single") << QByteArray("adslhfb1")
                                          << QList<quint32>{0x6C4E23EF, 0xB121E35A, 0x855349F8, 0x0820D579, 0xA71DE5B3};
        QTest::newRow("shareware multi") << QByteArray("lshbkfg1")
                                         << QList<quint32>{0x9904D368, 0xF793C6EF, 0x379FBE1C, 0xA434A928, 0xBCA3E976};
    }
    void startingStates()
    {
        QFETCH(QByteArray, password);
        QFETCH(QList<quint32>, state);
        const XSha1::Digest d = codecStart(password.toStdString());
        QCOMPARE(QList<quint32>(d.begin(), d.end()), state);
    }

    // The footer hashes the plain text and the first block's mask is the
    // starting state, so only bytes of later blocks (and hashes of whole
    // outputs) catch a later mask that is wrong the same way both ways.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("bytes"); // hex, from byte `at` of the output
        QTest::addColumn<QByteArray>("footer");
        QTest::addColumn<QByteArray>("sha256"); // of the whole output; empty: not known
        QByteArray counting(200, '\0');
        for (int i = 0; i < counting.size(); ++i)
            counting[i] = char(i);
        // In the footer the fifth byte is the error flag, 00, and the sixth the length used in the
        // last block, here 04.
        QTest::newRow("RETL") << QByteArray("RETL") << 0 << QByteArray("3028a0674ee42394d2becb9719154f6c")
                              << QByteArray("571e966600040000") << QByteArray();
        // A full last block states 64 (0x40), not 0. Zero bytes leave the mask itself in the
        // output: its first four bytes xor those of the RETL row give back the letters RETL.
        QTest::newRow("64 zero bytes") << QByteArray(64, '\0') << 0 << QByteArray("626df42b4ee42394")
                                       << QByteArray("20fd3fe200400000") << QByteArray();
        // 1266 is 19 blocks of 64 and 50 bytes, so the footer says 0x32. The output shows the
        // 20-byte mask starting over after its last byte, b6. Its first four bytes, 20fd3fe2,
        // equal the checksum of the row above: the second mask comes from the plain first block.
        QTest::newRow("1266 zero bytes, second block")
            << QByteArray(1266, '\0') << 64 << QByteArray("20fd3fe2ac8fed6b86a48c30b8caf55c9b73aeb620fd3fe2ac8fed6b86a48c30")
            << QByteArray("fc72ce2900320000")
            << QByteArray("dc0e0a45f3fb3e0b9ee7460d5b404bb1b216393b27d572f3051b904ab418d602");
        QTest::newRow("00 to c7, third block")
            << counting << 128 << QByteArray("adf7cd4962ad1eaf664e18fdc51f1a96e8b84a84b9e3d95d7eb102b3725a0ce9")
            << QByteArray("0a55cf3200080000")
            << QByteArray("66bd5fee8940763f09b804d39dba89143150cc9332df45d1bc2bf7b355dd4058");
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, footer);
        QFETCH(QByteArray, sha256);
        const QByteArray encoded = encodeInnerFile(plain, SinglePlayerPassword);
        QCOMPARE(encoded.size(), 64 * ((plain.size() + 63) / 64) + 8);
        // `bytes` is hex, two digits for each byte, hence the half.
        QCOMPARE(encoded.mid(at, bytes.size() / 2).toHex(), bytes);
        QCOMPARE(encoded.last(8).toHex(), footer);
        if (!sha256.isEmpty())
            QCOMPARE(QCryptographicHash::hash(encoded, QCryptographicHash::Sha256).toHex(), sha256);
        QCOMPARE(encodedOrEmpty(decodeInnerFile(encoded, SinglePlayerPassword)), plain);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("password");
        // The lengths stand on both sides of a block's end: 63 and 64 fill one block, 65 needs a
        // second with a single byte in it.
        for (const int length : {1, 4, 63, 64, 65, 1266})
            for (const char* password : {"xrgyrkj1", "szqnlsk1"})
                QTest::addRow("%d bytes, %s", length, password) << length << QByteArray(password);
    }
    void roundTrip()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, password);
        QByteArray plain(length, '\0');
        for (int i = 0; i < length; ++i)
            plain[i] = char(i * 7 + 3);
        const QByteArray encoded = encodeInnerFile(plain, password.toStdString());
        QCOMPARE(encoded.size(), 64 * ((length + 63) / 64) + 8);
        // The third byte from the end is the last block's length, from 1 to 64: a length of 64
        // gives 64, and 65 gives 1.
        QCOMPARE(int(static_cast<unsigned char>(encoded[encoded.size() - 3])), (length - 1) % 64 + 1);
        QCOMPARE(encodedOrEmpty(decodeInnerFile(encoded, password.toStdString())), plain);
    }

    void rejections_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<DecodeFailure>("failure");
        QTest::addColumn<QString>("says");
        // Two blocks and a footer, 136 bytes; the rows below are this one with a single thing
        // wrong.
        const QByteArray good = encodeInnerFile(QByteArray(100, 'a'), SinglePlayerPassword);
        // A negative position counts from the end, which is how the footer's bytes are reached. It
        // works on a copy, so `good` stays whole for the next row.
        const auto changed = [&](int at, char value) {
            QByteArray b = good;
            b[at < 0 ? b.size() + at : at] = value;
            return b;
        };
        const QByteArray sp("xrgyrkj1");
        const QString checksum = QStringLiteral("does not decode (damaged, or not a single-player save)");
        const QString length = QStringLiteral("has a length no encoded file has");
        const QString lastLength = QStringLiteral("states an impossible length");
        QTest::newRow("wrong password") << good << QByteArray("szqnlsk1") << DecodeFailure::WrongChecksum << checksum;
        // Byte 70 lies in the second block, so the damage is in the data and the footer stays as
        // written.
        QTest::newRow("flipped bit") << changed(70, char(good[70] ^ 0x10)) << sp << DecodeFailure::WrongChecksum
                                     << checksum;
        QTest::newRow("error flag") << changed(-4, 1) << sp << DecodeFailure::ErrorFlag
                                    << "is marked as badly written by the game";
        QTest::newRow("last length 0") << changed(-3, 0) << sp << DecodeFailure::BadLastLength << lastLength;
        QTest::newRow("last length 65") << changed(-3, 65) << sp << DecodeFailure::BadLastLength << lastLength;
        QTest::newRow("empty") << QByteArray() << sp << DecodeFailure::BadLength << length;
        // A footer with no block before it is refused, though zero is a multiple of 64.
        QTest::newRow("footer only") << good.last(8) << sp << DecodeFailure::BadLength << length;
        QTest::newRow("one byte short") << good.chopped(1) << sp << DecodeFailure::BadLength << length;
        // Without the footer this leaves 144 bytes, two blocks and 16 bytes over.
        QTest::newRow("sixteen over") << good + QByteArray(16, '\0') << sp << DecodeFailure::BadLength << length;
    }
    void rejections()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, password);
        QFETCH(DecodeFailure, failure);
        QFETCH(QString, says);
        const auto result = decodeInnerFile(encoded, password.toStdString());
        QVERIFY(std::holds_alternative<DecodeFailure>(result));
        QCOMPARE(std::get<DecodeFailure>(result), failure);
        QCOMPARE(describe(failure), says);
    }
};

QTEST_GUILESS_MAIN(TestSaveCodec)
#include "tst_savecodec.moc"
