#pragma once

#include "app/GamePictures.h"
#include "app/QSettingsStore.h"
#include "app/Startup.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"
#include "ui/AboutBox.h"
#include "ui/QtPrompts.h"
#include "ui/WindowLayout.h"

#include <QCoreApplication>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <thread>
#include <vector>

class QFrame;

namespace vandrel::ui {

class ItemDescription;
class LibraryWindow;
class SaveWindows;
class TabbedPanel;

// The main window: a view of the editor's fields, built from the layout
// tables, with its menus.  It owns the editing session.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // programDir: where "Vandrel.Txt" and "Vandrel.dll" are looked for.
    explicit frmMain(const QString& programDir = QCoreApplication::applicationDirPath());
    ~frmMain() override;

    // The load event; call it once, before the window is first shown.  Ended:
    // the program ends without showing the window.
    app::StartResult Form_Load(const QString& commandLine = QString());

    Editor& editor() { return *m_ed; }
    frmAbout* aboutBox() const { return m_about; }
    ItemDescription* itemDescription() const { return m_description; }
    SaveWindows* saveWindows() const { return m_saveWindows; }
    // View > Library: the library's window, made when first shown.
    LibraryWindow* showLibrary();
    LibraryWindow* libraryWindow() const;
    void centreOnScreen();
    // What a later start of the program was given, opened here; the window
    // comes to the front.
    void openHanded(const QString& commandLine);

    app::GamePictures& gamePictures() { return m_pictures; }

    // A page's controls are made when the page first comes to the front.
    // These reach one that may not have been shown yet: the widget of a
    // named control, its caption label ("NameLabel") or a frame or group,
    // its page made first; or every page at once.
    QWidget* controlWidget(const QString& name);
    void buildEveryPage();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildClientArea();
    void buildPage(int page, bool reorderFocus = true);
    QWidget* buildControl(const layout::ControlRow& row);
    void orderFocus();
    void buildMenus();
    void About_Show();
    void readGameData();
    void showStatus();
    template <class T> T& control(const char* name) const;

    std::unique_ptr<Editor> m_ed;
    QtPrompts m_prompts;
    app::QSettingsStore m_settings;
    FixedRandom m_random;
    QPointer<frmAbout> m_about;
    ItemDescription* m_description = nullptr;
    SaveWindows* m_saveWindows = nullptr;
    QPointer<LibraryWindow> m_library;
    bool m_unloaded = false;
    // What the status line says: why the game's pictures are not shown, and
    // a remark on the file just read.
    QString m_picturesProblem;
    QString m_itemNotice;

    // The pages of every tab control in the table's order, the controls'
    // places among them, and the containers made so far by name.
    struct Page {
        QFrame* frame;
        bool built;
    };
    struct Panel {
        TabbedPanel* panel;
        int firstPage;
    };
    struct Row {
        int page = -1;
        QWidget* widget = nullptr;
    };
    std::vector<Page> m_pages;
    std::vector<Panel> m_panels;
    std::vector<Row> m_rows;
    QHash<QString, QWidget*> m_containers;
    bool m_pagesOnDemand = false;
    // The game's pictures: the archives are read by a worker once the window
    // is on screen, so its first paint never waits on them.
    app::QSettingsStore m_gameDataSettings{QStringLiteral("GameData")};
    app::GamePictures m_pictures;
    std::thread m_gameDataReader;
    // Declared last, so destroyed first: every widget-to-editor connection
    // ends before the editor goes.
    QObject m_links;
};

} // namespace vandrel::ui
