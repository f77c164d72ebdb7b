// vandrel-item picture: the item's picture or its spell's icon as a PNG,
// from made-up game data or from the picture library.

#include "cli/CliRunner.h"
#include "support/RecordBuilder.h"
#include "support/SyntheticGame.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using vandrel::Game;
using vandrel::Picture;
using vandrel::test::runCli;

namespace {

// The build's bin folder, joined from adjacent string literals at compile time;
// saysWhyThereIsNoPicture copies Vandrel.Txt out of it.
const QString ProgramDir = QStringLiteral(VANDREL_BINARY_DIR "/bin");

// Pixels are stored row by row, so (x, y) lands at index y * width + x. A file that cannot be read
// gives a null image and so a 0 x 0 picture with no pixels, not an error.
Picture readPng(const QString& path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    Picture p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            p.argb.push_back(image.pixel(x, y));
    return p;
}

// The ending of the name picks the file form, and writesTheGamesPictures derives the expected game
// from the same ending, so the two tests must stay alike. The file is closed on return, before the
// program reads it.
QString writeItem(const QTemporaryDir& dir, const QString& name, int graphic, int spell)
{
    vandrel::test::RecordBuilder record;
    record.byte(192, graphic).byte(224, spell);
    QFile f(dir.filePath(name));
    // QVERIFY returns without a value, so it cannot stand in a function that returns a string;
    // qFatal ends the whole run instead.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the item");
    f.write(name.endsWith(QLatin1String(".hif")) ? record.hif() : record.itm());
    return f.fileName();
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void writesTheGamesPictures_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("spell");
        QTest::addColumn<int>("graphic");
        QTest::addColumn<int>("spellId");
        // Both bytes are written to the item in each row; the spell column decides which of them
        // the expected picture is made from.
        QTest::newRow("Diablo item, 1 x 1") << "a.itm" << false << 7 << 1;
        QTest::newRow("Diablo item, 2 x 3") << "a.itm" << false << 167 << 1;
        QTest::newRow("Diablo spell") << "a.itm" << true << 0 << 36;
        QTest::newRow("Hellfire item") << "a.hif" << false << 168 << 0;
        QTest::newRow("Hellfire spell") << "a.hif" << true << 0 << 37;
    }
    void writesTheGamesPictures()
    {
        QFETCH(QString, item);
        QFETCH(bool, spell);
        QFETCH(int, graphic);
        QFETCH(int, spellId);
        QTemporaryDir dir;
        fixtures::writeSyntheticGame(std::filesystem::path(dir.filePath(QStringLiteral("game")).toStdString()));
        const QString file = writeItem(dir, item, graphic, spellId);
        const QString png = dir.filePath(QStringLiteral("out.png"));
        QStringList args{"picture", "--game-data", dir.filePath(QStringLiteral("game")), file, "-o", png};
        if (spell)
            args.insert(1, QStringLiteral("--spell"));
        const auto r = runCli(args);
        QVERIFY2(r.status == 0, r.err.constData());
        const Game game = item.endsWith(QLatin1String(".hif")) ? Game::Hellfire : Game::Diablo;
        const Picture expected = spell ? fixtures::expectedSpellIcon(game, spellId) : fixtures::expectedItemPicture(game, graphic);
        // Without this check a null expected picture could match an unreadable PNG, which readPng
        // turns into an empty picture.
        QVERIFY(!expected.isNull());
        QVERIFY(readPng(png) == expected);
    }

    void saysWhyThereIsNoPicture()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("out.png"));
        const QString item = writeItem(dir, QStringLiteral("a.itm"), 170, 0);
        fixtures::writeSyntheticGame(std::filesystem::path(dir.filePath(QStringLiteral("game")).toStdString()));

        // Diablo has no picture 170; a folder without the game; no game data
        // and no library.
        auto r = runCli({"picture", "--game-data", dir.filePath(QStringLiteral("game")), item, "-o", png});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Diablo has no picture for"), r.err.constData());
        // This folder holds the game only in its subfolder "game", so the message also shows that
        // subfolders are not searched.
        r = runCli({"picture", "--game-data", dir.path(), item, "-o", png});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("no DIABDAT.MPQ in"), r.err.constData());
        // Covers both refusals above: neither may leave an output file behind.
        QVERIFY(!QFile::exists(png));

        // The folder given with --dir gets Vandrel.Txt but no picture library, so that the library
        // is the one thing the program misses there.
        QDir(dir.path()).mkdir(QStringLiteral("nolib"));
        QFile::copy(ProgramDir + QStringLiteral("/Vandrel.Txt"), dir.filePath(QStringLiteral("nolib/Vandrel.Txt")));
        r = runCli({"picture", "--dir", dir.filePath(QStringLiteral("nolib")), item, "-o", png});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains("no game data found and no Vandrel.dll"), r.err.constData());

        // Without -o the command line itself is wrong: status 2, where a picture that cannot be
        // had gives 1.
        QCOMPARE(runCli({"picture", item}).status, 2);
    }

    void fallsBackToTheLibrary()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("out.png"));
        const QString item = writeItem(dir, QStringLiteral("a.itm"), 5, 0);
        const auto r = runCli({"picture", item, "-o", png});
        QVERIFY2(r.status == 0, r.err.constData());
        // Only the size is compared here, not the pixels.
        QCOMPARE(QImage(png).size(), QSize(62, 90));
    }
};

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
