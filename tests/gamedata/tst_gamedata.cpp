// The game's pictures read from made-up game data: which frame each code
// shows in each game, the archives' search order, finding the folder, and
// damaged or changed data.

#include "gamedata/GameData.h"
#include "gamedata/GameFolders.h"
#include "gamedata/PicturePlaces.h"
#include "support/SyntheticGame.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::gamedata;
using vandrel::Game;
using vandrel::Picture;
namespace fs = std::filesystem;

// Lets the data tables carry a Game column, since addColumn and QFETCH pass values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Game)

namespace {

// The folder is deleted when dir goes out of scope, so the returned path is of use only while the
// caller keeps dir alive.
fs::path pathOf(const QTemporaryDir& dir) { return fs::path(dir.path().toStdString()); }

// Flattens a place into one line, so that a single QCOMPARE covers file, frame and size, and a
// failure prints both sides. Frame 12 of a 28 by 28 picture reads "Data\Inv\Objcurs.CEL 12 28x28",
// and a code without a picture reads "none".
QString placeText(const std::optional<FramePlace>& place)
{
    if (!place)
        return QStringLiteral("none");
    // The file name is taken by pointer and length, so it needs no terminating null.
    return QStringLiteral("%1 %2 %3x%4")
        .arg(QString::fromLatin1(place->file.data(), qsizetype(place->file.size())))
        .arg(place->frame)
        .arg(place->shape.width)
        .arg(place->shape.height);
}

// Puts the bytes of text at path exactly as given, replacing a file already there. Binary mode
// keeps newline translation out of it.
void writeFile(const fs::path& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with the slot ending in _data,
// running it once per row. The tests that need files build their own temporary folder, so none
// depends on what another left behind.
class TestGameData : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on both sides of each boundary: the first and last code of a game, the change
    // of file, and the codes just outside.
    void mapsGraphicsToFrames_data()
    {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("graphic");
        QTest::addColumn<QString>("place");
        const auto row = [](const char* name, Game g, int code, const char* place) {
            QTest::newRow(name) << g << code << QString::fromLatin1(place);
        };
        // In Objcurs.CEL the frame is the code plus 12, so code 0 is frame 12 and code 167 is
        // frame 179. Sizes are whole cells of 28 pixels: 56x84 is two cells wide and three high.
        row("Diablo 0", Game::Diablo, 0, "Data\\Inv\\Objcurs.CEL 12 28x28");
        row("Diablo 50, first 1 x 2", Game::Diablo, 50, "Data\\Inv\\Objcurs.CEL 62 28x56");
        row("Diablo 167", Game::Diablo, 167, "Data\\Inv\\Objcurs.CEL 179 56x84");
        row("Diablo 168", Game::Diablo, 168, "none");
        row("Diablo -1", Game::Diablo, -1, "none");
        row("Hellfire 167", Game::Hellfire, 167, "Data\\Inv\\Objcurs.CEL 179 56x84");
        // Numbering starts again in the second file: the frame is the code less 167, so 168 is
        // frame 1 and 226 is frame 59. The same code 168 has no picture in Diablo.
        row("Hellfire 168", Game::Hellfire, 168, "Data\\Inv\\Objcurs2.CEL 1 28x28");
        row("Hellfire 198", Game::Hellfire, 198, "Data\\Inv\\Objcurs2.CEL 31 56x56");
        row("Hellfire 226", Game::Hellfire, 226, "Data\\Inv\\Objcurs2.CEL 59 56x84");
        row("Hellfire 227", Game::Hellfire, 227, "none");
        row("Hellfire -1", Game::Hellfire, -1, "none");
    }
    void mapsGraphicsToFrames()
    {
        QFETCH(Game, game);
        QFETCH(int, graphic);
        QFETCH(QString, place);
        QCOMPARE(placeText(itemPictureFrame(game, graphic)), place);
    }

    // Spell codes follow no fixed offset to their frames, unlike item codes: 1 is frame 1, but 36
    // is frame 30 and Hellfire's 51 is frame 35. The two games also keep the icon file under
    // different folders.
    void mapsSpellsToIcons_data()
    {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("spell");
        QTest::addColumn<QString>("place");
        const auto row = [](const char* name, Game g, int code, const char* place) {
            QTest::newRow(name) << g << code << QString::fromLatin1(place);
        };
        row("Diablo 0, no spell", Game::Diablo, 0, "none");
        // Code 0 differs by game: Hellfire has a frame for it, while Diablo gives no place at all.
        row("Hellfire 0, the empty icon", Game::Hellfire, 0, "Data\\SpelIcon.CEL 27 56x56");
        row("Diablo 1", Game::Diablo, 1, "CtrlPan\\SpelIcon.CEL 1 56x56");
        row("Hellfire 1", Game::Hellfire, 1, "Data\\SpelIcon.CEL 1 56x56");
        row("Diablo 36", Game::Diablo, 36, "CtrlPan\\SpelIcon.CEL 30 56x56");
        row("Diablo 37", Game::Diablo, 37, "none");
        row("Hellfire 37", Game::Hellfire, 37, "Data\\SpelIcon.CEL 51 56x56");
        row("Hellfire 51", Game::Hellfire, 51, "Data\\SpelIcon.CEL 35 56x56");
        row("Hellfire 52", Game::Hellfire, 52, "none");
        row("Hellfire -1", Game::Hellfire, -1, "none");
    }
    void mapsSpellsToIcons()
    {
        QFETCH(Game, game);
        QFETCH(int, spell);
        QFETCH(QString, place);
        QCOMPARE(placeText(spellIconFrame(game, spell)), place);
        // Spell icons have no frame header and draw index 255 as 0.
        if (const auto p = spellIconFrame(game, spell))
            QVERIFY(!p->shape.frameHeader && p->shape.index255IsBlack);
    }

    // Goes the whole way from archive to pixels: the fixtures write both games' data, GameData
    // decodes it, and the result is held against a picture the fixtures work out.
    void showsThePicturesPixelForPixel()
    {
        QTemporaryDir dir;
        fixtures::writeSyntheticGame(pathOf(dir));
        GameData data(pathOf(dir));
        // An empty optional means that reading ahead met no error.
        QCOMPARE(data.prepare(), std::nullopt);
        for (Game game : {Game::Diablo, Game::Hellfire}) {
            // 49 and 50 straddle the change from one cell to two cells high, 167 and 168 the
            // change of file, 226 and 227 the end of Hellfire's range. Codes past a game's end,
            // such as 168 in Diablo, must still come back as a Picture and not as an error text.
            for (int graphic : {0, 49, 50, 75, 167, 168, 226, 227}) {
                const auto picture = data.itemPicture(game, graphic);
                QVERIFY(std::holds_alternative<Picture>(picture));
                // The alternative is checked before this std::get, which would throw on an error
                // text. The message carries the code, because the line alone does not tell which
                // pass of the loop failed.
                QVERIFY2(std::get<Picture>(picture) == fixtures::expectedItemPicture(game, graphic),
                         qPrintable(QStringLiteral("graphic %1").arg(graphic)));
            }
            for (int spell : {0, 1, 36, 37, 51, 52}) {
                const auto picture = data.spellIcon(game, spell);
                QVERIFY(std::holds_alternative<Picture>(picture));
                QVERIFY2(std::get<Picture>(picture) == fixtures::expectedSpellIcon(game, spell),
                         qPrintable(QStringLiteral("spell %1").arg(spell)));
            }
        }
        // A code without a picture gives a null one, not an error.
        QVERIFY(std::get<Picture>(data.itemPicture(Game::Diablo, 200)).isNull());
    }

    // Shared.bin is in both archives with a different byte in each, so the byte that comes back
    // tells which archive answered.
    void searchesHellfireFirst()
    {
        QTemporaryDir dir;
        const fs::path folder = pathOf(dir);
        auto diabdat = fixtures::diabdatEntries();
        diabdat.push_back({"Data/Shared.bin", {'d'}});
        diabdat.push_back({"Data/OnlyDiablo.bin", {'o'}});
        auto hellfire = fixtures::hellfireEntries();
        hellfire.push_back({"Data/Shared.bin", {'h'}});
        fixtures::writeArchive(folder / "DIABDAT.MPQ", diabdat);
        fixtures::writeArchive(folder / "hellfire.mpq", hellfire);

        GameData data(folder);
        // Reduces a read to its first byte, or to "error" when it fails. The at(0) needs a file
        // that is not empty; the ones read here hold one byte each.
        const auto read = [&](Game game, const char* name) {
            const auto bytes = data.read(game, name);
            return std::holds_alternative<MpqBytes>(bytes) ? QByteArray(1, char(std::get<MpqBytes>(bytes).at(0)))
                                                           : QByteArray("error");
        };
        QCOMPARE(read(Game::Hellfire, "data\\shared.bin"), QByteArray("h"));
        QCOMPARE(read(Game::Diablo, "data\\shared.bin"), QByteArray("d"));
        // Hellfire falls back to DIABDAT.MPQ for a file its own archive lacks. The name asked for
        // also differs from the stored one in case and slashes.
        QCOMPARE(read(Game::Hellfire, "DATA/ONLYDIABLO.BIN"), QByteArray("o"));
        // Diablo never looks into Hellfire's archive.
        QVERIFY(std::holds_alternative<std::string>(data.read(Game::Diablo, "Data\\Inv\\Objcurs2.CEL")));
        // When the fallback fails too, the message names both archives and keeps the name as it
        // was asked for.
        const auto missing = data.read(Game::Hellfire, "Data\\Missing.bin");
        QCOMPARE(std::get<std::string>(missing), std::string("Data\\Missing.bin is in neither hellfire.mpq nor DIABDAT.MPQ"));
    }

    // The names on disk match no usual spelling, and hellfire.mpq lies in a subfolder. The paths
    // found must keep the spelling on disk, since a case-sensitive file system would not open
    // another one.
    void findsArchivesInAnyCase()
    {
        QTemporaryDir dir;
        const fs::path folder = pathOf(dir);
        fixtures::writeArchive(folder / "Diabdat.Mpq", fixtures::diabdatEntries());
        fs::create_directories(folder / "Hellfire");
        fixtures::writeArchive(folder / "Hellfire" / "HELLFIRE.MPQ", fixtures::hellfireEntries());
        const GameArchives found = findArchives(folder);
        QCOMPARE(found.diablo, std::optional(folder / "Diabdat.Mpq"));
        QCOMPARE(found.hellfire, std::optional(folder / "Hellfire" / "HELLFIRE.MPQ"));
        // Graphic 168 comes from Objcurs2.CEL, which Diablo's archive does not supply, so this
        // shows that GameData opens the archive in the subfolder.
        GameData data(folder);
        QVERIFY(std::get<Picture>(data.itemPicture(Game::Hellfire, 168)) == fixtures::expectedItemPicture(Game::Hellfire, 168));

        // With no DIABDAT.MPQ present, spawn.mpq is taken as Diablo's archive; a missing
        // hellfire.mpq leaves that side empty.
        QTemporaryDir shareware;
        fixtures::writeArchive(pathOf(shareware) / "spawn.mpq", fixtures::diabdatEntries());
        QCOMPARE(findArchives(pathOf(shareware)).diablo, std::optional(pathOf(shareware) / "spawn.mpq"));
        QCOMPARE(findArchives(pathOf(shareware)).hellfire, std::nullopt);
    }

    void explainsWhatIsWrong_data()
    {
        // The damage word selects a branch in the test below, so a word changed here must be
        // changed there too.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("error");
        QTest::newRow("no archive") << "none" << "no DIABDAT.MPQ in";
        QTest::newRow("not an archive") << "junk" << "not an MPQ archive";
        QTest::newRow("no palette") << "no palette" << "Levels\\TownData\\Town.pal is not in DIABDAT.MPQ";
        QTest::newRow("short palette") << "short palette" << "a palette has 768 bytes, this one has 10";
        QTest::newRow("not a CEL file") << "bad cel" << "Data\\Inv\\Objcurs.CEL: not a CEL file";
        QTest::newRow("frame at the wrong height") << "bad frame" << "Data\\Inv\\Objcurs.CEL, frame 12: it holds 27 rows";
        // Hellfire's items say why; Diablo's do not need it and still show.
        QTest::newRow("hellfire.mpq not an archive") << "junk hellfire" << "hellfire.mpq\": not an MPQ archive";
    }
    void explainsWhatIsWrong()
    {
        QFETCH(QString, damage);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const fs::path folder = pathOf(dir);
        auto entries = fixtures::diabdatEntries();
        // "junk" writes 2000 bytes that are no archive and "none" writes nothing. All other words,
        // "junk hellfire" included, go on to write a real DIABDAT.MPQ.
        if (damage == QLatin1String("junk"))
            writeFile(folder / "DIABDAT.MPQ", std::string(2000, 'x'));
        else if (damage != QLatin1String("none")) {
            // The edits go by position: the fixtures' first entry must be the palette and the
            // second Objcurs.CEL, or the wrong file gets damaged.
            if (damage == QLatin1String("no palette"))
                entries.erase(entries.begin());
            if (damage == QLatin1String("short palette"))
                entries[0].bytes.resize(10);
            if (damage == QLatin1String("bad cel"))
                entries[1].bytes.resize(100);
            if (damage == QLatin1String("bad frame")) {
                // Frame 12 one row short: the table says 28 x 28.
                std::vector<fixtures::CelBytes> frames(179);
                // Frames count from 1, so index 11 is frame 12, the one graphic 0 shows. The other
                // 178 stay empty and are not asked for.
                frames[11] = fixtures::patternFrame(12, 0, {28, 27, true});
                entries[1].bytes = fixtures::celFile(frames);
            }
            fixtures::writeArchive(folder / "DIABDAT.MPQ", entries);
        }
        // Graphic 0 is in DIABDAT.MPQ for Hellfire too, but hellfire.mpq is searched first. A
        // broken one must be reported, not passed over in favour of the intact archive.
        const bool hellfire = damage == QLatin1String("junk hellfire");
        if (hellfire)
            writeFile(folder / "hellfire.mpq", std::string(2000, 'x'));
        GameData data(folder);
        const auto picture = data.itemPicture(hellfire ? Game::Hellfire : Game::Diablo, 0);
        QVERIFY(std::holds_alternative<std::string>(picture));
        const QString message = QString::fromStdString(std::get<std::string>(picture));
        // Only a part of the message is compared, because it can also hold the path of the
        // temporary folder, which changes from run to run.
        QVERIFY2(message.contains(error), qPrintable(message));
        if (hellfire)
            QVERIFY(std::get<Picture>(data.itemPicture(Game::Diablo, 0)) == fixtures::expectedItemPicture(Game::Diablo, 0));
        // Reading ahead finds what is wrong with Diablo's files, not with one frame.
        QCOMPARE(data.prepare().has_value(), damage != QLatin1String("bad frame") && !hellfire);
    }

    // One GameData lives through all three states of the archive, with no call telling it to
    // reload.
    void opensAnArchiveAfreshWhenItChanges()
    {
        QTemporaryDir dir;
        const fs::path folder = pathOf(dir);
        fixtures::writeArchive(folder / "DIABDAT.MPQ", fixtures::diabdatEntries());
        GameData data(folder);
        QVERIFY(std::holds_alternative<Picture>(data.itemPicture(Game::Diablo, 0)));

        // Replaced by one whose palette is all black.
        auto entries = fixtures::diabdatEntries();
        // 768 bytes are 256 colours of three bytes each, so the palette keeps its valid length.
        entries[0].bytes.assign(768, 0);
        entries.push_back({"Extra.bin", fixtures::CelBytes(5000, 1)});
        fixtures::writeArchive(folder / "new.mpq", entries);
        // The new archive is complete before the rename puts it in place, so DIABDAT.MPQ is never
        // half written.
        fs::rename(folder / "new.mpq", folder / "DIABDAT.MPQ");
        const Picture changed = std::get<Picture>(data.itemPicture(Game::Diablo, 0));
        // Opaque black can only come from the new palette; a picture kept from before would show
        // its old colour.
        QCOMPARE(changed.argb[1], 0xFF000000u);

        // A picture decoded earlier must not hide that the archive is gone.
        fs::remove(folder / "DIABDAT.MPQ");
        QVERIFY(std::holds_alternative<std::string>(data.itemPicture(Game::Diablo, 0)));
    }

    // The environment is passed in as plain values, so the lists do not depend on the machine's
    // own variables. Their order matters, because the search takes the first match.
    void knowsTheUsualFolders()
    {
        Environment env;
        env.home = "/home/player";
        const auto folders = usualGameDataFolders(env);
        // With only home set, the defaults apply: .local/share under home, the two system share
        // folders, and .wine under home.
        const std::vector<fs::path> expected{
            "/home/player/.local/share/diasurgical/devilution",
            "/home/player/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution",
            "/usr/local/share/diasurgical/devilutionx",
            "/usr/share/diasurgical/devilutionx",
            "/home/player/.wine/drive_c/GOG Games/Diablo",
            "/home/player/.wine/drive_c/Program Files (x86)/GOG Galaxy/Games/Diablo",
        };
        QVERIFY(folders == expected);

        env.xdgDataHome = "/data";
        // The relative entry and the empty one after the last colon are dropped, which leaves
        // /opt/share alone. That makes five folders in place of six.
        env.xdgDataDirs = "/opt/share:relative:";
        env.winePrefix = "/games/prefix";
        const auto moved = usualGameDataFolders(env);
        QCOMPARE(moved.front(), fs::path("/data/diasurgical/devilution"));
        QCOMPARE(moved[2], fs::path("/opt/share/diasurgical/devilutionx"));
        QCOMPARE(moved[3], fs::path("/games/prefix/drive_c/GOG Games/Diablo"));
        QCOMPARE(moved.size(), 5u);

        // The first folder that holds the game wins; one without it is passed over.
        QTemporaryDir home;
        Environment found;
        found.home = home.path().toStdString();
        // Keeps a game installed under the system's share folders from being found instead.
        found.xdgDataDirs = "/nonexistent";
        fs::create_directories(pathOf(home) / ".local/share/diasurgical/devilution");
        const fs::path gog = pathOf(home) / ".wine/drive_c/GOG Games/Diablo";
        fs::create_directories(gog);
        // An archive without entries is enough, as the search goes by the file's presence and not
        // by its contents.
        fixtures::writeArchive(gog / "DIABDAT.MPQ", {});
        QCOMPARE(findUsualGameDataFolder(found), std::optional(gog));
        // Without a home the folders under it drop out, and the one data folder left does not
        // exist.
        found.home.clear();
        QCOMPARE(findUsualGameDataFolder(found), std::nullopt);
    }
};

// Supplies a main without a GUI, so the tests run with no display. The .moc include below it is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestGameData)
#include "tst_gamedata.moc"
