// The bitmap decoder on images built here byte by byte: the depths and
// layouts the test libraries do not carry, and bitmaps it must refuse.

#include "DibBuilder.h"
#include "reslib/DibDecoder.h"

#include <QTest>

using fixtures::Bytes;
using fixtures::DibShape;
using vandrel::Picture;

namespace {

// Passes on a pointer and a length, so the bytes must outlive the call that reads them. A
// temporary written inside the call's argument lasts until that full expression ends.
vandrel::bytes::ByteView view(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

// The callback returns the raw stored number for a pixel: a palette index up to 8 bits, the whole
// pixel word above that. Its y counts from the top of the picture, although the rows are stored
// bottom first.
DibShape shape(int width, int height, unsigned bits, std::function<std::uint32_t(int, int)> value)
{
    DibShape s;
    s.width = width;
    s.height = height;
    s.bitCount = bits;
    s.value = std::move(value);
    return s;
}

// A run-length encoded bitmap whose colour i is 0x0000ii; height < 0 stores it top-down.
Bytes rleDib(unsigned bits, int width, int height, const Bytes& data)
{
    Bytes out;
    // The cast keeps a negative height in two's complement, so -2 is stored as 0xFFFFFFFE, which
    // marks a top-down bitmap.
    for (std::uint32_t field : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        fixtures::put32(out, field);
    fixtures::put16(out, 1);
    fixtures::put16(out, bits);
    // Compression 1 is RLE8 and 2 is RLE4, so the code always fits the depth here; a mismatch has
    // to be patched in afterwards.
    fixtures::put32(out, bits == 8 ? 1 : 2);
    // One of these zero fields is the number of colours used. Zero means a full table, which is
    // why the loop below writes 2^bits entries.
    for (int i = 0; i < 5; ++i)
        fixtures::put32(out, 0);
    for (std::uint32_t i = 0; i < (1u << bits); ++i)
        fixtures::put32(out, i);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The picture of palette indices given top row first.
Picture indexed(int width, std::vector<std::uint32_t> indices)
{
    // Adds full alpha, so index 5 becomes 0xFF000005, the opaque form of the colour that rleDib
    // gives to entry 5.
    for (std::uint32_t& i : indices)
        i |= 0xFF000000u;
    // Eight indices at width 4 give height 2. The list must fill whole rows, because the division
    // drops any remainder.
    const int height = static_cast<int>(indices.size()) / width;
    return Picture{width, height, std::move(indices)};
}

} // namespace

// Lets Bytes be a column of Qt's test tables. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Bytes)

class TestDibDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<Bytes>("dib");
        QTest::addColumn<Picture>("expected");

        // Nine pixels need a second byte for x = 8, and the row is then padded to four bytes. The
        // second row starts with the other colour, so rows read in the wrong order would show.
        DibShape oneBit = shape(9, 2, 1, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); });
        oneBit.palette = {0x102030, 0xF0E0D0};
        const std::uint32_t a = 0xFF102030, b = 0xFFF0E0D0;
        QTest::newRow("1 bit, row wider than a byte") << fixtures::makeDib(oneBit)
                                                      << Picture{9, 2, {a, b, a, b, a, b, a, b, a, b, a, b, a, b, a, b, a, b}};

        // The indices are 0, 5 and 10, and entry i is i * 0x111111, which gives 0x000000, 0x555555
        // and 0xAAAAAA. The odd width leaves half of the second byte unused.
        DibShape fourBit = shape(3, 1, 4, [](int x, int) { return static_cast<std::uint32_t>(x * 5); });
        fourBit.palette.resize(16);
        for (std::uint32_t i = 0; i < 16; ++i)
            fourBit.palette[i] = i * 0x111111;
        QTest::newRow("4 bit") << fixtures::makeDib(fourBit) << Picture{3, 1, {0xFF000000, 0xFF555555, 0xFFAAAAAA}};

        // Only two colours in the table: index 2 has none and shows black.
        DibShape shortTable = shape(3, 1, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
        shortTable.colorsUsed = 2;
        shortTable.palette = {0xFF0000, 0x00FF00};
        QTest::newRow("index beyond the colour table") << fixtures::makeDib(shortTable)
                                                       << Picture{3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF000000}};

