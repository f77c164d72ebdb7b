// The File menu through the real dialogs and message boxes: a file named on
// the command line, New, Load, Save As, Save, Reload and the recent entries,
// the save-time warning, and the end of the program.

#include "UiFixture.h"

#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// The dialog's filters are compared with this list as a whole, so both the wording and the order
// count. Tests also use positions: entry 0 must be preselected, and the listing test switches to 1
// (every file) and 2 (common item files).
const QStringList OpenFilters{"All Item Files (*.itm *.hif *.mif *.die)", "All Files (*.*)", "Common Item Files (*.Itm;*.Hif)",
                              "Torvik's Item File (*.Mif)", "Diablo Item Extracter Items (*.Die)"};
// Positions matter here too: entry 1 is expected to be preselected for a .hif item and entry 2 for
// a .itm item.
const QStringList SaveFilters{"All Files (*.*)", "Hellfire Item File (*.Hif)", "Diablo Item File (*.Itm)"};

// Looks the action up by its object name. An unknown name gives null, and the callers use the
// result unchecked, so renaming an action in the window means changing it here as well.
QAction* action(WindowFixture& w, const char* name)
{
    return w.window->findChild<QAction*>(name);
}

// The visible entries of the recent-files submenu.
QStringList recentEntries(WindowFixture& w)
{
    QStringList out;
    // Hidden entries are skipped, so the sizes the tests compare count only what the user sees.
    // The texts keep their access key, as in "&1 " for the first entry.
    for (QAction* a : action(w, "Recent")->menu()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// The file names a file dialog lists in its folder, once it has read it.
QStringList listedFiles(QFileDialog* d, int expected)
{
    // This is the object name of the list inside Qt's own file dialog; a native dialog has no such
    // child.
    auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // The caller compares whatever is listed when the wait ends.
    (void)QTest::qWaitFor([&] {
        // The wait calls this again and again, so the names are collected afresh each time;
        // otherwise the rows of earlier rounds would pile up.
        names.clear();
        // The model covers the file system, and the view's root index is the folder on show, so
        // rows are counted and read below that index.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        return names.size() == expected;
    });
    // Sorting makes the result independent of the dialog's order. It goes by character code, so
    // capitals come first: "README" stands before "a.itm".
    names.sort();
    return names;
}

} // namespace

// Each test gets a window that is built but not started, because the tests differ in what they
// pass to start() and some need dialog handlers in place before it. The environment, and with it
// the settings file, is shared by the whole run.
class TestWindowFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }
    void init()
    {
        // The settings go before the new window is made, so recent files and folders left by the
        // previous test cannot reach it.
        m_env->forgetSettings();
        m_w = std::make_unique<WindowFixture>();
    }
    // Qt Test runs this after a failed test too, so a window left open by a failed check does not
    // stay for the next one.
    void cleanup() { m_w.reset(); }

    // The arguments joined by blanks are one path.
    void aFileNamedOnTheCommandLineOpens()
    {
        // Both the folder and the file name hold a blank, so a path cut at either one would fail
        // the title check below.
        QDir(m_w->dir.path()).mkdir("my items");
        const QString path = m_w->example("Short Sword.itm", "my items/Short Sword.itm");
        QCOMPARE(m_w->start(path), app::StartResult::Shown);
        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + path + "]");
        QCOMPARE(m_w->widget<QLineEdit>("IDName")->text(), QString("Short Sword"));
        QCOMPARE(m_w->widget<QComboBox>("Graphic")->currentText(), QString("64 - Short Sword / Sword"));
        QCOMPARE(disagreements(*m_w->window), QStringList());
        QVERIFY(action(*m_w, "Reload")->isEnabled());
        QCOMPARE(recentEntries(*m_w).size(), 1);
        QVERIFY(recentEntries(*m_w).first().startsWith("&1 "));
    }

    void loadOpensTheChosenFile()
    {
        // The dialog can only start in a folder that exists, and the start folder is compared with
        // this one below.
        QVERIFY(QDir().mkpath(QDir::homePath())); // the tests' own
        QCOMPARE(m_w->start(), app::StartResult::Shown);
        // Shortcuts are delivered to an active window, so it has to be on screen before the key
        // click.
        QVERIFY(m_w->show());
        const QString path = m_w->example("King's Long Sword of the Fox.hif", "fox.hif");
        FileDialogSeen seen;
        // The handler must be in place before the shortcut is sent: the dialog is modal, so the
        // key click returns only after it has been answered. What it looked like is kept in seen
        // and checked afterwards, when the dialog is gone.
        NextDialog<QFileDialog> dialog([&](QFileDialog* d) {
            seen.record(d);
            answerFileDialog(d, path);
        });
        QTest::keyClick(m_w->window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialog.shown(), 1);
        QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
        QCOMPARE(seen.fileMode, QFileDialog::AnyFile); // the file need not exist
        QCOMPARE(seen.filters, OpenFilters);
        QCOMPARE(seen.selectedFilter, OpenFilters[0]);
        QCOMPARE(seen.directory, QDir::homePath()); // at first at home, not in the program's folder
        QCOMPARE(seen.proposedName, QString());

        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + path + "]");
        QCOMPARE(m_w->widget<QLineEdit>("IDName")->text(), QString("King's Long Sword of the Fox"));
        QCOMPARE(disagreements(*m_w->window), QStringList());
        QVERIFY(action(*m_w, "Reload")->isEnabled());

        // A cancelled dialog changes nothing.
        NextDialog<QFileDialog> cancelled([](QFileDialog* d) { answerFileDialog(d, QString()); });
        action(*m_w, "Load")->trigger();
        QCOMPARE(cancelled.shown(), 1);
        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + path + "]");
    }

    // The dialog lists what each filter names, in any letter case; ';'
    // separates patterns and "*.*" means every file.
    void theOpenDialogListsTheFilesOfItsFilter()
    {
        QCOMPARE(m_w->start(), app::StartResult::Shown);
        QTemporaryDir items;
        // The endings mix upper and lower case, and two of the six files match no item filter.
        // That gives three different counts: 4 item files, 6 files in all and 2 common ones.
        for (const char* name : {"a.itm", "b.HIF", "c.mif", "d.Die", "notes.txt", "README"})
            writeAll(items.filePath(name), "x");
        // The first setting value holds the folder the open dialog starts in; it is set directly
        // so that the dialog lists the temporary folder.
        m_w->ed().s.SettingValues[0] = items.path() + "/";
        QStringList itemFiles, all, common;
        NextDialog<QFileDialog> dialog([&](QFileDialog* d) {
            itemFiles = listedFiles(d, 4);
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // The filter is changed while the same dialog stays open; 1 and 2 are positions in
            // OpenFilters.
            for (const int type : {1, 2}) {
                types->setCurrentIndex(type);
                // Setting the index from code does not send the signals of a user's choice, so
                // both are sent by hand to make the dialog filter its list anew.
                emit types->activated(type);
                emit types->textActivated(types->itemText(type));
                (type == 1 ? all : common) = listedFiles(d, type == 1 ? 6 : 2);
            }
            d->reject();
        });
        action(*m_w, "Load")->trigger();
        QCOMPARE(itemFiles, QStringList({"a.itm", "b.HIF", "c.mif", "d.Die"}));
        QCOMPARE(all, QStringList({"README", "a.itm", "b.HIF", "c.mif", "d.Die", "notes.txt"}));
        QCOMPARE(common, QStringList({"a.itm", "b.HIF"}));
    }

    // A name typed without an extension gets the chosen filter's; the
    // dialog starts in the item's own folder.
    void saveAsGivesANameItsExtension()
    {
        QTemporaryDir items;
        // The test works on a copy, so the example itself is never a target of saving.
        writeAll(items.filePath("fox.hif"), readAll(QStringLiteral(VANDREL_SOURCE_DIR "/examples/King's Long Sword of the Fox.hif")));
        QCOMPARE(m_w->start(items.filePath("fox.hif")), app::StartResult::Shown);
        QVERIFY(m_w->show());
        FileDialogSeen seen;
        NextDialog<QFileDialog> first([&](QFileDialog* d) {
            seen.record(d);
            answerFileDialog(d, items.filePath("copy"));
        });
        action(*m_w, "SaveAs")->trigger();
        QCOMPARE(first.shown(), 1);
        QCOMPARE(seen.directory, items.path());
        // The item's own name is proposed without its extension: "fox.hif" becomes "fox".
        QCOMPARE(seen.proposedName, QString("fox"));
        QCOMPARE(seen.selectedFilter, SaveFilters[1]);
        // The typed name "copy" took ".hif" from the preselected filter, and the first 18 bytes
        // show that the content is in the Hellfire format too.
        QCOMPARE(readAll(items.filePath("copy.hif")).left(18), QByteArray("HELLFIRE ITEM FILE"));
        QCOMPARE(m_w->ed().s.CurrentFileName, items.filePath("copy.hif"));

        NextDialog<QFileDialog> second([&](QFileDialog* d) {
            // Selecting a filter from code does not send filterSelected, so it is sent by hand.
            // This comes before the answer because the filter in force decides the ending:
            // "diablo" becomes "diablo.itm".
            d->selectNameFilter(SaveFilters[2]);
            emit d->filterSelected(SaveFilters[2]);
            answerFileDialog(d, items.filePath("diablo"));
        });
        action(*m_w, "SaveAs")->trigger();
        QCOMPARE(second.shown(), 1);
        QCOMPARE(readAll(items.filePath("diablo.itm")).left(5), QByteArray("ITM01"));
    }

    // A file whose header names the other game is read as its name says,
    // and the status line says so until another item takes its place.
    void aHeaderThatContradictsTheNameIsInTheStatusLine()
    {
        QTemporaryDir items;
        // Hellfire content under a Diablo name gives the contradiction.
        writeAll(items.filePath("renamed.itm"), readAll(QStringLiteral(VANDREL_SOURCE_DIR "/examples/King's Long Sword of the Fox.hif")));
        QCOMPARE(m_w->start(items.filePath("renamed.itm")), app::StartResult::Shown);
        QVERIFY(m_w->show());
        const QString said = m_w->window->statusBar()->currentMessage();
        QVERIFY2(said.startsWith("renamed.itm: its header says it is a Hellfire item file (*.hif); it was read as an ITM item file"),
                 qPrintable(said));
        action(*m_w, "New")->trigger();
        QCOMPARE(m_w->window->statusBar()->currentMessage(), QString());
    }

    void saveAsThenSaveThenReload()
    {
        const QString original = m_w->example("Short Sword.itm", "sword.itm");
        QCOMPARE(m_w->start(original), app::StartResult::Shown);
        QVERIFY(m_w->show());
        const QString copy = m_w->path("copy.itm");
        // The target exists beforehand, with content far shorter than an item, so the size of 400
        // below shows that it was really replaced.
        writeAll(copy, "an older file, replaced without a question");

        FileDialogSeen seen;
        NextDialog<QFileDialog> saveAs([&](QFileDialog* d) {
            seen.record(d);
            answerFileDialog(d, copy);
        });
        // The focus must be on something other than a text box, where Ctrl+A would select the text
        // instead of opening the dialog.
        m_w->widget<QComboBox>("Graphic")->setFocus();
        QTest::keyClick(m_w->widget<QComboBox>("Graphic"), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(saveAs.shown(), 1);
        QCOMPARE(seen.mode, QFileDialog::AcceptSave);
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(seen.filters, SaveFilters);
        QCOMPARE(seen.selectedFilter, SaveFilters[2]);
        QCOMPARE(seen.proposedName, QString("sword"));
        QCOMPARE(readAll(copy).size(), 400);
        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + copy + "]");

        // A change typed and saved without a dialog is there when the file is read again.
        QVERIFY(m_w->show());
        // A page's controls are made when it first comes to the front, so the page is selected
        // before its box is looked up.
        m_w->ed().f.Tab5.selectPage(0);
        auto* damage = m_w->widget<QLineEdit>("MinDamage");
        damage->setFocus();
        // With everything selected the typed 7 replaces the old value instead of being added to
        // it.
        damage->selectAll();
        QTest::keyClicks(damage, "7");
        // This handler is there to be counted: Save with a known file name must not open a dialog,
        // and if one did appear it would be rejected rather than block the test.
        NextDialog<QFileDialog> noDialog([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(m_w->window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(noDialog.shown(), 0);
        // The 9 goes in after the saved 7, giving an unsaved "79". Reload has to ask before
        // dropping it, and the 7 that comes back is the value read from the copy.
        QTest::keyClicks(damage, "9");
        QCOMPARE(damage->text(), QString("79"));
        NextDialog<QMessageBox> discard([](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); });
        QTest::keyClick(m_w->window.get(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(discard.shown(), 1);
        QCOMPARE(damage->text(), QString("7"));
        QCOMPARE(disagreements(*m_w->window), QStringList());
        // Equal size but different bytes: the edit changed the copy, while the original kept its
        // content.
        QCOMPARE(readAll(original).size(), readAll(copy).size());
        QVERIFY(readAll(original) != readAll(copy));
    }

    void newItemForgetsTheFile()
    {
        QCOMPARE(m_w->start(m_w->example("Short Sword.itm", "sword.itm")), app::StartResult::Shown);
        // Taken before New, so the comparison below shows that forgetting the current file leaves
        // the recent list alone.
        const QStringList recent = recentEntries(*m_w);
        action(*m_w, "New")->trigger();
        QCOMPARE(m_w->window->windowTitle(), QString("Vandrel"));
        QVERIFY(!action(*m_w, "Reload")->isEnabled());
        QCOMPARE(recentEntries(*m_w), recent);
        QCOMPARE(disagreements(*m_w->window), QStringList());
    }

    void recentEntriesOpenTheirFileOrDropIt()
    {
        const QString sword = m_w->example("Short Sword.itm", "sword.itm");
        const QString ring = m_w->example("Jade Ring of Vim.mif", "ring.mif");
        QCOMPARE(m_w->start(sword), app::StartResult::Shown);
        // Clearing the name in the state, instead of using New, leaves Reload enabled; a disabled
        // action would ignore the trigger below.
        m_w->ed().s.CurrentFileName.clear();
        NextDialog<QFileDialog> open([&](QFileDialog* d) { answerFileDialog(d, ring); });
        action(*m_w, "Reload")->trigger(); // without a current file: the open dialog
        QCOMPARE(open.shown(), 1);
        QCOMPARE(recentEntries(*m_w).size(), 2);
        QVERIFY(recentEntries(*m_w)[1].startsWith("&2 "));

        // The newest file comes first, so the list is now ring, sword and the second entry opens
        // the sword. That moves the sword to the front, and the ring becomes the second entry,
        // which is why the same action is used again below once the ring's file is gone.
        action(*m_w, "LastFile2")->trigger();
        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + sword + "]");
        QCOMPARE(disagreements(*m_w->window), QStringList());

        QFile::remove(ring);
        MessageSeen seen;
        NextDialog<QMessageBox> box([&](QMessageBox* b) {
            seen.record(b);
            QTest::keyClick(b, Qt::Key_Return);
        });
        action(*m_w, "LastFile2")->trigger();
        QCOMPARE(box.shown(), 1);
        QCOMPARE(seen.title, QString("Error"));
        QCOMPARE(seen.text, QString("Error 037: File Not Found.\nSelected File has been Removed form the Recent List."));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(recentEntries(*m_w).size(), 1);
    }

    // A Diablo file with a graphic Diablo lacks: the warning may stop the save.
    void theSaveTimeWarningCanStopTheSave()
    {
        QCOMPARE(m_w->start(m_w->example("Short Sword.itm", "sword.itm")), app::StartResult::Shown);
        QVERIFY(m_w->show());
        auto* graphic = m_w->widget<QComboBox>("Graphic");
        // Setting the index from code does not count as a pick, so activated is sent by hand to
        // carry the choice to the item.
        graphic->setCurrentIndex(200);
        emit graphic->activated(200);
        const QString target = m_w->path("crash.itm");

        MessageSeen seen;
        // One trigger brings up both the file dialog and the warning, so both handlers have to be
        // waiting before it.
        NextDialog<QFileDialog> saveAs([&](QFileDialog* d) { answerFileDialog(d, target); });
        NextDialog<QMessageBox> no([&](QMessageBox* b) {
            seen.record(b);
            b->button(QMessageBox::No)->click();
        });
        action(*m_w, "SaveAs")->trigger();
        QCOMPARE(no.shown(), 1);
        QCOMPARE(seen.title, QString("Warning"));
        QVERIFY(seen.text.startsWith("Warning: Item Graphic is Out of Range\n"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        QVERIFY(!QFile::exists(target));

        // Return presses the default button, which was checked above to be Yes.
        NextDialog<QMessageBox> yes([](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); });
        // Save is enough here: the name chosen before the refused save is still in use, and the
        // file now appears under it.
        action(*m_w, "Save")->trigger();
        QCOMPARE(yes.shown(), 1);
        QCOMPARE(readAll(target).size(), 400);
    }

    // Qt Test finds this table by its name and runs the test below once for each row. The enum
    // values travel as int and are cast back there; the values of a row must follow the order of
    // the columns.
    void messageBoxesShowWhatTheyAreAsked_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedButtons");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<int>("answer");
        using B = MessageButtons;
        using I = MessageIcon;
        using A = Answer;
        QTest::newRow("ok, no icon") << int(B::Ok) << int(I::None) << int(A::Ok) << int(Qt::Key_Return) << int(QMessageBox::Ok)
                                     << int(QMessageBox::NoIcon) << int(A::Ok);
        // Escape has to answer Cancel although the default is Ok, so this row tells the two apart.
        QTest::newRow("ok/cancel, escape") << int(B::OkCancel) << int(I::Exclamation) << int(A::Ok) << int(Qt::Key_Escape)
                                           << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Warning) << int(A::Cancel);
        // This row and the next press the same key with opposite defaults, so a box that ignored
        // the requested default would fail one of them.
        QTest::newRow("yes/no, default no") << int(B::YesNo) << int(I::Question) << int(A::No) << int(Qt::Key_Return)
                                            << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Question) << int(A::No);
        QTest::newRow("yes/no, default yes") << int(B::YesNo) << int(I::Critical) << int(A::Yes) << int(Qt::Key_Return)
                                             << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Critical) << int(A::Yes);
    }
    void messageBoxesShowWhatTheyAreAsked()
    {
        // The name and type fetched must match a column of the table exactly.
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, defaultAnswer);
        QFETCH(int, key);
        QFETCH(int, expectedButtons);
        QFETCH(int, expectedIcon);
        QFETCH(int, answer);
        MessageSeen seen;
        NextDialog<QMessageBox> box([&](QMessageBox* b) {
            seen.record(b);
            QTest::keyClick(b, Qt::Key(key));
        });
        // The call returns only when the box is closed, so the handler above has already answered
        // it. The text carries "\r\n" to show that the box gets a plain "\n".
        const Answer got = m_w->ed().prompts->message(
            {"line one\r\nline two", "A title", MessageButtons(buttons), MessageIcon(icon), Answer(defaultAnswer)});
        QCOMPARE(box.shown(), 1);
        QCOMPARE(seen.title, QString("A title"));
        QCOMPARE(seen.text, QString("line one\nline two"));
        QCOMPARE(int(seen.buttons), expectedButtons);
        QCOMPARE(int(seen.icon), expectedIcon);
        QCOMPARE(int(got), answer);
    }

    void aMissingReferenceFileEndsTheProgram()
    {
        // Replaces the window made by init() with one that lacks the reference file.
        m_w = std::make_unique<WindowFixture>(false);
        MessageSeen seen;
        NextDialog<QMessageBox> box([&](QMessageBox* b) {
            seen.record(b);
            QTest::keyClick(b, Qt::Key_Return);
        });
        // The error box appears inside start(), which then reports the end instead of showing the
        // window.
        QCOMPARE(m_w->start(), app::StartResult::Ended);
        QCOMPARE(seen.title, QString("Error"));
        QCOMPARE(seen.text, QString("Error 039: Ini File Not Found"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY(!m_w->window->isVisible());
    }

    // The close box and File, Exit both save the settings, once.
    void closingSavesTheSettingsOnce()
    {
        QCOMPARE(m_w->start(m_w->example("Short Sword.itm", "sword.itm")), app::StartResult::Shown);
        QVERIFY(m_w->show());
        // Without this check the file found after closing could have been written at the start.
        QVERIFY(!QFile::exists(m_env->settingsFile()));
        QVERIFY(m_w->window->close());
        QVERIFY(QSettings(m_env->settingsFile(), QSettings::IniFormat).value("Settings/File1").toString().endsWith("sword.itm"));
        // Removing the file makes a second save visible: Exit after the close would create it
        // again.
        QFile::remove(m_env->settingsFile());
        action(*m_w, "Exit")->trigger();
        QVERIFY(!QFile::exists(m_env->settingsFile()));

        // The first window has already saved its settings, so Exit by shortcut needs a new one.
        // Its item is unedited, and no question comes up.
        WindowFixture other;
        QCOMPARE(other.start(), app::StartResult::Shown);
        QVERIFY(other.show());
        QTest::keyClick(other.window.get(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!other.window->isVisible());
        QVERIFY(QFile::exists(m_env->settingsFile()));
    }

    // An edit shows as " *" after the caption; closing the window asks
    // before the edit is lost, and Cancel keeps it open.
    void closingAnEditedItemAsks()
    {
        const QString sword = m_w->example("Short Sword.itm", "sword.itm");
        QCOMPARE(m_w->start(sword), app::StartResult::Shown);
        QVERIFY(m_w->show());
        m_w->ed().f.Tab5.selectPage(0);
        auto* damage = m_w->widget<QLineEdit>("MinDamage");
        damage->setFocus();
        // The old value is not selected first, since it only matters here that the text changes.
        QTest::keyClicks(damage, "7");
        QCOMPARE(m_w->window->windowTitle(), "Vandrel - [" + sword + "] *");

        MessageSeen seen;
        NextDialog<QMessageBox> cancel([&](QMessageBox* b) {
            seen.record(b);
            b->button(QMessageBox::Cancel)->click();
        });
        // close() returns false when the window refuses to close, which is what Cancel has to
        // bring about.
        QVERIFY(!m_w->window->close());
        QCOMPARE(cancel.shown(), 1);
        QCOMPARE(seen.text, QString("Save changes to sword.itm?"));
        QCOMPARE(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(m_w->window->isVisible());
        // A cancelled close must not count as the end of the program, so no settings are written
        // yet.
        QVERIFY(!QFile::exists(m_env->settingsFile()));

        NextDialog<QMessageBox> save([](QMessageBox* b) { b->button(QMessageBox::Save)->click(); });
        action(*m_w, "Exit")->trigger();
        QCOMPARE(save.shown(), 1);
        QVERIFY(!m_w->window->isVisible());
        QVERIFY(QFile::exists(m_env->settingsFile()));
        // The fixture's file started as a copy of this example, so a difference means the edit was
        // written before the window closed.
        QVERIFY(readAll(sword) != readAll(QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm")));
    }

    void withoutADisplayTheProgramSaysWhy()
    {
        // A separate process is needed because this one already runs its own application object
        // with a working platform.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes as well, since it could name a platform that needs no display. The
        // variables are removed from a copy of the environment that is handed to the child only.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        program.setProcessEnvironment(env);
        program.start(VANDREL_BINARY_DIR "/bin/vandrel", {});
        QVERIFY(program.waitForFinished());
        // A crash can also leave a code other than 0, so the normal exit is checked separately.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        QCOMPARE(program.readAllStandardError().trimmed(),
                 QByteArray("vandrel: no display found (DISPLAY/WAYLAND_DISPLAY unset); use vandrel-item for headless work, or run under xvfb-run"));
    }

private:
    // Members are destroyed in reverse order, so the window always goes before the environment it
    // runs in.
    std::unique_ptr<UiEnvironment> m_env;
    std::unique_ptr<WindowFixture> m_w;
};

// Creates the application object before the test object, so widgets can be made from
// initTestCase() on. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestWindowFiles)
#include "tst_windowfiles.moc"
