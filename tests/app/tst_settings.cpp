/*
 * Exercises the recent-file list, the two remembered folders, path shortening and the saving of
 * settings on started editors. Tests that need a stored list write it to the settings store first
 * and then call Load_Settings, which brings it into SettingValues. There, 0 and 1 hold the load
 * and save folders, 2 to 5 the recent files from the top down, and 6 a decimal bit mask of the
 * occupied entries. The checks then read SettingValues, the menu captions or the recorded prompts.
 */
#include "data/Settings.h"
#include "support/StartedEditor.h"

#include <QTest>

using namespace vandrel;
using vandrel::test::StartedEditor;

namespace {

// The result has four elements even when entries are empty, so expected lists must be padded to
// four.
QStringList recent(Editor& ed)
{
    return {ed.s.SettingValues[2], ed.s.SettingValues[3], ed.s.SettingValues[4], ed.s.SettingValues[5]};
}

// Changes the store only; the editor sees the list after Load_Settings. The list needs at least
// four elements, because each index from 0 to 3 is read. Keys count from one, so files[0] goes to
// File1.
void setStored(StartedEditor& ed, const QStringList& files)
{
    for (int k = 0; k < 4; ++k)
        ed.settings.values.insert(QStringLiteral("File%1").arg(k + 1), files[k]);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Every combination of empty slots ends with the entries on top, in order.
    void loadingClosesEveryGap()
    {
        // Bit k of the mask says whether stored slot k is filled. Mask 10 (binary 1010) stores "",
        // "/f1.itm", "", "/f3.itm"; loading must give "/f1.itm", "/f3.itm", "", "", and the
        // occupied mask becomes 1 | 2 = 3.
        for (int mask = 0; mask < 16; ++mask) {
            // A new editor for each mask keeps one round's list out of the next.
            StartedEditor ed;
            QStringList stored, expected;
            for (int k = 0; k < 4; ++k) {
                const QString v = (mask & (1 << k)) ? QStringLiteral("/f%1.itm").arg(k) : QString();
                stored << v;
                if (!v.isEmpty())
                    expected << v;
            }
            setStored(ed, stored);
            data::Load_Settings(*ed);
            while (expected.size() < 4)
                expected << QString();
            QCOMPARE(recent(*ed), expected);
            // Computed from the closed-up list, not from the stored one, so only 0, 1, 3, 7 and 15
            // can occur here.
            int occupied = 0;
            for (int k = 0; k < 4; ++k)
                occupied |= expected[k].isEmpty() ? 0 : 1 << k;
            QCOMPARE(ed->s.SettingValues[6], QString::number(occupied));
        }
    }

    void defaultsAreTheProgramFolder()
    {
        StartedEditor ed;
        QCOMPARE(ed->s.SettingValues[0], ed.dir.path());
        QCOMPARE(ed->s.SettingValues[1], ed.dir.path());
        QCOMPARE(recent(*ed), QStringList(4, QString()));
    }

    void menuShowsEntriesOrThePlaceholder()
    {
        StartedEditor ed;
        const auto& menu = ed->f.lastFiles();
        // Index 0 is the placeholder, shown while the list is empty; 1 to 4 are the entries,
        // numbered as in their captions.
        QVERIFY(menu[0]->visible());
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!menu[size_t(k)]->visible());

        // Two gaps in the stored list: A moves from nothing above it to entry 1 and B&C from slot
        // 4 to entry 2, which gives the mask 3.
        setStored(ed, {"", "A", "", "B&C"});
        data::Load_Settings(*ed);
        data::Show_RecentFiles(*ed);
        QCOMPARE(ed->s.SettingValues[6], QStringLiteral("3"));
        QVERIFY(!menu[0]->visible());
        QCOMPARE(menu[1]->caption(), QStringLiteral("&1 A"));
        // A single ampersand marks the shortcut letter in a caption, so one that belongs to the
        // file name has to be doubled to be displayed.
        QCOMPARE(menu[2]->caption(), QStringLiteral("&2 B&&C"));
        QVERIFY(menu[1]->visible() && menu[2]->visible());
        QVERIFY(!menu[3]->visible() && !menu[4]->visible());
    }

