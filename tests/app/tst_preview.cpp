/*
 * Checks which library picture the editor shows for a chosen graphic or spell code, and what
 * happens when the library is not there. The tests start an editor on reference data with special
 * codes at the head of both lists, pick entries by index and compare the shown picture with one
 * loaded directly from the library. A graphic code maps to resource 1000 plus the code and a spell
 * code to 2001 plus the code; a code out of range gets the picture of code 0.
 */
#include "app/FileCommands.h"
#include "app/GamePictures.h"
#include "app/PicturePreview.h"
#include "reslib/CResDll.h"
#include "support/StartedEditor.h"

#include <QTest>

using namespace vandrel;
using vandrel::test::StartedEditor;

namespace {

const QString ShippedLibrary = QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll");

// Graphic and spell lists whose entries carry the codes under test.
QByteArray previewReferenceFile()
{
    QByteArray file = vandrel::test::miniReferenceFile();
    // The seven new entries come before the mini list's own, so they take indexes 0 to 6 and code
    // 100 moves to index 107.
    file.replace("[ItemGraphicList]\r\n", "[ItemGraphicList]\r\n-3 - below\r\n2.5 - half\r\n3.5 - half\r\n226 - last\r\n227 - past\r\nx - none\r\n70000 - huge\r\n");
    file.replace("[SpellList]\r\n", "[SpellList]\r\n51 - last\r\n52 - past\r\n");
    return file;
}

// Loads without the editor, so the expected picture is independent of it. An id that fails to load
// gives an empty Picture, and two empty ones could compare equal, so graphicCodes also checks for
// null.
Picture resource(int id)
{
    CResDll lib;
    lib.setDllName(ShippedLibrary);
    return lib.LoadDllBitmap(id).value_or(Picture{});
}

struct PreviewEditor : StartedEditor {
    explicit PreviewEditor(const QString& libraryName = QStringLiteral("Vandrel.dll")) : StartedEditor(previewReferenceFile())
    {
        // The copy must be in place before Form_Load, which settles whether the library is found.
        QFile::copy(ShippedLibrary, path(libraryName));
        result = app::Form_Load(**this);
    }
};

} // namespace

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    void graphicCodes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("resource");
        QTest::newRow("negative") << 0 << 1000;
        // Halves round to the even neighbour: 2.5 becomes 2 and shows 1002, while 3.5 becomes 4
        // and shows 1004.
        QTest::newRow("2.5 to even") << 1 << 1002;
        QTest::newRow("3.5 to even") << 2 << 1004;
        QTest::newRow("226") << 3 << 1226;
        QTest::newRow("227") << 4 << 1000;
        QTest::newRow("no number") << 5 << 1000;
        QTest::newRow("past 16 bits") << 6 << 1000;
        QTest::newRow("code 0 of the mini list") << 7 << 1000;
        QTest::newRow("code 100") << 107 << 1100;
    }
    void graphicCodes()
    {
        QFETCH(int, index);
        QFETCH(int, resource);
        PreviewEditor ed;
        QVERIFY(ed->s.GraphicDllFound);
        ed->f.Graphic.setIndex(index);
        QVERIFY(!ed->f.GraphicImage.picture().isNull());
        // The :: reaches the helper function, which the fetched local of the same name hides.
        QCOMPARE(ed->f.GraphicImage.picture(), ::resource(resource));
    }

    void spellCodes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("resource");
        QTest::newRow("51") << 0 << 2052;
        QTest::newRow("52") << 1 << 2001;
        QTest::newRow("0") << 2 << 2001;
        // Two entries were put in front, so code 30 sits at index 32 and shows 2001 + 30 = 2031.
        QTest::newRow("30") << 32 << 2031;
    }
    void spellCodes()
    {
        QFETCH(int, index);
        QFETCH(int, resource);
        PreviewEditor ed;
        ed->f.SpellName.setIndex(index);
        QCOMPARE(ed->f.SpellGraphic.picture(), ::resource(resource));
        QCOMPARE(ed->f.SpellGraphic.picture().width, 47);
    }

    // The start-up's reset already shows the first pictures.
    void picturesFollowTheReset()
    {
        PreviewEditor ed;
        QCOMPARE(ed->f.GraphicImage.picture(), ::resource(1000));
        QCOMPARE(ed->f.GraphicImage.picture().width, 62);
        QCOMPARE(ed->f.GraphicImage.picture().height, 90);
    }

    void libraryUnderAnotherNameIsNotUsed()
    {
        // Only the letter case differs, so this needs a file system that tells the two names
        // apart.
        PreviewEditor ed{QStringLiteral("vandrel.DLL")};
        QVERIFY(!ed->s.GraphicDllFound);
        QVERIFY(ed->f.GraphicText[0].visible() && ed->f.GraphicText[1].visible());
        ed->f.Graphic.setIndex(3);
        QVERIFY(ed->f.GraphicImage.picture().isNull());
        QVERIFY(!ed->s.ResLib);
    }

    void deletedLibraryBlanksThePictureSilently()
    {
        PreviewEditor ed;
        ed->f.Graphic.setIndex(3);
        QVERIFY(!ed->f.GraphicImage.picture().isNull());
        QVERIFY(QFile::remove(ed.path("Vandrel.dll")));
        // Picking the same index again must still redraw, or the old picture would stay.
        ed->f.Graphic.setIndex(3);
        QVERIFY(ed->f.GraphicImage.picture().isNull());
        QVERIFY(ed.prompts.messages.isEmpty());
    }

    // Picking a graphic checks the other fields, library or not.
    // A box too small for the library's whole picture gets its drawing
    // alone: larger than the whole would be shrunk to, on no ground.
    void closeUpsShowTheDrawingAlone()
    {
        PreviewEditor ed;
        for (const int code : {0, 12, 64}) { // a potion, a ring, a sword
            const Picture card = app::libraryGraphicPicture(*ed, code);
            const Picture near = app::libraryGraphicCloseUp(*ed, code);
            QVERIFY(!near.isNull());
            QVERIFY(near.width < card.width && near.height <= 52);
            // Trimming against the card's ground colour, sampled at column 6 of row 20, must find
            // nothing more to cut.
            QCOMPARE(app::trimmed(near, card.argb[std::size_t(20 * card.width + 6)]), near);
            // In a one-cell box the drawing comes out larger than inside the whole card.
            const double wholeScale = std::min(28.0 / card.width, 28.0 / card.height);
            // The cap of 1.0 keeps a small drawing from being enlarged.
            const double nearScale = std::min({1.0, 28.0 / near.width, 28.0 / near.height});
            // For a card of 62 by 90 the whole scale is 28/90, about 0.31, so the drawing's longer
            // side must exceed about 16 pixels.
            QVERIFY2(std::max(near.width, near.height) * nearScale > 52 * wholeScale, qPrintable(QString::number(code)));
        }
        QVERIFY(app::libraryGraphicCloseUp(*ed, 300).isNull());
    }

    void checksRunWithoutTheLibrary()
    {
        StartedEditor ed{previewReferenceFile()};
        QVERIFY(!ed->s.GraphicDllFound);
        ed->f.Key7.setText("999");
        ed->f.Graphic.setIndex(3);
        QCOMPARE(ed->f.Key7.text(), QStringLiteral("0"));
        // Set again because the first pick has already put the field back to 0.
        ed->f.Key7.setText("999");
        ed->f.SpellName.setIndex(1);
        QCOMPARE(ed->f.Key7.text(), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