        // Without masks, 16 bits mean five per channel. A full channel of 31 must widen to 255,
        // where a plain shift by three would stop at 248.
        QTest::newRow("16 bit, 5-5-5") << fixtures::makeDib(shape(2, 1, 16, [](int x, int) { return x ? 0x7C00u : 0x001Fu; }))
                                       << Picture{2, 1, {0xFF0000FF, 0xFFFF0000}};

        // Green has six bits here and the others five, so each channel needs its own scaling for
        // 63 and 31 both to reach 255.
        DibShape masks565 = shape(3, 1, 16, [](int x, int) { return std::array{0xF800u, 0x07E0u, 0x001Fu}[x]; });
        masks565.compression = 3;
        masks565.masks = {0xF800, 0x07E0, 0x001F};
        QTest::newRow("16 bit, 5-6-5 masks") << fixtures::makeDib(masks565)
                                             << Picture{3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}};

        // A bitmap's fourth byte is not alpha: the picture stays opaque.
        QTest::newRow("32 bit") << fixtures::makeDib(shape(2, 1, 32, [](int x, int) { return x ? 0x00123456u : 0x80ABCDEFu; }))
                                << Picture{2, 1, {0xFFABCDEF, 0xFF123456}};

        // The masks put red in the lowest byte: 0x11223344 gives red 0x44, green 0x33 and blue
        // 0x22. The byte 0x11 lies under no mask and is dropped, and alpha becomes 0xFF.
        DibShape masks32 = shape(1, 1, 32, [](int, int) { return 0x11223344u; });
        masks32.compression = 3;
        masks32.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        QTest::newRow("32 bit, swapped masks") << fixtures::makeDib(masks32) << Picture{1, 1, {0xFF443322}};

        // The old 12-byte header with 3-byte colour entries.
        Bytes core;
        fixtures::put32(core, 12);
        // After the 32-bit size, this header has 16-bit fields: width 2, height 1, one plane and
        // one bit per pixel.
        fixtures::put16(core, 2);
        fixtures::put16(core, 1);
        fixtures::put16(core, 1);
        fixtures::put16(core, 1);
        // Entries are stored blue, green, red, so 00 00 FF is red and FF 00 00 is blue.
        for (std::uint8_t c : {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00})
            core.push_back(c);
        // The first byte, 0x40, is binary 01000000: pixel 0 has index 0 and pixel 1 has index 1.
        // The other three bytes pad the row.
        fixtures::put32(core, 0x00000040); // pixels 0 and 1
        QTest::newRow("12-byte header") << core << Picture{2, 1, {0xFFFF0000, 0xFF0000FF}};
    }
    void decodes()
    {
        QFETCH(Bytes, dib);
        QFETCH(Picture, expected);
        // The expected picture is wrapped in an optional, so a refusal shows up as a failed
        // comparison and an empty result is never dereferenced.
        QCOMPARE(vandrel::dib::decodeBitmap(view(dib)), std::optional<Picture>(expected));
    }

    // Bitmaps of 4 x 2 pixels; the first row the data fills is the bottom one.
    void runLengthEncoded_data()
    {
        QTest::addColumn<Bytes>("dib");
        QTest::addColumn<std::optional<Picture>>("expected");
        const auto row = [](unsigned bits, const Bytes& data) { return rleDib(bits, 4, 2, data); };

        // A pair is a count and an index: 4,1 fills the bottom row, 0,0 moves up a line, 2,2 and
        // 2,3 fill the top row, and 0,1 ends the bitmap.
        QTest::newRow("8: runs, end of line, end of bitmap")
            << row(8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 1}) << std::optional(indexed(4, {2, 2, 3, 3, 1, 1, 1, 1}));
        // An absolute run is padded to an even length. If the 0 after 5, 6, 7 were not skipped, it
        // would pair with the following 1 and read as end of bitmap.
        QTest::newRow("8: odd absolute run, padded")
            << row(8, {0, 3, 5, 6, 7, 0, 1, 8, 0, 0, 4, 9, 0, 1}) << std::optional(indexed(4, {9, 9, 9, 9, 5, 6, 7, 8}));
        // 0,2 is followed by the distances right and up. From the bottom left corner 1,1 leads to
        // x = 1 in the top row, where one pixel gets 7; skipped pixels keep index 0.
        QTest::newRow("8: delta skips pixels")
            << row(8, {0, 2, 1, 1, 1, 7, 0, 1}) << std::optional(indexed(4, {0, 7, 0, 0, 0, 0, 0, 0}));
        QTest::newRow("8: data ends early") << row(8, {4, 1}) << std::optional(indexed(4, {0, 0, 0, 0, 1, 1, 1, 1}));
        // Four pixels are promised and two are present. Those two are kept and the rest stay at
        // index 0, as they do when the end marker is missing.
        QTest::newRow("8: absolute run cut short")
            << row(8, {0, 4, 5, 6}) << std::optional(indexed(4, {0, 0, 0, 0, 5, 6, 0, 0}));
        QTest::newRow("8: no data at all") << row(8, {}) << std::optional(indexed(4, {0, 0, 0, 0, 0, 0, 0, 0}));
        // Each byte holds two pixels, high half first, so 4,0x12 gives 1, 2, 1, 2. The absolute
        // run of three takes 0x34 and the high half of 0x50; two bytes are already even, so no
        // padding follows.
        QTest::newRow("4: alternating run, absolute run")
            << row(4, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}) << std::optional(indexed(4, {3, 4, 5, 0, 1, 2, 1, 2}));
        QTest::newRow("4: odd run") << row(4, {3, 0xAB, 0, 1}) << std::optional(indexed(4, {0, 0, 0, 0, 10, 11, 10, 0}));

        // Data that stops early still gives a picture, but data that leads outside the 4 x 2 image
        // gives none.
        const std::optional<Picture> refused;
        QTest::newRow("run past the row") << row(8, {5, 1}) << refused;
        // Two line ends move past both rows, so even a single pixel has nowhere to go.
        QTest::newRow("run past the last row") << row(8, {0, 0, 0, 0, 1, 1}) << refused;
        QTest::newRow("delta out of the image") << row(8, {0, 2, 5, 0}) << refused;
        QTest::newRow("delta below the image") << row(4, {0, 2, 0, 3}) << refused;
        QTest::newRow("absolute run past the row") << row(8, {0, 5, 1, 2, 3, 4, 5, 0}) << refused;
        QTest::newRow("4: absolute run past the row") << row(4, {0, 5, 0x12, 0x34, 0x50, 0}) << refused;
        QTest::newRow("stored top-down") << rleDib(8, 4, -2, {4, 1, 0, 1}) << refused;
        Bytes rle8On4Bits = rleDib(4, 4, 2, {4, 1, 0, 1});
        // Byte 16 is the low byte of the compression field. Changing it from 2 to 1 leaves size,
        // palette and data as they were, so the mismatch with the depth is the one thing to
        // refuse.
        rle8On4Bits[16] = 1;
        QTest::newRow("RLE8 on 4 bits") << rle8On4Bits << refused;
    }
    void runLengthEncoded()
    {
        QFETCH(Bytes, dib);
        QFETCH(std::optional<Picture>, expected);
        QCOMPARE(vandrel::dib::decodeBitmap(view(dib)), expected);
        // Never as an icon: its mask rows could not be found.
        QVERIFY(!vandrel::dib::decodeIconImage(view(dib)).has_value());
    }

    void iconAlphaWinsOverMask()
    {
        // One pixel with a non-zero fourth byte is enough for the stored alpha to count
        // throughout. The second pixel therefore stays 0x00FFFFFF, fully transparent, although the
        // mask hides nothing.
        DibShape s = shape(2, 1, 32, [](int x, int) { return x ? 0x00FFFFFFu : 0x80112233u; });
        s.masked = [](int, int) { return false; };
        QCOMPARE(vandrel::dib::decodeIconImage(view(fixtures::makeDib(s))), std::optional<Picture>(Picture{2, 1, {0x80112233, 0x00FFFFFF}}));

        // No alpha anywhere: the mask decides.
        s.value = [](int, int) { return 0x00112233u; };
        // With the fourth byte zero in both pixels, an unmasked pixel becomes opaque and a masked
        // one becomes 0, losing its colour too.
        s.masked = [](int x, int) { return x == 1; };
        QCOMPARE(vandrel::dib::decodeIconImage(view(fixtures::makeDib(s))), std::optional<Picture>(Picture{2, 1, {0xFF112233, 0}}));
    }

    void refuses_data()
    {
        QTest::addColumn<Bytes>("dib");
        const DibShape plain = shape(4, 4, 24, [](int, int) { return 0u; });
        // Overwrites one little-endian field of a fresh copy. The bit count at offset 14 is two
        // bytes wide; writing four there would also clear the low half of the compression field at
        // 16.
        const auto withField = [&](std::size_t at, std::uint32_t value, bool wide = true) {
            Bytes b = fixtures::makeDib(plain);
            for (std::size_t i = 0; i < (wide ? 4u : 2u); ++i)
                b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            return b;
        };
        Bytes shortBits = fixtures::makeDib(plain);
        shortBits.pop_back();

        QTest::newRow("empty") << Bytes{};
        const Bytes whole = fixtures::makeDib(plain);
        QTest::newRow("header cut short") << Bytes(whole.begin(), whole.begin() + 30);
        QTest::newRow("pixels cut short") << shortBits;
        QTest::newRow("header size 39") << withField(0, 39);
        QTest::newRow("header size beyond the data") << withField(0, 0xFFFFFFF0u);
        QTest::newRow("width 0") << withField(4, 0);
        QTest::newRow("negative width") << withField(4, 0xFFFFFFFFu);
        QTest::newRow("height 0") << withField(8, 0);
        // This height has no positive counterpart in 32 bits, so it cannot be turned into a row
        // count by plain negation.
        QTest::newRow("height of -2^31") << withField(8, 0x80000000u);
        QTest::newRow("2^30 pixels") << withField(4, 0x8000);
        QTest::newRow("wider than 32768") << withField(4, 0x8001);
        QTest::newRow("0 bits") << withField(14, 0, false);
        QTest::newRow("2 bits") << withField(14, 2, false);
        QTest::newRow("64 bits") << withField(14, 64, false);
        QTest::newRow("run-length compressed 24 bits") << withField(16, 1);
        QTest::newRow("masks on 24 bits") << withField(16, 3);
        QTest::newRow("PNG compressed") << withField(16, 5);

        DibShape bigTable = shape(1, 1, 8, [](int, int) { return 0u; });
        // The palette really holds 300 entries, so the data is long enough and the count alone,
        // above the 256 that 8 bits can address, is the reason to refuse.
        bigTable.colorsUsed = 300;
        bigTable.palette.resize(300);
        QTest::newRow("300 colours for 8 bits") << fixtures::makeDib(bigTable);
        // At four bytes an entry, 0x40000000 entries come to 2^32 bytes, which wraps to 0 in
        // 32-bit arithmetic and would then seem to fit.
        QTest::newRow("colour table beyond the data") << withField(32, 0x40000000u);
    }
    void refuses()
    {
        QFETCH(Bytes, dib);
        QVERIFY(!vandrel::dib::decodeBitmap(view(dib)).has_value());
    }

    void refusesIconsWithoutMaskOrUpsideDown()
    {
        // A mask row has one bit per pixel padded to four bytes, so two rows take the eight bytes
        // cut off below. The colour pixels stay complete, which leaves the missing mask as the
        // cause.
        DibShape s = shape(2, 2, 8, [](int, int) { return 0u; });
        s.masked = [](int, int) { return false; };
        const Bytes whole = fixtures::makeDib(s);
        const Bytes noMask(whole.begin(), whole.end() - 8); // both mask rows
        QVERIFY(!vandrel::dib::decodeIconImage(view(noMask)).has_value());
        s.topDown = true;
        QVERIFY(!vandrel::dib::decodeIconImage(view(fixtures::makeDib(s))).has_value());
    }
};

QTEST_GUILESS_MAIN(TestDibDecoder)
#include "tst_reslib_dib.moc"
