// CEL frames and palettes built here byte by byte: the runs the game
// writes, and every way a damaged file can break them.

#include "CelBuilder.h"
#include "gamedata/Cel.h"

#include <QTest>

using namespace vandrel::gamedata;
using fixtures::CelBytes;
using fixtures::testColour;
using vandrel::Picture;

// Lets QtTest keep these types in its data columns. The macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(CelBytes)
Q_DECLARE_METATYPE(CelFrameShape)

namespace {

// std::get throws if readPalette refuses the 768 good bytes, so a broken palette reader also fails
// the tests that decode frames.
Palette testPalette() { return std::get<Palette>(readPalette(fixtures::testPaletteBytes())); }

// Takes ints so that the rows can list values such as 0xFF without casts; each is cut to its low
// eight bits.
CelBytes bytes(std::initializer_list<int> values)
{
    CelBytes out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

} // namespace

// Frames are written as raw bytes, wrapped by celFile into a file with a table, read by
// CelFile::parse and decoded by decodeCelFrame. The last two return either their result or a
// string with the reason, so each test first checks which one it holds.
class TestCel : public QObject {
    Q_OBJECT

private slots:
    // A control byte from 1 to 127 is followed by that many palette indexes; one from 128 to 255
    // leaves 256 minus its value pixels undrawn, which the expected pictures show as 0.
    void decodesRuns_data()
    {
        QTest::addColumn<CelBytes>("frame");
        QTest::addColumn<CelFrameShape>("shape");
        QTest::addColumn<Picture>("expected");

        const auto c = testColour;
        QTest::newRow("literal run") << bytes({2, 5, 6}) << CelFrameShape{2, 1} << Picture{2, 1, {c(5), c(6)}};
        // 256 - 0xFF is 1, so one pixel stays 0 and the next takes colour 7.
        QTest::newRow("skip of one, 0xFF") << bytes({0xFF, 1, 7}) << CelFrameShape{2, 1} << Picture{2, 1, {0, c(7)}};
        std::vector<std::uint32_t> wide(128, 0);
        wide.push_back(c(1));
        wide.push_back(c(2));
        // 256 - 0x80 skips 128 pixels, the longest skip; with the two drawn ones the row is 130
        // wide.
        QTest::newRow("skip of 128, 0x80") << bytes({0x80, 2, 1, 2}) << CelFrameShape{130, 1} << Picture{130, 1, wide};
        // A full 127-pixel literal does not end a row of 129.
        CelBytes longRow = bytes({127});
        std::vector<std::uint32_t> longPixels;
        for (int i = 0; i < 127; ++i) {
            longRow.push_back(static_cast<std::uint8_t>(i));
            longPixels.push_back(c(i));
        }
        longRow.insert(longRow.end(), {0xFF, 1, 9});
        longPixels.insert(longPixels.end(), {0, c(9)});
        QTest::newRow("row of several runs") << longRow << CelFrameShape{129, 1} << Picture{129, 1, longPixels};
        // The stored rows are colour 1, colour 2 and a skip; the picture starts at the top, so
        // they come out as 0, 2, 1.
        QTest::newRow("rows stored bottom first") << bytes({1, 1, 1, 2, 0xFF}) << CelFrameShape{1, 3}
                                                  << Picture{1, 3, {0, c(2), c(1)}};
        // The last zero follows a finished picture and must not be taken for the start of a third
        // row.
        QTest::newRow("zero control bytes step over nothing") << bytes({0, 1, 3, 0, 1, 4, 0}) << CelFrameShape{1, 2}
                                                              << Picture{1, 2, {c(4), c(3)}};
        QTest::newRow("zero control byte inside a row") << bytes({1, 5, 0, 0xFF, 0, 1, 6}) << CelFrameShape{3, 1}
                                                        << Picture{3, 1, {c(5), 0, c(6)}};
        // The ten header bytes are stepped over, not read as runs. Index 255 stays 255 here,
        // unlike in the next row.
        QTest::newRow("with a frame header") << bytes({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 255})
                                             << CelFrameShape{2, 1, true} << Picture{2, 1, {c(1), c(255)}};
        // Index 255 becomes palette colour 0, which is opaque, and not the 0 of an undrawn pixel.
        QTest::newRow("spell colours: 255 is 0") << bytes({2, 255, 3}) << CelFrameShape{2, 1, false, true}
                                                 << Picture{2, 1, {c(0), c(3)}};
        // Ties celPixels to the decoder: it stores the bottom row {5, -1} first, as 1, 5, 0xFF,
        // then the top one as 0xFF, 1, 4.
        QTest::newRow("built by the fixture") << fixtures::celPixels({{-1, 4}, {5, -1}}, true) << CelFrameShape{2, 2, true}
                                              << Picture{2, 2, {0, c(4), c(5), 0}};
    }
    void decodesRuns()
    {
        QFETCH(CelBytes, frame);
        QFETCH(CelFrameShape, shape);
        QFETCH(Picture, expected);
        // The frame under test goes second, behind a dummy, so decoding number 2 shows that frames
        // count from 1 and that the table's offsets are used.
        const CelBytes file = fixtures::celFile({bytes({1, 0}), frame});
        const auto cel = CelFile::parse(file);
        QVERIFY(std::holds_alternative<CelFile>(cel));
        const auto decoded = decodeCelFrame(std::get<CelFile>(cel), 2, shape, testPalette());
        if (const auto* error = std::get_if<std::string>(&decoded))
            QFAIL(error->c_str());
        QVERIFY(std::get<Picture>(decoded) == expected);
    }

