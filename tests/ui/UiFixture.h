#pragma once

// What the window tests share: the program's look, settings kept away from
// the user's own, a program folder of the test's making, and a way to answer
// the real dialogs the window opens.

#include "ui/Appearance.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace vandrel::test {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A modal dialog or a menu that no test answers would wait for a user who
// never comes, and the test program with it until ctest gives up: once one
// has stayed open this long, the program stops at once and says what it was.
// The tests answer theirs within milliseconds of their showing.
class UnansweredDialogs {
public:
    static constexpr int Patience = 10000; // milliseconds

    UnansweredDialogs()
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* open = QApplication::activePopupWidget();
            if (!open)
                open = QApplication::activeModalWidget();
            if (open != m_open) {
                m_open = open;
                m_since.start();
                return;
            }
            if (open && m_since.elapsed() > Patience)
                qFatal("%s", qPrintable(describe(open)));
        });
        m_timer.start();
    }

private:
    static QString describe(QWidget* open)
    {
        QString text;
        if (const auto* box = qobject_cast<QMessageBox*>(open))
            text = box->text();
        return QStringLiteral("no test answered the %1 \"%2\" within %3 seconds%4")
            .arg(QString::fromLatin1(open->metaObject()->className()), open->windowTitle())
            .arg(Patience / 1000)
            .arg(text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    }

    QTimer m_timer;
    QPointer<QWidget> m_open;
    QElapsedTimer m_since;
};

// Once per test program: the program's look, a settings folder of its own,
// and no wait on a dialog nobody answers.
class UiEnvironment {
public:
    UiEnvironment()
    {
        ui::applyAppearance(*qApp);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Every test starts from no stored settings.
    void forgetSettings() const { QDir(m_settings.filePath(QStringLiteral("Vandrel"))).removeRecursively(); }
    QString settingsFile() const { return m_settings.filePath(QStringLiteral("Vandrel/Vandrel.conf")); }

private:
    QTemporaryDir m_settings;
    UnansweredDialogs m_watchdog;
};

// A program folder with the shipped reference data file, and the main window
// of a program started from it.
class WindowFixture {
public:
    explicit WindowFixture(bool withReferenceFile = true)
    {
        if (withReferenceFile)
            writeAll(dir.filePath(QStringLiteral("Vandrel.Txt")), readAll(QStringLiteral(VANDREL_SOURCE_DIR "/data/Vandrel.Txt")));
        window = std::make_unique<ui::frmMain>(dir.path());
    }

    // The load event, with the command line the program was given.
    app::StartResult start(const QString& commandLine = QString())
    {
        result = window->Form_Load(commandLine);
        return result;
    }

    // Shows the window and makes it the active one, as the user sees it.
    bool show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Copies an example item file into the program folder under a new name.
    QString example(const QString& example, const QString& as) const
    {
        writeAll(path(as), readAll(QStringLiteral(VANDREL_SOURCE_DIR "/examples/") + example));
        return path(as);
    }

    Editor& ed() { return window->editor(); }
    // A control's widget, its page made first if it has not been shown yet.
    template <class W> W* widget(const QString& name) const { return qobject_cast<W*>(window->controlWidget(name)); }

    QTemporaryDir dir;
    std::unique_ptr<ui::frmMain> window;
    app::StartResult result = app::StartResult::Ended;
};

// The controls whose widget shows something other than their field holds.
// Pages not shown yet are made first: they must show what the fields hold now.
inline QStringList disagreements(ui::frmMain& window)
{
    window.buildEveryPage();
    QStringList out;
    for (const Control* c : window.editor().f.controls()) {
        const QWidget* w = window.findChild<QWidget*>(c->name());
        bool same = true;
        if (const auto* text = dynamic_cast<const TextField*>(c)) {
            const auto* box = qobject_cast<const QLineEdit*>(w);
            same = box->text() == text->text() && box->isReadOnly() == text->locked();
        } else if (const auto* list = dynamic_cast<const ListField*>(c)) {
            const auto* combo = qobject_cast<const QComboBox*>(w);
            same = combo->count() == list->count() && combo->currentIndex() == list->index() && combo->currentText() == list->text();
        } else if (const auto* check = dynamic_cast<const CheckField*>(c)) {
            same = qobject_cast<const QAbstractButton*>(w)->isChecked() == (check->value() == 1);
        }
        if (!same)
            out << c->name();
    }
    if (window.windowTitle() != window.editor().f.Caption.shown())
        out << QStringLiteral("Caption");
    return out;
}

// Answers the next modal dialog of type D from inside its own event loop:
// `answer` looks at it and closes it.  Checks belong after the dialog has
// closed, on what `answer` recorded.
template <class D> class NextDialog {
public:
    explicit NextDialog(std::function<void(D*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            m_timer.stop();
            ++m_shown;
            m_answer(d);
        });
        m_timer.start();
    }
    int shown() const { return m_shown; }

private:
    std::function<void(D*)> m_answer;
    QTimer m_timer;
    int m_shown = 0;
};

// What a file dialog showed when it opened.
struct FileDialogSeen {
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QStringList filters;
    QString selectedFilter;
    QString directory;
    QString proposedName;
    bool confirmsOverwrite = true;

    void record(QFileDialog* d)
    {
        mode = d->acceptMode();
        fileMode = d->fileMode();
        filters = d->nameFilters();
        selectedFilter = d->selectedNameFilter();
        directory = d->directory().absolutePath();
        proposedName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
    }
};

// Types a path into a file dialog's name box and presses Enter, as a user
// would; an empty path cancels.
inline void answerFileDialog(QFileDialog* d, const QString& path)
{
    if (path.isEmpty()) {
        d->reject();
        return;
    }
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// Opens `folder` in a folder dialog and presses its Choose button, as a user
// who double-clicked down to it would.  The name box is left empty and nothing
// is selected, so the dialog answers with the folder it shows, whatever its
// file-system model has loaded by then.
inline void answerFolderDialog(QFileDialog* d, const QString& folder)
{
    d->setDirectory(folder);
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
    if (auto* list = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->clearSelection();
    if (auto* tree = d->findChild<QAbstractItemView*>(QStringLiteral("treeView")))
        tree->clearSelection();
    QMetaObject::invokeMethod(d, "accept");
}

// What a message box showed.
struct MessageSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

    void record(QMessageBox* box)
    {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
    }
};

} // namespace vandrel::test
