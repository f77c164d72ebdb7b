// The previews with the player's game data: the game's pictures when they
// are wanted and found, the picture library otherwise, and a message when
// the data is damaged, while the item still reads and saves.

#include "app/GamePictures.h"
#include "app/PicturePreview.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "reslib/CResDll.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"
#include "support/SyntheticGame.h"

#include <QTest>

using namespace vandrel;
using vandrel::test::MemorySettings;
using vandrel::test::StartedEditor;
namespace fs = std::filesystem;

namespace {

const QString ShippedLibrary = QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll");

// An editor whose previews go through the game data in `folder`.
struct GameEditor : StartedEditor {
    explicit GameEditor(const QString& folder, bool withLibrary = false)
    {
        if (withLibrary)
            QFile::copy(ShippedLibrary, path(QStringLiteral("Vandrel.dll")));
        pictures.chooseFolder(folder);
        app::wireGamePictures(**this, pictures, [this](const QString& p) { problems << p; });
        result = app::Form_Load(**this);
    }
    MemorySettings gameSettings;
    app::GamePictures pictures{&gameSettings, gamedata::Environment{}};
    QStringList problems;
};

Picture opaque(int width, int height)
{
    return Picture{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0xFF102030)};
}

} // namespace

class TestGamePictures : public QObject {
    Q_OBJECT

private slots:
    void showsTheGamesPictures()
    {
        QTemporaryDir game;
        fixtures::writeSyntheticGame(fs::path(game.path().toStdString()));
        GameEditor ed(game.path());
        QVERIFY(ed.problems.isEmpty());
        // No picture library, yet the pictures show and the notices do not.
        QVERIFY(!ed->s.GraphicDllFound);
        QVERIFY(ed->f.GraphicImage.visible() && !ed->f.GraphicText[0].visible() && !ed->f.GraphicText[1].visible());

        ed->f.Graphic.setIndex(100);
        QCOMPARE(ed->f.GraphicImage.picture(),
                 app::fitIntoBox(fixtures::expectedItemPicture(Game::Diablo, 100), app::ItemBoxWidth, app::ItemBoxHeight));
        ed->f.SpellName.setIndex(3);
        QCOMPARE(ed->f.SpellGraphic.picture(),
                 app::fitIntoBox(fixtures::expectedSpellIcon(Game::Diablo, 3), app::SpellBoxSide, app::SpellBoxSide));

        // A Hellfire item shows Hellfire's pictures; Diablo has none for 168.
        ed->setItemGame(Game::Hellfire);
        ed->f.Graphic.setIndex(168);
        QCOMPARE(ed->f.GraphicImage.picture(),
                 app::fitIntoBox(fixtures::expectedItemPicture(Game::Hellfire, 168), app::ItemBoxWidth, app::ItemBoxHeight));
        ed->setItemGame(Game::Diablo);
        QVERIFY(ed->f.GraphicImage.picture().isNull());
        QVERIFY(ed.problems.isEmpty());
        QVERIFY(ed.pictures.showing);

        // A saved game's list draws from the same source, in the save's game.
        QCOMPARE(app::graphicPicture(*ed, 168, Game::Hellfire),
                 app::fitIntoBox(fixtures::expectedItemPicture(Game::Hellfire, 168), app::ItemBoxWidth, app::ItemBoxHeight));
    }

