#pragma once

#include "app/GamePictures.h"
#include "app/QSettingsStore.h"
#include "app/Startup.h"
#include "form/Editor.h"
#include "form/FixedRandom.h"
#include "ui/AboutBox.h"
#include "ui/QtPrompts.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <thread>

namespace vandrel::ui {

// The main window: a view of the editor's fields, built from the layout
// tables, with the File and Help menus.  It owns the editing session.
class ItemDescription;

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
    void centreOnScreen();

    app::GamePictures& gamePictures() { return m_pictures; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildClientArea();
    void buildMenus();
    void About_Show();
    void readGameData();
    template <class T> T& control(const char* name) const;

    std::unique_ptr<Editor> m_ed;
    QtPrompts m_prompts;
    app::QSettingsStore m_settings;
    FixedRandom m_random;
    QPointer<frmAbout> m_about;
    ItemDescription* m_description = nullptr;
    bool m_unloaded = false;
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
