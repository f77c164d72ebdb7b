/*
 * Starts the editor under different conditions and checks the outcome, the state of the fields and
 * the messages shown. Building a StartedEditor already runs one start, whose outcome is in its
 * result member. Tests that need other files in the folder or a command line add them afterwards
 * and call Form_Load again on the same editor. The command line test also moves the process to the
 * editor's folder for a while, so it has to restore the former one.
 */
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QScopeGuard>
#include <QTest>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void listsAndPagesAfterStartUp()
    {
        StartedEditor ed;
        QCOMPARE(ed.result, app::StartResult::Shown);
        QVERIFY(ed.prompts.messages.isEmpty());
        const Fields& f = ed->f;
        for (const ListField* l : {&f.NameType1List, &f.NameType2List}) {
            // Both lists run from 000 to 255, which is 256 entries, while LastNameType below holds
            // the highest index, 255, and not the count.
            QCOMPARE(l->count(), 256);
            QCOMPARE(l->entries().first(), QStringLiteral("000 -"));
            QCOMPARE(l->entries().last(), QStringLiteral("255 -"));
        }
        QCOMPARE(ed->s.LastNameType, 255);
        QCOMPARE(ed->s.LastGraphic, 227);
        QCOMPARE(ed->s.LastItemPlacement, 9);
        QCOMPARE(f.TextColor.entries(), QStringList({"Normal", "Magical", "Unique"}));
        QCOMPARE(f.PrefixList.entries(), f.SuffixList.entries());
        QCOMPARE(f.Tab1.page(), 1);
        QCOMPARE(f.Tab2.page(), 0);
        QCOMPARE(f.Tab3.page(), 0);
        QCOMPARE(f.Tab4.page(), 4);
        QCOMPARE(f.Tab5.page(), 0);
        QVERIFY(!f.Reload.enabled());
        QCOMPARE(f.Caption.caption(), QStringLiteral("Vandrel"));
        QCOMPARE(ed->s.LoadingFields, 0);
        QCOMPARE(f.IDName.text(), QStringLiteral(" "));
        // The selected placement is the last one, the same 9 as in LastItemPlacement.
        QCOMPARE(f.ItemPlacement.index(), 9);
    }

    void freshSeedsAreTheSameEveryRun()
    {
        // Two editors in one process must produce equal keys, so the seeds may depend neither on
        // the clock nor on what an earlier editor drew.
        StartedEditor first, second;
        for (int k = 0; k < 4; ++k) {
            const QString v = first->f.keys()[size_t(k)]->text();
            // toInt gives 0 for text that is no number, so the lower bound rejects blank or
            // malformed keys as well as a zero.
            QVERIFY(v.toInt() >= 1 && v.toInt() <= 255);
            QCOMPARE(second->f.keys()[size_t(k)]->text(), v);
        }
        QCOMPARE(first->f.Key5.text(), QStringLiteral("0"));
    }

    void missingDataFileEndsTheProgram()
    {
        // The null byte array makes the editor start without a data file.
        StartedEditor ed{QByteArray()};
        QCOMPARE(ed.result, app::StartResult::Ended);
        QCOMPARE(ed.prompts.texts(), QStringList{QStringLiteral("Error 039: Ini File Not Found")});
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(ed.prompts.messages.first().icon, MessageIcon::Exclamation);
    }

    void dataFileNameIgnoresLetterCase()
    {
        // The first start finds no data file and ends; the second, after the file is written under
        // a name in capitals, has to succeed.
        StartedEditor plain{QByteArray()};
        plain.writeFile(QStringLiteral("VANDREL.TXT"), test::miniReferenceFile());
        QCOMPARE(app::Form_Load(*plain), app::StartResult::Shown);
    }

    void failedIntegrityEndsSilently()
    {
        // Here the data file exists but its content fails the check. Unlike a missing file, this
        // ends the program without a message.
        StartedEditor ed{QByteArray("[ItemType]\r\n0 - a\r\n[End]\r\nVandrelItemData! \r\n")};
        QCOMPARE(ed.result, app::StartResult::Ended);
        QVERIFY(ed.prompts.messages.isEmpty());
    }

    void pictureLibraryMustHaveItsExactName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("found");
        QTest::newRow("absent") << "" << false;
        QTest::newRow("exact") << "Vandrel.dll" << true;
        QTest::newRow("other case") << "VANDREL.DLL" << false;
    }
    void pictureLibraryMustHaveItsExactName()
    {
        QFETCH(QString, file);
        QFETCH(bool, found);
        StartedEditor ed;
        // Two bytes are enough, because the test depends on the file's name and presence and not
        // on a loadable library.
        if (!file.isEmpty())
            ed.writeFile(file, "MZ");
        QCOMPARE(app::Form_Load(*ed), app::StartResult::Shown);
        QCOMPARE(ed->s.GraphicDllFound, found);
        // The texts and the pictures exclude each other: without the library both texts are
        // visible, with it both pictures are.
        QCOMPARE(ed->f.GraphicText[0].visible(), !found);
        QCOMPARE(ed->f.GraphicText[1].visible(), !found);
        QCOMPARE(ed->f.GraphicImage.visible(), found);
        QCOMPARE(ed->f.SpellGraphic.visible(), found);
    }

    // The whole command line is one path, taken as given (quotes are part
    // of a name), made absolute; another extension is ignored.  The desktop
    // may hand it as a file: URL.
    void commandLine_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("commandLine"); // %1 = the folder
        QTest::addColumn<QString>("tried");       // the path read, "" when none
        QTest::newRow("blanks") << "my sword.itm" << "%1/my sword.itm" << "%1/my sword.itm";
        QTest::newRow("quotes in the name") << "Schwert \"\u00dcber\".itm" << "%1/Schwert \"\u00dcber\".itm"
                                            << "%1/Schwert \"\u00dcber\".itm";
        QTest::newRow("relative") << "a.itm" << "a.itm" << "%1/a.itm";
        QTest::newRow("mixed case extension") << "a.Itm" << "%1/a.Itm" << "%1/a.Itm";
        QTest::newRow("hif") << "a.hif" << "%1/a.hif" << "%1/a.hif";
        QTest::newRow("other extension") << "a.txt" << "%1/a.txt" << "";
        // arg() replaces both occurrences of %1. The result names no existing file, so this row
        // takes the last branch of the test, where a message is expected.
        QTest::newRow("two paths are one") << "a.itm" << "%1/a.itm %1/a.itm" << "%1/a.itm %1/a.itm";
        // The %20 survives arg(), which fills only the lowest-numbered marker, here %1. It is left
        // for the program to decode into a blank.
        QTest::newRow("a file: URL, as the desktop hands it") << "my sword.itm" << "file://%1/my%20sword.itm" << "%1/my sword.itm";
    }
    void commandLine()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, commandLine);
        QFETCH(QString, tried);
        StartedEditor ed;
        // The 33 stored at offset 204 is what MinDamage must show later, which proves that the
        // record was really read.
        const RecordBuilder item = RecordBuilder().int32(204, 33);
        ed.writeFile(QString::fromUtf8(fileName.toUtf8()), fileName.endsWith("hif") ? item.hif() : item.itm());
        const QString before = QDir::currentPath();
        QDir::setCurrent(ed.dir.path());
        // A failing QCOMPARE returns from the test at once, so the guard is what restores the
        // folder on each way out. Being declared after the editor, it also runs before the editor
        // is destroyed.
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QCOMPARE(app::Form_Load(*ed, commandLine.arg(ed.dir.path())), app::StartResult::Shown);
        const QString path = tried.arg(ed.dir.path());
        // Three outcomes are possible: the argument is ignored without a message, the file is
        // read, or it is tried and reported as unreadable.
        if (tried.isEmpty()) {
            QCOMPARE(ed->s.CurrentFileName, QString());
            QVERIFY(ed.prompts.messages.isEmpty());
        } else if (QFileInfo::exists(path)) {
            QCOMPARE(ed->s.CurrentFileName, path);
            QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("33"));
            QCOMPARE(ed.settings.values.value("File1"), QString()); // kept at the close
            QCOMPARE(ed->s.SettingValues[2], path);
        } else {
            // Not read: the message names the file, the window stays as it was.
            QCOMPARE(ed.prompts.messages.size(), 1);
            QCOMPARE(ed.prompts.messages.first().file, path);
            QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel"));
        }
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
