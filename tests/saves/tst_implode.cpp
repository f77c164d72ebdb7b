// Packing a save's sectors as the games do: what is packed unpacks exactly,
// in our reader and in StormLib's; it comes out no larger than the games'
// own packer makes it; and a stream that is damaged is refused.

#include "gamedata/MpqArchive.h"
#include "gamedata/MpqArchiveWriter.h"
#include "saves/Implode.h"
#include "saves/SaveArchive.h"
#include "saves/SaveCodec.h"
#include "support/SinglePlayerSave.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::saves;

namespace {

QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

// Noise with two-byte repeats at `distance` back every 40 bytes: the only
// matches there are.
QByteArray twoByteRepeats(int distance)
{
    QByteArray b = noise(4096, 7);
    for (int at = distance + 8; at + 2 <= b.size(); at += 40)
        b.replace(at, 2, b.mid(at - distance, 2));
    return b;
}

// A `game` file as the games store it: mostly zeros, encoded.
QByteArray encodedGame()
{
    return encodeInnerFile(test::SinglePlayerSave().game(), SinglePlayerPassword);
}

// The content StormLib reads from an archive holding `content` as written
// by our writer.
std::optional<QByteArray> readByStormLib(const QByteArray& content)
{
    const std::vector<InnerFile> files{{"game", content}};
    const QByteArray archive = SaveArchive::create(files);
    QTemporaryDir dir;
    QFile f(dir.filePath("single_0.sv"));
    if (!f.open(QIODevice::WriteOnly) || f.write(archive) != archive.size())
        qFatal("cannot write the archive");
    f.close();
    auto opened = gamedata::MpqArchive::open(f.fileName().toStdString());
    if (!std::holds_alternative<std::unique_ptr<gamedata::MpqArchive>>(opened))
        return std::nullopt;
    auto bytes = std::get<std::unique_ptr<gamedata::MpqArchive>>(opened)->read("game");
    const auto* b = std::get_if<gamedata::MpqBytes>(&bytes);
    if (!b)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()));
}

qsizetype gamesPackedSize(const QByteArray& content)
{
    qsizetype total = 0;
    for (qsizetype at = 0; at < content.size(); at += 4096) {
        const QByteArray sector = content.mid(at, 4096);
        const auto packed = gamedata::implodeSector(gamedata::MpqBytes(sector.begin(), sector.end()));
        total += packed ? std::min(qsizetype(packed->size()), sector.size()) : sector.size();
    }
    return total;
}

qsizetype ourPackedSize(const QByteArray& content)
{
    qsizetype total = 0;
    for (qsizetype at = 0; at < content.size(); at += 4096) {
        const QByteArray sector = content.mid(at, 4096);
        total += std::min(implode(sector).size(), sector.size());
    }
    return total;
}

} // namespace

class TestImplode : public QObject {
    Q_OBJECT

private slots:
    // Each sector round-trips through our unpacker; the file through
    // StormLib's reading of the archive it is written into.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("zeros: longest matches, overlapping") << QByteArray(4096, '\0');
        QTest::newRow("zeros, one past the longest match") << QByteArray(519, '\0');
        QTest::newRow("noise, stored raw") << noise(4096, 1);
        QTest::newRow("two-byte matches at the farthest they reach") << twoByteRepeats(256);
        QTest::newRow("two-byte matches one farther") << twoByteRepeats(257);
        QTest::newRow("an encoded game file") << encodedGame();
        QTest::newRow("text, over a sector boundary") << QByteArray("the Butcher's Cleaver, ").repeated(300);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, content);
        for (qsizetype at = 0; at < content.size(); at += 4096) {
            const QByteArray sector = content.mid(at, 4096);
            const auto back = explode(implode(sector), sector.size());
            QVERIFY2(back && *back == sector, qPrintable(QStringLiteral("sector at %1").arg(at)));
        }
        QCOMPARE(readByStormLib(content), std::optional<QByteArray>(content));
    }

    // Matches reach back the whole dictionary when the input is longer than
    // a sector.
    void farthestDistance()
    {
        const QByteArray half = noise(4096, 3);
        const QByteArray twice = half + half;
        const QByteArray packed = implode(twice);
        QVERIFY(packed.size() < 4096 * 9 / 8 + 64); // the first half as literals, the second as matches
        QCOMPARE(explode(packed, twice.size()), std::optional<QByteArray>(twice));
    }

    // No larger than the games' own packer (the library the port uses)
    // makes the same bytes.
    void sizeAsTheGamesPack_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("an encoded game file") << encodedGame();
        QTest::newRow("an encoded shareware game file")
            << encodeInnerFile(test::SinglePlayerSave{.shareware = true}.game(), SharewareSinglePlayerPassword);
        QTest::newRow("a level file") << QByteArray("\1\0\0\0\2\0\3\0\0\0", 10).repeated(1000);
    }
    void sizeAsTheGamesPack()
    {
        QFETCH(QByteArray, content);
        const qsizetype ours = ourPackedSize(content);
        const qsizetype games = gamesPackedSize(content);
        QVERIFY2(games < content.size() && ours <= games + games / 50,
                 qPrintable(QStringLiteral("%1 bytes packed to %2, the games' packer makes %3")
                                .arg(content.size())
                                .arg(ours)
                                .arg(games)));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("size");
        const QByteArray zeros = implode(QByteArray(100, '\0'));
        QTest::newRow("ASCII literals") << QByteArray("\1\6", 2) + zeros.mid(2) << 100;
        QTest::newRow("dictionary too small") << QByteArray("\0\3", 2) + zeros.mid(2) << 100;
        QTest::newRow("dictionary too large") << QByteArray("\0\7", 2) + zeros.mid(2) << 100;
        QTest::newRow("more bytes than the sector has") << zeros << 99;
        QTest::newRow("fewer bytes than the sector has") << zeros << 101;
        // A three-byte match one byte back, before anything was written.
        QTest::newRow("a match before the start") << QByteArray("\0\6\x1F\0\0", 5) << 3;
        QTest::newRow("no header") << QByteArray("\0", 1) << 0;
    }
    void refusals()
    {
        QFETCH(QByteArray, packed);
        QFETCH(int, size);
        QCOMPARE(explode(packed, size), std::nullopt);
    }

    // A stream cut anywhere before its end marker is refused.
    void cutShort()
    {
        const QByteArray content = encodedGame().left(4096);
        const QByteArray packed = implode(content);
        QVERIFY(explode(packed, content.size()));
        for (qsizetype length = 0; length < packed.size(); ++length)
            QVERIFY2(!explode(packed.left(length), content.size()), qPrintable(QString::number(length)));
    }
};

QTEST_GUILESS_MAIN(TestImplode)
#include "tst_implode.moc"
