// The Vandrel.dll the build ships: every item and spell picture is there,
// at the size of its picture box, and pictures of different kinds differ.

#include "reslib/CResDll.h"
#include "reslib/PeFile.h"

#include <QTest>

using vandrel::CResDll;

namespace {

const QString Library = QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll");

} // namespace

class TestShippedLibrary : public QObject {
    Q_OBJECT

private slots:
    void isAWindowsModule()
    {
        const auto pe = vandrel::pe::PeFile::load(Library);
        QVERIFY(pe.has_value());
        QVERIFY(pe->isPe32Plus());
    }

    void holdsEveryPicture()
    {
        CResDll dll;
        dll.setDllName(Library);
        QVERIFY(dll.hModule() != 0);
        for (int id = 1000; id <= 1226; ++id) {
            const auto picture = dll.LoadDllPicture(id, 0);
            QVERIFY2(picture.has_value(), qPrintable(QString::number(id)));
            QCOMPARE(picture->width, 62);
            QCOMPARE(picture->height, 90);
        }
        for (int id = 2001; id <= 2052; ++id) {
            const auto picture = dll.LoadDllPicture(id, 0);
            QVERIFY2(picture.has_value(), qPrintable(QString::number(id)));
            QCOMPARE(picture->width, 47);
            QCOMPARE(picture->height, 47);
        }
        // Nothing just outside the ranges: the preview relies on clamping.
        for (int id : {999, 1227, 2000, 2053})
            QVERIFY(!dll.LoadDllPicture(id, 0).has_value());
    }

    void picturesAreStoredRunLengthEncoded()
    {
        // The drawings are mostly flat colour: every one is smaller as RLE8.
        CResDll dll;
        dll.setDllName(Library);
        for (int id : {1000, 1226, 2001, 2052}) {
            const QByteArray dib = dll.LoadDllData(id, QStringLiteral("#2")).toLatin1();
            QVERIFY2(dib.size() > 20, qPrintable(QString::number(id)));
            QCOMPARE(dib.at(16), '\x01'); // BI_RLE8
        }
    }

    void picturesTellKindsApart()
    {
        CResDll dll;
        dll.setDllName(Library);
        // Potion against scroll, dagger against battle axe, fire against lightning.
        for (auto [one, other] : {std::pair{1000, 1001}, {1051, 1101}, {2001, 2003}})
            QVERIFY(dll.LoadDllBitmap(one) != dll.LoadDllBitmap(other));
    }
};

QTEST_GUILESS_MAIN(TestShippedLibrary)
#include "tst_reslib_shipped.moc"
