/*
 * Runs the editor's file commands against a scripted desktop and checks what they leave in the
 * fields, the files, the settings and the caption. A test queues the answers its dialogs and
 * questions will get, calls a command, then reads the requests that the prompts recorded. Answers
 * are taken in order and must be queued before the call; a null answer is a cancelled dialog.
 * Settings exist twice: ed.settings.values is the store, while s.SettingValues is the editor's
 * copy in memory. Item files are real ones in the editor's scratch folder, so the bytes on disk
 * can be compared too.
 */
#include "app/FileCommands.h"
#include "app/SavedGameCommands.h"
#include "data/Settings.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QFileInfo>
#include <QTest>

#include <functional>
#include <map>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

namespace {

// The four recent files, newest first, with an empty string for an unused place. LastFile_Click
// counts from 1, so its entry 2 is SettingValues[3].
QStringList recent(Editor& ed)
{
    return {ed.s.SettingValues[2], ed.s.SettingValues[3], ed.s.SettingValues[4], ed.s.SettingValues[5]};
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for its namesake, and QFETCH must name its columns exactly. A test that needs an editor builds
// its own, so nothing queued or loaded carries over to the next.
class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void filterFollowsTheFilesOfTheRun()
    {
        StartedEditor ed;
        // This stored folder is the program's own, which must not count as a place to open items
        // from.
        ed.settings.values.insert("LoadDir", ed.dir.path() + '/');
        data::Load_Settings(*ed);
        const QString mif = ed.writeFile("ring.mif", RecordBuilder().mif());
        // The extension is in capitals on purpose: it must still select its own filter, 5, in the
        // dialog after it.
        const QString die = ed.writeFile("potion.DIE", RecordBuilder().die());
        const QString itm = ed.writeFile("sword.itm", RecordBuilder().itm());

        // One answer for each of the four Load clicks below. A request shows the filter left by
        // the file read before it, so ring.mif is seen in the second request and potion.DIE in the
        // third.
        ed.prompts.openAnswers = {mif, die, itm, std::nullopt};
        app::Load_Click(*ed);
        QCOMPARE(ed.prompts.openRequests.last().filterIndex, 1); // All Item Files
        // Load Item starts at home, not in the program's folder, where the
        // settings point before anything was read.
        QCOMPARE(ed.prompts.openRequests.last().initialDir, QDir::homePath());
        QCOMPARE(ed.prompts.openRequests.last().fileName, QString());
        QCOMPARE(ed.prompts.openRequests.last().filter, QString::fromLatin1(app::OpenFilter));
        app::Load_Click(*ed);
        QCOMPARE(ed.prompts.openRequests.last().filterIndex, 4); // Torvik's, after "All Item Files"
        app::Load_Click(*ed);
        QCOMPARE(ed.prompts.openRequests.last().filterIndex, 5);

        ed.prompts.saveAnswers = {std::nullopt};
        app::SaveAs_Click(*ed); // current file sword.itm
        QCOMPARE(ed.prompts.saveRequests.last().filterIndex, 3);
        QCOMPARE(ed.prompts.saveRequests.last().fileName, QStringLiteral("sword"));
        QCOMPARE(ed.prompts.saveRequests.last().filter, QString::fromLatin1(app::SaveFilter));
        // The cancelled Save As must not disturb the open dialog: its filter still follows
        // sword.itm, the last file read.
        app::Load_Click(*ed);
        QCOMPARE(ed.prompts.openRequests.last().filterIndex, 4);
        QCOMPARE(ed->s.CurrentFileName, itm); // both dialogs were cancelled
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none") << "" << "";
        QTest::newRow("sword") << "/items/sword.itm" << "sword";
        // A suffix shorter than three letters shows that the cut is made at the dot: taking four
        // characters off the end, as for ".itm", would leave nothing of "a.it".
        QTest::newRow("short extension") << "/items/a.it" << "a";
        // Only the last dot starts the extension; the one after "Sword" belongs to the name and
        // stays.
        QTest::newRow("dots in the name") << "/items/King's Sword. Of the Fox.hif" << "King's Sword. Of the Fox";
        QTest::newRow("no extension") << "/items/sword" << "sword";
        QTest::newRow("no folder") << "shield.hif" << "shield";
    }
    void proposedNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, proposed);
        QCOMPARE(app::proposedName(current), proposed);
    }

    void saveAsDoesTheBookkeepingAndSavesTheSettings()
    {
        StartedEditor ed;
        const QString target = ed.path("new.hif");
        ed.prompts.saveAnswers = {target};
        app::SaveAs_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.last().filterIndex, 3); // a new item is a Diablo item
        QCOMPARE(ed.prompts.saveRequests.last().fileName, QString());
        QCOMPARE(ed->s.CurrentFileName, target);
        QCOMPARE(ed->f.Caption.caption(), "Vandrel - [" + target + "]");
        // This looks in the store, not in the copy in memory, so it shows that Save As wrote the
        // settings at once and did not leave them for closing. The folder is kept with its
        // trailing slash.
        QCOMPARE(ed.settings.values.value("SaveDir"), ed.dir.path() + '/');
        QCOMPARE(ed.settings.values.value("File1"), target);
        // The last seven characters are exactly "new.hif"; what the menu entry shows before them
        // is left open here.
        QCOMPARE(ed->f.LastFile1.caption().right(7), QStringLiteral("new.hif"));
        QCOMPARE(QFileInfo(target).size(), 400);
        QVERIFY(!ed->f.Reload.enabled());
    }

    // Save As offers the item's own format and starts in its own folder,
    // else in the folder of the last save, else at home; never in the
    // program's folder.
    void saveAsOffersTheItemsOwnFormatAndFolder_data()
    {
        // The folders are known only at run time, so the rows hold placeholders that the test
        // fills in.
        QTest::addColumn<QString>("current"); // in %1, a scratch folder; "" a new item
        QTest::addColumn<QString>("saveDir"); // %P the program's folder
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("folder"); // %H the home folder
        // The item's own folder wins over the save folder, whatever that one holds.
        QTest::newRow("Hellfire file") << "%1/fox.hif" << "%P" << 2 << "hif" << "%1";
        QTest::newRow("Diablo file") << "%1/sword.itm" << "" << 3 << "itm" << "%1";
        // A .mif file can be read but not written, so the dialog falls back to the Diablo format
        // while still starting in the folder of the .mif.
        QTest::newRow("read-only format") << "%1/ring.mif" << "%P" << 3 << "itm" << "%1";
        QTest::newRow("new item, last save elsewhere") << "" << "%1" << 3 << "itm" << "%1";
        // A save folder equal to the program's folder counts as none, which is why this row ends
        // at home just like the row with an empty one.
        QTest::newRow("new item, never saved") << "" << "%P" << 3 << "itm" << "%H";
        QTest::newRow("new item, no save folder") << "" << "" << 3 << "itm" << "%H";
    }
    void saveAsOffersTheItemsOwnFormatAndFolder()
    {
        QFETCH(QString, current);
        QFETCH(QString, saveDir);
        QFETCH(int, filter);
        QFETCH(QString, suffix);
        QFETCH(QString, folder);
        // The items need a folder apart from the editor's, since that one plays the program's
        // folder; with one folder for both, the rows could not tell which was offered.
        QTemporaryDir items;
        StartedEditor ed;
        // The text is taken by value because QString::replace changes the string it is called on.
        // An empty text comes through empty, which keeps the rows for a new item without a file
        // name.
        const auto fill = [&](QString s) { return s.replace("%1", items.path()).replace("%P", ed.dir.path()).replace("%H", QDir::homePath()); };
        // The name is set directly, without reading a file: only the extension and the folder of
        // the current name matter here, and no such file exists.
        ed->s.CurrentFileName = fill(current);
        ed->s.SettingValues[1] = fill(saveDir);
        ed.prompts.saveAnswers = {std::nullopt};
        app::SaveAs_Click(*ed);
        const FileDialogRequest& r = ed.prompts.saveRequests.last();
        QCOMPARE(r.filterIndex, filter);
        QCOMPARE(r.defaultSuffix, suffix);
        QCOMPARE(r.initialDir, fill(folder));
    }

    void saveWithoutAFileIsSaveAs()
    {
        StartedEditor ed;
        ed.prompts.saveAnswers = {std::nullopt};
        app::Save_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.size(), 1);
        QCOMPARE(ed->s.CurrentFileName, QString());
    }

    void saveWithAFileShowsNoDialog()
    {
        StartedEditor ed;
        const QString file = ed.writeFile("sword.itm", RecordBuilder().int32(204, 4).itm());
        ed.prompts.openAnswers = {file};
        app::Load_Click(*ed);
        ed->f.MinDamage.setText("9");
        const QStringList before = recent(*ed);
        // Copies of the settings and of the write count, taken after the load has done its own
        // bookkeeping, so that a difference below can come only from Save.
        const auto settingsBefore = ed->s.SettingValues;
        const int writes = ed.settings.writes;
        app::Save_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.size(), 0);
        QCOMPARE(ed->s.SettingValues, settingsBefore);
        QCOMPARE(ed.settings.writes, writes);
        QCOMPARE(ed->f.Caption.caption(), "Vandrel - [" + file + "]");
        // In an .itm file the record follows 32 bytes of header, and the minimum damage is a
        // 32-bit number at 204 in the record, low byte first. The 9 typed above is therefore the
        // single byte at 32 + 204 = 236.
        QCOMPARE(ed.readFile("sword.itm").mid(32 + 204, 1), QByteArray("\x09"));
        Q_UNUSED(before);
    }

    void saveOfAMifOrDieFileAsksForANewName()
    {
        StartedEditor ed;
        const QString mif = ed.writeFile("ring.mif", RecordBuilder().mif());
        ed.prompts.openAnswers = {mif};
        app::Load_Click(*ed);
        ed.prompts.saveAnswers = {std::nullopt};
        // The format cannot be written, so Save turns into Save As and proposes the bare name
        // "ring". Cancelling it must leave the .mif byte for byte as it was.
        app::Save_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.size(), 1);
        QCOMPARE(ed.prompts.saveRequests.last().fileName, QStringLiteral("ring"));
        QCOMPARE(ed.readFile("ring.mif"), RecordBuilder().mif());
    }

    void newItemAfterARead()
    {
        StartedEditor ed;
        const QString file = ed.writeFile("sword.itm", RecordBuilder().int32(204, 4).itm());
        ed.prompts.openAnswers = {file};
        app::Load_Click(*ed);
        const QStringList before = recent(*ed);
        const int type = ed->s.CurrentFileType;
        // No answer is queued, because the item is unchanged since it was read and New has nothing
        // to ask. It forgets the file, but keeps the recent list and the file type.
        app::New_Click(*ed);
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel"));
        QCOMPARE(ed->s.CurrentFileName, QString());
        QVERIFY(!ed->f.Reload.enabled());
        QCOMPARE(recent(*ed), before);
        QCOMPARE(ed->s.CurrentFileType, type);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("0"));
        QCOMPARE(ed->s.LoadingFields, 0);
        for (int k = 0; k < 4; ++k) {
            // The four keys are filled anew and 0 is not allowed. As toInt gives 0 for an empty
            // text or one that is no number, the lower bound catches those as well.
            const int v = ed->f.keys()[size_t(k)]->text().toInt();
            QVERIFY(v >= 1 && v <= 255);
        }
    }

    void reloadReadsTheCurrentFileAgain()
    {
        StartedEditor ed;
        const QString file = ed.writeFile("sword.itm", RecordBuilder().int32(204, 4).itm());
        ed.prompts.openAnswers = {std::nullopt};
        app::Reload_Click(*ed); // no current file: the open dialog
        QCOMPARE(ed.prompts.openRequests.size(), 1);
        ed.prompts.openAnswers = {file};
        app::Load_Click(*ed);
        ed->f.MinDamage.setText("77");
        // The 77 makes the item an edited one, so Reload asks first; Discard lets it go on to the
        // 4 in the file.
        ed.prompts.answers = {Answer::Discard};
        app::Reload_Click(*ed);
        // One request came from Reload without a file and one from Load. The second Reload knows
        // its file and adds none.
        QCOMPARE(ed.prompts.openRequests.size(), 2);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("4"));
    }

    void recentEntries()
    {
        StartedEditor ed;
        const QString a = ed.writeFile("a.itm", RecordBuilder().int32(204, 1).itm());
        const QString b = ed.writeFile("b.itm", RecordBuilder().int32(204, 2).itm());
        for (const QString& f : {a, b}) {
            ed.prompts.openAnswers = {f};
            app::Load_Click(*ed);
        }
        QCOMPARE(recent(*ed), QStringList({b, a, "", ""}));
        // Entry 2 is a.itm, read first and so pushed down by b.itm. Opening it moves it to the
        // front instead of listing it twice.
        app::LastFile_Click(*ed, 2);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("1"));
        QCOMPARE(recent(*ed), QStringList({a, b, "", ""}));

        QFile::remove(b);
        // Entry 2 is now b.itm, whose file is gone. The entry is dropped from the list with one
        // error, and the item in hand, a.itm with its 1, stays.
        app::LastFile_Click(*ed, 2);
        QCOMPARE(recent(*ed), QStringList({a, "", "", ""}));
        QCOMPARE(ed.prompts.messages.size(), 1);
        QVERIFY(ed.prompts.messages.first().text.startsWith(QStringLiteral("Error 037: File Not Found.")));
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("1"));
    }

    // The caption marks an item edited since it was read, saved or made new;
    // the program's own filling of the fields does not count.
    void theCaptionMarksAnEditedItem()
    {
        StartedEditor ed;
        QVERIFY(!ed->itemChanged());
        const QString file = ed.writeFile("sword.itm", RecordBuilder().int32(204, 4).itm());
        itemfile::Load_ItemFile(*ed, file);
        QCOMPARE(ed->f.Caption.shown(), "Vandrel - [" + file + "]");
        ed->f.Graphic.setIndex(ed->f.Graphic.index()); // picked again: no change
        QVERIFY(!ed->itemChanged());
        // A field changed from outside the loader sets the mark, and saving below clears it again.
        ed->f.Infra.toggle();
        QCOMPARE(ed->f.Caption.shown(), "Vandrel - [" + file + "] *");
        itemfile::Save_ItemFile(*ed, file);
        QVERIFY(!ed->itemChanged());
        ed->f.MinDamage.setText("5");
        QVERIFY(ed->itemChanged());
        // The item was edited just above, so New will ask; without Discard it would not go on.
        ed.prompts.answers = {Answer::Discard};
        app::New_Click(*ed);
        QCOMPARE(ed->f.Caption.shown(), QStringLiteral("Vandrel"));
        ed->f.ItemTypeList.setIndex(3);
        QVERIFY(ed->itemChanged());
        // This read replaces an edited item, and the mark must go with it: it belongs to the item,
        // not to the run.
        itemfile::Load_ItemFile(*ed, file);
        QVERIFY(!ed->itemChanged());
    }

    // Every command that replaces an edited item asks first: Cancel leaves
    // the item and the file as they are, Discard goes on, Save saves first.
    void anEditedItemIsNotReplacedWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        const QStringList commands{"New", "Load", "Reload", "Recent"};
        // Four commands with three answers each make twelve rows, named like "Reload, save".
        for (const QString& command : commands)
            for (const Answer answer : {Answer::Cancel, Answer::Discard, Answer::Save})
                QTest::addRow("%s, %s", qPrintable(command),
                              answer == Answer::Cancel ? "cancel" : answer == Answer::Discard ? "discard" : "save")
                    << command << int(answer);
    }
    void anEditedItemIsNotReplacedWithoutAQuestion()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        StartedEditor ed;
        const QByteArray original = RecordBuilder().int32(204, 4).itm();
        const QString file = ed.writeFile("sword.itm", original);
        const QString other = ed.writeFile("other.itm", RecordBuilder().int32(204, 8).itm());
        // The order matters: reading other.itm first leaves it as entry 2 of the recent list,
        // where the Recent command below looks for it.
        itemfile::Load_ItemFile(*ed, other);
        itemfile::Load_ItemFile(*ed, file);
        ed->f.MinDamage.setText("5");

        // Cleared so that the count of 1 below covers nothing but the question itself.
        ed.prompts.messages.clear();
        ed.prompts.answers = {Answer(answer)};
        // Only Load opens a dialog and takes this answer; it is queued for all four commands to
        // keep the rows alike.
        ed.prompts.openAnswers = {other};
        const std::map<QString, std::function<void()>> run{
            {"New", [&] { app::New_Click(*ed); }},
            {"Load", [&] { app::Load_Click(*ed); }},
            {"Reload", [&] { app::Reload_Click(*ed); }},
            {"Recent", [&] { app::LastFile_Click(*ed, 2); }},
        };
        run.at(command)();

        QCOMPARE(ed.prompts.messages.size(), 1);
        const MessageRequest& question = ed.prompts.messages.first();
        // The question gives the file's name without its folder.
        QCOMPARE(question.text, QStringLiteral("Save changes to sword.itm?"));
        QCOMPARE(question.buttons, MessageButtons::SaveDiscardCancel);
        QCOMPARE(question.title, QStringLiteral("Vandrel"));
        if (Answer(answer) == Answer::Cancel) {
            QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("5"));
            QVERIFY(ed->itemChanged());
            QCOMPARE(ed->s.CurrentFileName, file);
            // The question comes before the dialog: after Cancel, Load must not have opened one.
            QVERIFY(ed.prompts.openRequests.isEmpty());
        } else {
            // New leaves no file, Reload stays with sword.itm, and Load and Recent both end at
            // other.itm.
            const QString now = command == "New" ? QString() : command == "Reload" ? file : other;
            QCOMPARE(ed->s.CurrentFileName, now);
            QVERIFY(!ed->itemChanged());
        }
        // The disk tells the answers apart: 5, the edited value, is there only after Save, while
        // Cancel and Discard leave the 4 that was written at the start.
        QCOMPARE(ed.readFile("sword.itm").mid(32 + 204, 1), Answer(answer) == Answer::Save ? QByteArray("\x05") : QByteArray("\x04"));
    }

    // Save answered, the command goes on only once the item is saved.
    void aSaveThatDoesNotHappenStopsTheCommand()
    {
        StartedEditor ed;
        ed->f.MinDamage.setText("5");
        ed.prompts.answers = {Answer::Save};
        ed.prompts.saveAnswers = {std::nullopt}; // a new item: Save As, cancelled
        app::New_Click(*ed);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("5"));

        // MinDamage is still 5 from the first half, so the item is still an edited one and New
        // will ask again.
        ed->f.Graphic.setIndex(200); // Diablo has no such graphic
        // Save answers the question of New, and No answers a second one that the save itself
        // raises about the graphic. With No nothing is written, so New must stop as it did for the
        // cancelled dialog.
        ed.prompts.answers = {Answer::Save, Answer::No};
        ed.prompts.saveAnswers = {ed.path("crash.itm")};
        app::New_Click(*ed);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("5"));
        QVERIFY(!QFileInfo::exists(ed.path("crash.itm")));
        QVERIFY(ed->itemChanged());
    }

    // A saved game chosen in Save As is refused, and the dialog comes again;
    // Save over a file that has become one goes to Save As.
    void noItemIsSavedOverASavedGame()
    {
        StartedEditor ed;
        // The four bytes that an MPQ archive begins with, then filler. This is no complete
        // archive, yet it must be enough to be recognised as a saved game.
        const QByteArray save = QByteArray("MPQ\x1A", 4) + QByteArray(300, 's');
        const QString archive = ed.writeFile("single_0.sv", save);
        const QString target = ed.path("sword.itm");
        // One click takes both answers: the archive is refused with an error, the dialog comes
        // back, and the second name is accepted.
        ed.prompts.saveAnswers = {archive, target};
        app::SaveAs_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.size(), 2);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(ed.prompts.messages.first().file, archive);
        QCOMPARE(ed.readFile("single_0.sv"), save);
        QCOMPARE(ed->s.CurrentFileName, target);
        QCOMPARE(QFileInfo(target).size(), 400);
        // The refused name must not slip into the stored settings either, for instance as a recent
        // file.
        QVERIFY(!ed.settings.values.values().contains(archive));

        // The current item file now holds an archive under an .itm name, so only its content can
        // give it away.
        ed.writeFile("sword.itm", save);
        ed.prompts.saveAnswers = {std::nullopt};
        app::Save_Click(*ed);
        QCOMPARE(ed.prompts.messages.size(), 2);
        // Two requests came from the first Save As and one from this Save. Cancelling it leaves
        // the archive untouched.
        QCOMPARE(ed.prompts.saveRequests.size(), 3);
        QCOMPARE(ed.readFile("sword.itm"), save);
    }

    // Closing saves the settings; the next start finds the same list and
    // starts its dialogs in the same folders.
    void settingsSurviveARestart()
    {
        StartedEditor first;
        const QString a = first.writeFile("a.itm", RecordBuilder().itm());
        first.prompts.openAnswers = {a};
        app::Load_Click(*first);
        first.prompts.saveAnswers = {first.path("b.hif")};
        app::SaveAs_Click(*first);
        app::Form_Unload(*first);

        StartedEditor second;
        // The second editor has already started by now, so the handed-over settings must be loaded
        // and the recent list shown by hand.
        second.settings.values = first.settings.values;
        data::Load_Settings(*second);
        data::Show_RecentFiles(*second);
        QCOMPARE(recent(*second), QStringList({first.path("b.hif"), a, "", ""}));
        QVERIFY(second->f.LastFile2.visible());
        second.prompts.openAnswers = {std::nullopt};
        second.prompts.saveAnswers = {std::nullopt};
        app::Load_Click(*second);
        app::SaveAs_Click(*second);
        // The first editor's folder is not the second one's program folder, so it counts as a real
        // choice and home is not offered. The load folder comes from reading a.itm, the save
        // folder from saving b.hif.
        QCOMPARE(second.prompts.openRequests.last().initialDir, first.dir.path() + '/');
        QCOMPARE(second.prompts.saveRequests.last().initialDir, first.dir.path() + '/');
    }

    void exitAndAboutGoToTheDesktop()
    {
        StartedEditor ed;
        app::Exit_Click(*ed);
        app::About_Click(*ed);
        QCOMPARE(ed.prompts.quitCalls, 1);
        QCOMPARE(ed.prompts.aboutShown, 1);
    }

    // The game an item is shown as follows the file last read or saved; a
    // read that fails keeps it, and listeners hear of real changes only.
    void itemGameFollowsTheFilesOfTheRun()
    {
        StartedEditor ed;
        int heard = 0;
        ed->itemGameListeners.push_back([&heard] { ++heard; });
        const QString hif = ed.writeFile("a.hif", RecordBuilder().hif());
        const QString itm = ed.writeFile("b.itm", RecordBuilder().itm());
        // Cut to 100 bytes, too short for an item, so the read fails although the name says
        // Hellfire.
        const QString shortHif = ed.writeFile("c.hif", RecordBuilder().hif().left(100));
        QCOMPARE(ed->s.ItemGame, Game::Diablo);

        itemfile::Load_ItemFile(*ed, hif);
        QCOMPARE(ed->s.ItemGame, Game::Hellfire);
        itemfile::Load_ItemFile(*ed, hif);
        QCOMPARE(heard, 1);
        itemfile::Load_ItemFile(*ed, itm);
        QCOMPARE(ed->s.ItemGame, Game::Diablo);
        // A save sets the game by the extension as well, and capitals make no difference.
        itemfile::Save_ItemFile(*ed, ed.path("d.HIF"));
        QCOMPARE(ed->s.ItemGame, Game::Hellfire);
        // Two reads that fail, one on a short file and one on a missing file. The .itm name of the
        // second would mean Diablo, so Hellfire staying shows that a failed read changes nothing.
        itemfile::Load_ItemFile(*ed, shortHif);
        itemfile::Load_ItemFile(*ed, itm + ".missing");
        QCOMPARE(ed->s.ItemGame, Game::Hellfire);
        app::New_Click(*ed);
        QCOMPARE(ed->s.ItemGame, Game::Diablo);
        itemfile::Save_ItemFile(*ed, ed.path("e.hif"));
        // An extension other than .hif makes a Diablo item, even though the item was a Hellfire
        // one just before.
        itemfile::Save_ItemFile(*ed, ed.path("f.txt"));
        QCOMPARE(ed->s.ItemGame, Game::Diablo);
        // The six changes are a.hif, b.itm, d.HIF, New, e.hif and f.txt. The second read of a.hif
        // and the two failed reads change nothing and are not heard.
        QCOMPARE(heard, 6);
    }
};

// No window is needed, so the tests run on a core application without a display. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