    void addingMovesOrPushes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        const QStringList abcd{"A", "B", "C", "D"};
        // A path already in the list moves to the top and only the entries above it slide down:
        // adding C to A, B, C, D leaves D in place. A new path pushes all down and the last one,
        // D, drops out.
        QTest::newRow("entry 1") << "A" << abcd;
        QTest::newRow("entry 2") << "B" << QStringList{"B", "A", "C", "D"};
        QTest::newRow("entry 3") << "C" << QStringList{"C", "A", "B", "D"};
        QTest::newRow("entry 4") << "D" << QStringList{"D", "A", "B", "C"};
        QTest::newRow("new") << "E" << QStringList{"E", "A", "B", "C"};
        QTest::newRow("other case is another path") << "a" << QStringList{"a", "A", "B", "C"};
        QTest::newRow("empty path") << "" << abcd;
    }
    void addingMovesOrPushes()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        StartedEditor ed;
        setStored(ed, {"A", "B", "C", "D"});
        data::Load_Settings(*ed);
        data::Add_RecentFile(*ed, path);
        QCOMPARE(recent(*ed), after);
        // The path is now on top, or was empty and ignored, so adding it again must change nothing
        // and create no duplicate.
        data::Add_RecentFile(*ed, path);
        QCOMPARE(recent(*ed), after);
    }

    void removingRebuildsTheMenuBeforeTellingTheUser()
    {
        StartedEditor ed;
        setStored(ed, {"A", "B", "C", ""});
        data::Load_Settings(*ed);
        data::Show_RecentFiles(*ed);
        bool menuRebuiltFirst = false;
        // Runs when the third entry's view is updated and notes whether a message had been
        // recorded by then. If it runs more than once, the last run decides.
        ed->f.LastFile3.viewUpdate = [&] { menuRebuiltFirst = ed.prompts.messages.isEmpty(); };
        // The number is an index into SettingValues, not a menu position: 3 is the second entry,
        // B. C then moves up, which is why the third menu entry ends up hidden.
        data::Remove_RecentFile(*ed, 3);
        QCOMPARE(recent(*ed), QStringList({"A", "C", "", ""}));
        QVERIFY(menuRebuiltFirst);
        QVERIFY(!ed->f.LastFile3.visible());
        QCOMPARE(ed.prompts.texts(),
                 QStringList{QStringLiteral("Error 037: File Not Found.\r\nSelected File has been Removed form the Recent List.")});
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(ed.settings.writes, 0); // reaches the store at the next save only
    }

    void folders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file in folder") << "/home/me/items/sword.itm" << "/home/me/items/";
        QTest::newRow("bare name") << "sword.itm" << "";
        QTest::newRow("root") << "/sword.itm" << "/";
    }
    void folders()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        StartedEditor ed;
        data::Set_LoadDir(*ed, path);
        // The altered file name must not matter: both calls have to yield the same folder, with
        // its trailing separator kept, or an empty string when the path has none.
        data::Set_SaveDir(*ed, path + "x");
        QCOMPARE(ed->s.SettingValues[0], folder);
        QCOMPARE(ed->s.SettingValues[1], folder);
    }

    void pathSmall_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // The limit lies between these two rows: 24 characters stay as they are, 25 are shortened
        // to the last folder and the file name behind "...".
        QTest::newRow("24 characters") << "/home/user/items/abc.itm" << "/home/user/items/abc.itm";
        QTest::newRow("25 characters") << "/home/user/items/abcd.itm" << "/.../items/abcd.itm";
        QTest::newRow("one separator") << "/abcdefghijklmnopqrstuvwxyz.itm" << "/abcdefghijklmnopqrstuvwxyz.itm";
        QTest::newRow("no separator") << "abcdefghijklmnopqrstuvwxyz.itm" << "abcdefghijklmnopqrstuvwxyz.itm";
        // Nothing lies between the root and the last folder, so there is nothing to leave out,
        // however long the path is.
        QTest::newRow("folder under the root") << "/abcdefghijklmnop/qrstuvwxyz.itm" << "/abcdefghijklmnop/qrstuvwxyz.itm";
        QTest::newRow("relative") << "some/deep/folder/with/a/long/name.itm" << ".../long/name.itm";
        // The length of the result is not considered: replacing "a" by "..." makes this path two
        // characters longer.
        QTest::newRow("longer result") << "/a/b/cdefghijklmnopqrstuvwxyz.itm" << "/.../b/cdefghijklmnopqrstuvwxyz.itm";
    }
    void pathSmall()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(data::Make_PathSmall(path), shown);
    }

    void savingWritesTheSixKeys()
    {
        StartedEditor ed;
        data::Set_LoadDir(*ed, QStringLiteral("/l/x.itm"));
        data::Add_RecentFile(*ed, QStringLiteral("/l/x.itm"));
        data::Save_Settings(*ed);
        QCOMPARE(ed.settings.values.value("LoadDir"), QStringLiteral("/l/"));
        // Setting the load folder leaves the save folder at its default.
        QCOMPARE(ed.settings.values.value("SaveDir"), ed.dir.path());
        QCOMPARE(ed.settings.values.value("File1"), QStringLiteral("/l/x.itm"));
        QCOMPARE(ed.settings.values.value("File4"), QString());
        // An absent key would also read as an empty string above, so it is this count that shows
        // the unused entries are written too.
        QCOMPARE(ed.settings.values.size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
