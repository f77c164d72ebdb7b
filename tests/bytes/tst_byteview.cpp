// The bounded view every reader of outside bytes goes through: reads that
// fit give the little-endian number, reads that do not (past the end, or at
// offsets whose sum with the length would wrap) give nothing.

#include "bytes/ByteView.h"

#include <QByteArray>
#include <QTest>

#include <cstdint>
#include <limits>

using vandrel::bytes::ByteView;

class TestByteView : public QObject {
    Q_OBJECT

private slots:
    void readsInsideAndOutside()
    {
        const QByteArray stored = QByteArray::fromHex("0102fffe80");
        const ByteView view(stored);
        constexpr std::size_t Far = std::numeric_limits<std::size_t>::max();
        QCOMPARE(view.size(), std::size_t(5));
        QCOMPARE(view.u8(4), std::optional<std::uint8_t>(0x80));
        QCOMPARE(view.u16(0), std::optional<std::uint16_t>(0x0201));
        QCOMPARE(view.u16(3), std::optional<std::uint16_t>(0x80fe));
        QCOMPARE(view.u32(1), std::optional<std::uint32_t>(0x80feff02u));
        QCOMPARE(view.i32(1), std::optional<std::int32_t>(std::int32_t(0x80feff02u)));
        for (const auto offset : {std::size_t(5), Far, Far - 1})
            QVERIFY(!view.u8(offset));
        for (const auto offset : {std::size_t(4), Far - 1})
            QVERIFY(!view.u16(offset));
        for (const auto offset : {std::size_t(2), Far - 2})
            QVERIFY(!view.u32(offset) && !view.i32(offset));
    }

    void windowsStayInside()
    {
        const QByteArray stored = QByteArray::fromHex("0102030405");
        const ByteView view(stored);
        QCOMPARE(view.sub(1, 4)->u32(0), std::optional<std::uint32_t>(0x05040302u));
        QVERIFY(!view.sub(1, 4)->u8(4)); // the window ends where asked, not where the bytes do
        QCOMPARE(view.sub(5, 0)->size(), std::size_t(0));
        QVERIFY(!view.sub(2, 4));
        QVERIFY(!view.sub(1, std::numeric_limits<std::size_t>::max()));
        QCOMPARE(view.from(3)->u16(0), std::optional<std::uint16_t>(0x0504));
        QCOMPARE(view.from(5)->size(), std::size_t(0));
        QVERIFY(!view.from(6));
        QVERIFY(!ByteView().u8(0));
    }
};

QTEST_APPLESS_MAIN(TestByteView)
#include "tst_byteview.moc"
