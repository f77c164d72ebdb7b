// The window with the player's game data: the Options menu, the picture
// boxes filled from made-up game data once the window is on screen, and the
// About box naming the pictures' source.

#include "UiFixture.h"
#include "support/SyntheticGame.h"
#include "ui/PictureView.h"
#include "ui/Pictures.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

using namespace vandrel;
using namespace vandrel::test;

// Each test points the window at made-up game data, either by writing the GameData/Folder setting
// before the window is made or by answering the folder dialog. Pictures are read only after the
// window shows, so the first look at a result waits with QTRY; later changes are compared at once
// and must take effect within the call. init() gives each test empty settings and a new folder.
class TestWindowGameData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }
    // Replacing m_gameDir deletes the previous test's folder. The good data goes into "data", so a
    // test can put a poorer folder beside it. The folder must exist before m_game() is called.
    void init()
    {
        m_env->forgetSettings();
        m_gameDir = std::make_unique<QTemporaryDir>();
        fixtures::writeSyntheticGame(std::filesystem::path(m_game().filePath(QStringLiteral("data")).toStdString()));
    }

    void showsTheGamesPicturesOnceOnScreen()
    {
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement, so the setting is in place before the window starts.
        QSettings(m_env->settingsFile(), QSettings::IniFormat).setValue("GameData/Folder", m_game().filePath("data"));
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        // Nothing is read before the window shows.
        QVERIFY(w.window->gamePictures().pending);
        QVERIFY(w.show());

        auto* item = w.widget<ui::PictureView>("GraphicImage");
        auto* spell = w.widget<ui::PictureView>("SpellGraphic");
        // The expected picture takes the same fitting and conversion steps, so the comparison is
        // of whole images, size included.
        const auto expectedItem = [](int code) {
            return ui::toImage(app::fitIntoBox(fixtures::expectedItemPicture(Game::Diablo, code), 62, 90));
        };
        // The reading happens from the event loop after show(), so a plain QCOMPARE could run too
        // early.
        QTRY_COMPARE(item->image(), expectedItem(0));
        QCOMPARE(spell->image(), QImage()); // Diablo draws no icon for "no spell"
        QVERIFY(item->isVisible() && !w.widget<QLabel>("GraphicText(0)")->isVisible());

        // This goes through the field model, not the widget. The next line does not wait, so the
        // picture has to follow before setIndex() returns.
        w.ed().f.Graphic.setIndex(120);
        QCOMPARE(item->image(), expectedItem(120));
        QVERIFY(!w.window->statusBar()->isVisible() || w.window->statusBar()->currentMessage().isEmpty());

        w.window->findChild<QAction*>("About")->trigger();
        QCOMPARE(w.window->aboutBox()->findChild<QLabel*>("lblCredits")->text(), QString("Credits (pictures from your own game data)"));
        w.window->aboutBox()->close();

        // Back to the library, which this program folder lacks.
        QAction* use = w.window->findChild<QAction*>("UseGamePictures");
        QVERIFY(use->isCheckable() && use->isChecked());
        // Triggering a checkable action flips it. The check above makes sure that this turns the
        // game's pictures off and not on.
        use->trigger();
        QVERIFY(w.widget<QLabel>("GraphicText(0)")->isVisible());
        QVERIFY(!item->isVisible());
        // The window is still open here, so the choice has to be stored at the switch and not on
        // closing.
        QCOMPARE(QSettings(m_env->settingsFile(), QSettings::IniFormat).value("GameData/UseGamePictures").toString(), QString("0"));
        w.window->findChild<QAction*>("About")->trigger();
        // The same label is read a second time: its text has to follow the source in use, not stay
        // as it was first shown.
        QCOMPARE(w.window->aboutBox()->findChild<QLabel*>("lblCredits")->text(),
                 QString("Credits (no pictures: no game data, no Vandrel.dll)"));
    }

    // Game data without the spell icons: the item's picture shows, and the
    // status line names the icons only for an item with a spell.  The line
    // never changes the window's size.
    void saysWhatIsMissingOnlyWhenItIsNeeded()
    {
        const std::filesystem::path folder(m_game().filePath("nospells").toStdString());
        std::filesystem::create_directories(folder);
        auto entries = fixtures::diabdatEntries();
        // This relies on diabdatEntries() listing the icons last. If the order changes, another
        // entry goes missing and the checks below fail.
        entries.pop_back(); // the spell icons
        fixtures::writeArchive(folder / "DIABDAT.MPQ", entries);
        QSettings(m_env->settingsFile(), QSettings::IniFormat).setValue("GameData/Folder", m_game().filePath("nospells"));
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        QVERIFY(w.show());
        // Taken before any message can be needed, so the two comparisons below cover the status
        // line both appearing and going away.
        const QSize size = w.window->size();
        // Without this wait an empty status line would prove nothing, as the data might not have
        // been read yet.
        QTRY_VERIFY(!w.window->gamePictures().pending);
        auto* item = w.widget<ui::PictureView>("GraphicImage");
        QTRY_COMPARE(item->image(), ui::toImage(app::fitIntoBox(fixtures::expectedItemPicture(Game::Diablo, 0), 62, 90)));
        QCOMPARE(w.window->statusBar()->currentMessage(), QString()); // no spell, no word on icons

        // Index 0 is "no spell", so any other entry makes the icons needed; going back to 0 below
        // must clear the message.
        w.ed().f.SpellName.setIndex(3);
        const QString message = w.window->statusBar()->currentMessage();
        QVERIFY2(message.startsWith("The game's spell icons cannot be shown: ") && message.contains("SpelIcon.CEL"), qPrintable(message));
        QVERIFY(item->isVisible());
        QCOMPARE(item->image(), ui::toImage(app::fitIntoBox(fixtures::expectedItemPicture(Game::Diablo, 0), 62, 90)));
        QCOMPARE(w.window->size(), size);

        w.ed().f.SpellName.setIndex(0);
        QCOMPARE(w.window->statusBar()->currentMessage(), QString());
        QCOMPARE(w.window->size(), size);
    }

    void choosesTheFolder()
    {
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        QVERIFY(w.show());
        QTRY_VERIFY(!w.window->gamePictures().pending);
        QVERIFY(w.widget<QLabel>("GraphicText(0)")->isVisible()); // no game data, no library

        const QString folder = m_game().filePath("data");
        // Set up before the trigger, because the checks right after it expect the dialog to have
        // been answered already.
        NextDialog<QFileDialog> dialog([&](QFileDialog* d) {
            QCOMPARE(d->fileMode(), QFileDialog::Directory);
            answerFolderDialog(d, folder);
        });
        w.window->findChild<QAction*>("GameDataFolder")->trigger();
        QCOMPARE(dialog.shown(), 1);
        QCOMPARE(QSettings(m_env->settingsFile(), QSettings::IniFormat).value("GameData/Folder").toString(), folder);
        auto* item = w.widget<ui::PictureView>("GraphicImage");
        QVERIFY(item->isVisible());
        // No waiting here: with the window already on screen, the new folder is read before the
        // trigger returns.
        QCOMPARE(item->image(), ui::toImage(app::fitIntoBox(fixtures::expectedItemPicture(Game::Diablo, 0), 62, 90)));
    }

    void reportsDamagedData()
    {
        QDir(m_game().path()).mkdir("broken");
        // The file has the right name but no MPQ header, so it is found and then refused. The
        // window must still start and fall back to the text label.
        writeAll(m_game().filePath("broken/DIABDAT.MPQ"), QByteArray(600, 'x'));
        QSettings(m_env->settingsFile(), QSettings::IniFormat).setValue("GameData/Folder", m_game().filePath("broken"));
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        QVERIFY(w.show());
        QTRY_VERIFY(w.window->statusBar()->currentMessage().contains("not an MPQ archive"));
        QVERIFY(w.widget<QLabel>("GraphicText(0)")->isVisible());
    }

    void menuOrder()
    {
        // The window is neither started nor shown, so the menus have to be complete once it is
        // constructed.
        WindowFixture w;
        const QList<QAction*> top = w.window->menuBar()->actions();
        QCOMPARE(top[top.size() - 2]->text(), QString("&Options")); // just before Help
        const QList<QAction*> options = top[top.size() - 2]->menu()->actions();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0]->text(), QString("Game Data &Folder..."));
        QCOMPARE(options[1]->text(), QString("&Use the Game's Pictures"));
    }

private:
    // Usable only once init() has run, and the path differs from test to test.
    const QTemporaryDir& m_game() const { return *m_gameDir; }
    std::unique_ptr<UiEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_gameDir;
};

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestWindowGameData)
#include "tst_windowgamedata.moc"