    void refusesDamagedFrames_data()
    {
        QTest::addColumn<CelBytes>("frame");
        QTest::addColumn<CelFrameShape>("shape");
        QTest::addColumn<QString>("error");

        QTest::newRow("literal past the row") << bytes({3, 1, 2, 3}) << CelFrameShape{2, 1} << "overshoots row 1";
        // One drawn pixel and a skip of 256 - 0xFE = 2 make three in a row of two.
        QTest::newRow("skip past the row") << bytes({1, 1, 0xFE}) << CelFrameShape{2, 1} << "overshoots row 1";
        // Three runs of one pixel fill row 1 and half of row 2.
        QTest::newRow("ends part-way through a row") << bytes({1, 1, 1, 1, 1, 1}) << CelFrameShape{2, 2}
                                                     << "ends part-way through row 2";
        QTest::newRow("ends inside a literal") << bytes({2, 1}) << CelFrameShape{2, 1} << "ends part-way through row 1";
        // The single skip of two pixels completes one row where the shape asks for two.
        QTest::newRow("fewer rows than the table") << bytes({0xFE}) << CelFrameShape{2, 2} << "holds 1 rows";
        QTest::newRow("more rows than the table") << bytes({0xFE, 0xFE}) << CelFrameShape{2, 1} << "more than the 1 rows";
        QTest::newRow("frame header missing") << bytes({2, 1, 1}) << CelFrameShape{2, 1, true} << "frame header is missing";
        QTest::newRow("frame header too short") << bytes({10, 0, 0}) << CelFrameShape{2, 1, true} << "frame header is missing";
        QTest::newRow("empty frame") << CelBytes{} << CelFrameShape{2, 1} << "holds 0 rows";
        // The size has to be refused before the rows are counted, or the message would be that the
        // frame holds too few rows.
        QTest::newRow("absurd size") << bytes({1, 1}) << CelFrameShape{1, 100000} << "no picture can be";
    }
    void refusesDamagedFrames()
    {
        QFETCH(CelBytes, frame);
        QFETCH(CelFrameShape, shape);
        QFETCH(QString, error);
        const CelBytes file = fixtures::celFile({frame});
        const auto decoded = decodeCelFrame(std::get<CelFile>(CelFile::parse(file)), 1, shape, testPalette());
        QVERIFY(std::holds_alternative<std::string>(decoded));
        const QString message = QString::fromStdString(std::get<std::string>(decoded));
        QVERIFY2(message.startsWith(QStringLiteral("frame 1: ")) && message.contains(error), qPrintable(message));
    }

