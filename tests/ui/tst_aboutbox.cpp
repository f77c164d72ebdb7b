// The About box: one modeless window with the designed layout and texts,
// closed by Enter and Esc; System Info starts a program from the PATH or
// says there is none.

#include "UiFixture.h"

#include "ui/AboutBox.h"
#include "ui/SysInfo.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// One expected widget, looked up by object name. The position is relative to the named parent, in
// units of which 15 make a pixel.
struct Designed {
    const char* name;
    const char* parent;
    int left, top, width, height;
    const char* text; // nullptr: not a text
};

// The credit labels have no text here because layoutAndTexts checks them by the names they must
// contain.
const Designed Design[] = {
    {"Image1", "frmAbout", 120, 240, 480, 480, nullptr},
    {"lblTitle", "frmAbout", 780, 240, 3885, 240, "Vandrel"},
    {"lblVersion", "frmAbout", 780, 480, 3885, 225, "Version " VANDREL_VERSION},
    {"Label2", "frmAbout", 780, 780, 855, 255, "Created By:"},
    {"Label7", "frmAbout", 1680, 780, 1635, 255, "The Vandrel developers"},
    {"Warning1", "frmAbout", 780, 1140, 3855, 195, "Warning: Incorrect usage of this program"},
    {"Warning2", "frmAbout", 780, 1380, 3855, 195, "Will result in loss or damage to data."},
    {"Warning3", "frmAbout", 780, 1620, 3855, 195, "Use this entirely at your own risk."},
    {"Frame1", "frmAbout", 180, 1920, 4515, 975, nullptr},
    {"lblCredits", "Frame1", 120, 180, 3315, 195, nullptr},
    {"lblCredit1", "Frame1", 120, 420, 4275, 195, nullptr},
    {"lblCredit2", "Frame1", 120, 660, 4275, 195, nullptr},
    {"Label1", "frmAbout", 180, 3060, 4455, 195, "Please Post All Bugs or Suggestion's to the Diablo News Group"},
    {"cmdOK", "frmAbout", 900, 3540, 1245, 345, "OK"},
    {"cmdSysInfo", "frmAbout", 2760, 3540, 1245, 345, "&System Info..."},
};

// For cmdOK, 900, 3540, 1245 and 345 become 60, 236, 83 and 23 pixels. The division is
// whole-number, so a new table value should be a multiple of 15 or its remainder is lost.
QRect rect(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// Any other kind of widget, or a null pointer, gives an empty string. A button's text keeps its
// "&" shortcut mark.
QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->text();
    return {};
}

// Counts visible boxes only, since a closed one may still be listed until it is deleted.
int aboutBoxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<ui::frmAbout*>(w) && w->isVisible();
    return n;
}

// A PATH that holds only the programs a test puts there.
class ScopedPath {
public:
    // dir is declared before m_old, so the folder exists and the old PATH is saved before the
    // variable is replaced.
    ScopedPath() : m_old(qgetenv("PATH")) { qputenv("PATH", dir.path().toLocal8Bit()); }
    // Runs also when a failed check returns early from a test, so later tests get the real PATH
    // back.
    ~ScopedPath() { qputenv("PATH", m_old); }
    void addProgram(const QString& name, const QByteArray& script) const
    {
        writeAll(dir.filePath(name), script);
        // Without execute permission the file would not count as a program when the PATH is
        // searched.
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir;

private:
    QByteArray m_old;
};

} // namespace