    void fallsBackToTheLibrary()
    {
        QTemporaryDir game;
        const fs::path folder(game.path().toStdString());
        std::FILE* junk = std::fopen((folder / "DIABDAT.MPQ").c_str(), "wb");
        std::fputs("not an archive", junk);
        std::fclose(junk);
        GameEditor ed(game.path(), true);
        QVERIFY(!ed.problems.isEmpty());
        QVERIFY2(ed.problems.first().contains(QLatin1String("not an MPQ archive")), qPrintable(ed.problems.first()));
        QVERIFY(!ed.pictures.showing);

        // The library's picture, as without game data.
        CResDll lib;
        lib.setDllName(ShippedLibrary);
        ed->f.Graphic.setIndex(5);
        QCOMPARE(ed->f.GraphicImage.picture(), lib.LoadDllBitmap(1005).value_or(Picture{}));
        QCOMPARE(app::graphicPicture(*ed, 5, Game::Diablo), lib.LoadDllBitmap(1005).value_or(Picture{}));

        // The item still reads and saves.
        const QString item = ed.writeFile(QStringLiteral("a.itm"), test::RecordBuilder().itm());
        itemfile::Load_ItemFile(*ed, item);
        QVERIFY(ed->f.Reload.enabled());
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("b.itm")));
        QCOMPARE(ed.readFile(QStringLiteral("b.itm")).size(), 400);

        // A good folder clears the problem.
        QTemporaryDir good;
        fixtures::writeSyntheticGame(fs::path(good.path().toStdString()));
        ed.problems.clear();
        ed.pictures.chooseFolder(good.path());
        app::refreshPictures(*ed);
        QCOMPARE(ed.problems, QStringList{QString()});
        QVERIFY(ed.pictures.showing);

        // Without a library too, the notices show as they always have.
        GameEditor bare(game.path());
        QVERIFY(bare->f.GraphicText[0].visible() && !bare->f.GraphicImage.visible());
    }

    void keepsTheChoiceInItsOwnSection()
    {
        MemorySettings settings;
        {
            app::GamePictures pictures(&settings, {});
            QVERIFY(pictures.wanted());
            QCOMPARE(pictures.folder(), std::nullopt);
            pictures.chooseFolder(QStringLiteral("/games/diablo"));
            pictures.setWanted(false);
            QCOMPARE(pictures.data(), nullptr);
        }
        QCOMPARE(settings.values.value(QStringLiteral("Folder")), QStringLiteral("/games/diablo"));
        QCOMPARE(settings.values.value(QStringLiteral("UseGamePictures")), QStringLiteral("0"));
        app::GamePictures again(&settings, {});
        QVERIFY(!again.wanted());
        QCOMPARE(again.folder(), std::optional(fs::path("/games/diablo")));
        // A folder for one run is not kept.
        again.useFolderForThisRun(QStringLiteral("/elsewhere"));
        QCOMPARE(settings.values.value(QStringLiteral("Folder")), QStringLiteral("/games/diablo"));
    }

    void fitsPicturesIntoTheBoxes()
    {
        // Smaller: centred, undrawn around it.
        const Picture item = app::fitIntoBox(opaque(56, 84), 62, 90);
        QCOMPARE(item.width, 62);
        QCOMPARE(item.height, 90);
        QCOMPARE(item.argb[2 * 62 + 2], 0u);
        QCOMPARE(item.argb[3 * 62 + 3], 0xFF102030u);
        QCOMPARE(item.argb[86 * 62 + 58], 0xFF102030u);
        QCOMPARE(item.argb[87 * 62 + 59], 0u);
        const Picture small = app::fitIntoBox(opaque(28, 28), 62, 90);
        QCOMPARE(small.argb[31 * 62 + 17], 0xFF102030u);
        QCOMPARE(small.argb[31 * 62 + 16], 0u);

        // Larger: scaled down to fill the box, colours and gaps kept.
        Picture icon = opaque(56, 56);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 8; ++x)
                icon.argb[std::size_t(y * 56 + x)] = 0;
        const Picture fitted = app::fitIntoBox(icon, 47, 47);
        QCOMPARE(fitted.width, 47);
        QCOMPARE(fitted.argb[0], 0u);
        QCOMPARE(fitted.argb[46 * 47 + 46], 0xFF102030u);
        QVERIFY(app::fitIntoBox(Picture{}, 47, 47).isNull());
    }

    // What a drag shows and a small box draws: the picture without the
    // edges that hold only undrawn pixels, or only a ground of one colour.
    void trimsEdgesThatHoldNothing()
    {
        Picture boxed = app::fitIntoBox(opaque(28, 28), 62, 90);
        boxed.argb[std::size_t(31 * 62 + 17)] = 0x00FFFFFF; // an undrawn pixel inside stays
        const Picture cut = app::trimmed(boxed);
        QCOMPARE(cut.width, 28);
        QCOMPARE(cut.height, 28);
        QCOMPARE(cut.argb[0], 0x00FFFFFFu);
        QCOMPARE(cut.argb[27 * 28 + 27], 0xFF102030u);

        Picture ground = opaque(10, 8);
        ground.argb[std::size_t(2 * 10 + 3)] = 0xFFFFFFFF;
        ground.argb[std::size_t(5 * 10 + 6)] = 0xFFFFFFFF;
        const Picture drawing = app::trimmed(ground, 0xFF102030);
        QCOMPARE(drawing.width, 4);
        QCOMPARE(drawing.height, 4);
        QVERIFY(app::trimmed(opaque(3, 3), 0xFF102030).isNull());
        QVERIFY(app::trimmed(Picture{}).isNull());
    }
};

QTEST_GUILESS_MAIN(TestGamePictures)
#include "tst_gamepictures.moc"