    void checksTheFrameTable_data()
    {
        QTest::addColumn<CelBytes>("file");
        QTest::addColumn<QString>("error"); // empty: the table is good

        // The table takes 16 bytes: the count, two starts (16 and 18) and the end, 20. The damaged
        // copies below each change one part of this layout.
        const CelBytes good = fixtures::celFile({bytes({1, 1}), bytes({1, 2})});
        QTest::newRow("good") << good << QString();
        QTest::newRow("too short") << bytes({1, 0, 0}) << "too short";
        QTest::newRow("no frames") << bytes({0, 0, 0, 0, 8, 0, 0, 0}) << "0 frames do not fit";
        // The count is 0x7FFFFFFF. In 32 bits, 4 * (count + 2) wraps round to 4, which would seem
        // to fit in these 8 bytes.
        QTest::newRow("more frames than bytes") << bytes({0xFF, 0xFF, 0xFF, 0x7F, 8, 0, 0, 0}) << "do not fit";
        CelBytes longer = good;
        longer.push_back(0);
        QTest::newRow("table ends before the file") << longer << "its frame table ends at 20, the file at 21";
        CelBytes shorter = good;
        shorter.pop_back();
        QTest::newRow("table ends past the file") << shorter << "its frame table ends at 20, the file at 19";
        CelBytes inside = good;
        // Byte 4 is the low byte of frame 1's start; 8 lies within the 16 bytes of the table.
        inside[4] = 8;
        QTest::newRow("frame inside the table") << inside << "inside the frame table";
        CelBytes backwards = good;
        // Frame 1 now runs from 18 to 16. Both offsets lie past the table, so only their order is
        // wrong.
        backwards[4] = 18;
        backwards[8] = 16;
        QTest::newRow("frame ends before it starts") << backwards << "frame 1 ends before it starts";
    }
    void checksTheFrameTable()
    {
        QFETCH(CelBytes, file);
        QFETCH(QString, error);
        const auto cel = CelFile::parse(file);
        if (error.isEmpty()) {
            QVERIFY(std::holds_alternative<CelFile>(cel));
            QCOMPARE(std::get<CelFile>(cel).frameCount(), 2);
            QCOMPARE(std::get<CelFile>(cel).frame(2).size(), 2u);
            // Asking for a frame past the last gives an empty one instead of failing.
            QVERIFY(std::get<CelFile>(cel).frame(3).empty());
            return;
        }
        QVERIFY(std::holds_alternative<std::string>(cel));
        const QString message = QString::fromStdString(std::get<std::string>(cel));
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY(message.startsWith(QStringLiteral("not a CEL file")));
    }

    void refusesFramesItDoesNotHave()
    {
        const CelBytes file = fixtures::celFile({bytes({1, 1})});
        const CelFile cel = std::get<CelFile>(CelFile::parse(file));
        // The only frame is number 1, so 0 would be accepted if frames were counted from zero.
        for (int k : {0, 2, -1})
            QVERIFY(std::holds_alternative<std::string>(decodeCelFrame(cel, k, {1, 1}, testPalette())));
    }

    void readsPalettes()
    {
        const Palette palette = testPalette();
        // Colour 128, for example, has red 128, green 127 and blue 896 & 0xFF = 128, so swapped
        // channels would show.
        for (int i : {0, 1, 128, 255})
            QCOMPARE(palette[std::size_t(i)], testColour(i));
        CelBytes bytes = fixtures::testPaletteBytes();
        bytes.push_back(0);
        QVERIFY(std::holds_alternative<std::string>(readPalette(bytes)));
        // A palette is exactly 256 * 3 = 768 bytes; one more and one fewer are both refused.
        bytes.resize(767);
        QVERIFY(std::holds_alternative<std::string>(readPalette(bytes)));
    }
};

QTEST_GUILESS_MAIN(TestCel)
#include "tst_cel.moc"