// Each test, and each data row of a test, gets its own program folder and a main window already
// loaded and shown. The environment with the redirected settings path is made once and shared by
// all of them.
class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }
    void init()
    {
        // Must come before the window is made and loaded, or settings stored by an earlier test
        // could affect this one.
        m_env->forgetSettings();
        m_w = std::make_unique<WindowFixture>();
        QCOMPARE(m_w->start(), app::StartResult::Shown);
        QVERIFY(m_w->show());
    }
    void cleanup() { m_w.reset(); }

    // Help, About twice gives one modeless box; the main window still works.
    void oneModelessAboutBox()
    {
        QAction* about = m_w->window->findChild<QAction*>("About");
        about->trigger();
        QPointer<ui::frmAbout> box = m_w->window->aboutBox();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->windowTitle(), QString("About Vandrel"));
        QVERIFY(!box->windowIcon().isNull());
        QCOMPARE(box->size(), QSize(327, 270));
        // Equal minimum and maximum sizes mean the user cannot resize the box.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Typing into the main window while the box is open must still reach the field behind the
        // widget.
        QTest::keyClicks(m_w->widget<QLineEdit>("UIDName"), "x");
        QVERIFY(m_w->ed().f.UIDName.text().endsWith('x'));

        about->trigger();
        // The second trigger must hand back the same object; the count then shows that no other
        // box was opened beside it.
        QCOMPARE(m_w->window->aboutBox(), box.data());
        QCOMPARE(aboutBoxes(), 1);
    }

    void layoutAndTexts()
    {
        // Built directly and never shown, so positions and texts must be complete once the
        // constructor returns.
        ui::frmAbout box(m_w->window.get());
        for (const Designed& d : Design) {
            auto* w = box.findChild<QWidget*>(d.name);
            QVERIFY2(w, d.name);
            // Geometry is relative to the parent, so the numbers mean nothing under the wrong one:
            // lblCredits at 120, 180 is measured inside Frame1.
            QCOMPARE(w->parentWidget()->objectName(), QString(d.parent));
            QCOMPARE(w->geometry(), rect(d.left, d.top, d.width, d.height));
            if (d.text)
                QCOMPARE(textOf(w), QString(d.text));
        }
        // Credits name the rights holders of the games' graphics.
        const QString credits = textOf(box.findChild<QLabel*>("lblCredit1")) + textOf(box.findChild<QLabel*>("lblCredit2"));
        for (const char* holder : {"Blizzard Entertainment", "Blizzard North", "Synergistic Software", "Sierra"})
            QVERIFY2(credits.contains(holder), holder);
        QVERIFY(box.findChild<QLabel*>("lblCredits")->font().bold());
        auto* author = box.findChild<QLabel*>("Label7");
        QVERIFY(author->font().bold());
        QCOMPARE(author->palette().color(QPalette::WindowText), QColor(255, 255, 192));

        auto* ok = box.findChild<QPushButton*>("cmdOK");
        QVERIFY(ok->isDefault());
        // Tab must move from OK to System Info.
        QCOMPARE(ok->nextInFocusChain(), box.findChild<QPushButton*>("cmdSysInfo"));
    }

    void enterAndEscClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscClose()
    {
        QFETCH(int, key);
        m_w->window->findChild<QAction*>("About")->trigger();
        // A QPointer turns null when its object is deleted, so the wait below proves the box is
        // gone and not merely hidden. QTRY_VERIFY keeps events running, which a deferred deletion
        // needs.
        QPointer<ui::frmAbout> box = m_w->window->aboutBox();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::keyClick(box, Qt::Key(key));
        QTRY_VERIFY(!box); // closed and unloaded
        m_w->window->findChild<QAction*>("About")->trigger();
        QVERIFY(m_w->window->aboutBox()); // loaded afresh
    }

    void systemInformationStartsTheFirstProgramFound()
    {
        ScopedPath path;
        const QString marker = path.dir.filePath("started");
        // Each script writes its own name to the marker, which tells the test which one ran. They
        // use /bin/sh by full path and the shell's own echo, because the PATH now holds nothing
        // else.
        path.addProgram("kinfocenter", "#!/bin/sh\necho kinfocenter > '" + marker.toLocal8Bit() + "'\n");
        path.addProgram("lshw-gtk", "#!/bin/sh\necho lshw-gtk > '" + marker.toLocal8Bit() + "'\n");
        ui::frmAbout box(m_w->window.get());
        box.show();
        // Should a message box appear after all, this closes it, so the test fails on the count
        // below instead of hanging in click().
        NextDialog<QMessageBox> none([](QMessageBox* b) { b->accept(); });
        box.findChild<QPushButton*>("cmdSysInfo")->click();
        // The program runs as a separate process, so the marker is polled until it holds the
        // expected line.
        QTRY_COMPARE(readAll(marker), QByteArray("kinfocenter\n"));
        QCOMPARE(none.shown(), 0);
    }

    // No program on the PATH, or one that cannot start: the message, and the
    // About box stays open.
    void systemInformationUnavailable_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::newRow("none") << QByteArray();
        // The file is executable, so the search finds it, but its interpreter does not exist and
        // the start fails.
        QTest::newRow("cannot start") << QByteArray("#!/no/such/interpreter\n");
    }
    void systemInformationUnavailable()
    {
        QFETCH(QByteArray, program);
        ScopedPath path;
        if (!program.isEmpty())
            path.addProgram("hardinfo", program);
        ui::frmAbout box(m_w->window.get());
        box.show();
        MessageSeen seen;
        // Must be in place before the click, which does not return until the message is closed;
        // that is also why the count can be checked at once afterwards.
        NextDialog<QMessageBox> message([&](QMessageBox* b) {
            seen.record(b);
            QTest::keyClick(b, Qt::Key_Return);
        });
        box.findChild<QPushButton*>("cmdSysInfo")->click();
        QCOMPARE(message.shown(), 1);
        QCOMPARE(seen.title, QString("Vandrel"));
        QCOMPARE(seen.text, QString("System Information Is Unavailable At This Time"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.isVisible());
    }

    // There is no registry here: every value is missing.
    void getKeyValueFindsNothing()
    {
        // Starts with text in it to show that a failed lookup clears the value.
        QString value = "left over";
        QVERIFY(!ui::GetKeyValue(ui::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value));
        QCOMPARE(value, QString());
    }

    // An About box left open outlives the main window; closing it then
    // closes the program's last window.
    void theAboutBoxOutlivesTheMainWindow()
    {
        m_w->window->findChild<QAction*>("About")->trigger();
        QPointer<ui::frmAbout> box = m_w->window->aboutBox();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Only closes the window: m_w still owns the object until cleanup, so the box's parent is
        // not destroyed here.
        m_w->window->close();
        QVERIFY(box && box->isVisible());
        box->close();
        QTRY_VERIFY(!box);
    }

private:
    std::unique_ptr<UiEnvironment> m_env;
    std::unique_ptr<WindowFixture> m_w;
};

// Creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
