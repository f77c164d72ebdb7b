#pragma once

#include "app/GamePictures.h"
#include "form/Editor.h"
#include "library/Grail.h"
#include "library/Library.h"
#include "library/LibraryMoves.h"
#include "library/LiveFilter.h"
#include "saves/SaveEditor.h"
#include "ui/SavePictures.h"

#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QListView;
class QListWidget;
class QProgressBar;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;
class QTabWidget;
class QToolButton;

namespace vandrel::ui {

class ItemBoxView;
class LibraryModel;
class SaveWindow;
class SaveWindows;

// The library's window: every item of every hero, stash and the vault in
// one list that the search box filters as the player types, as pictures or
// as a sortable list; the grail of the game's uniques; and moves between the
// saves and the vault by dragging, each with the safety of the command line.
// The saves are read on a thread of their own; the list fills in as each is
// read.
class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    LibraryWindow(Editor& ed, app::GamePictures& pictures, SaveWindows* saveWindows, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    // Reads the library's folders again, off this thread.
    void rescan();
    bool scanning() const { return m_scanner.joinable(); }

    LibraryModel* model() const { return m_model; }
    QLineEdit* searchBox() const { return m_search; }
    QLabel* searchProblem() const { return m_problem; }
    QWidget* vaultArea() const { return m_vaultArea; }
    QTableView* listView() const { return m_list; }
    // What matches and where, and the word that nothing does.
    QLabel* matchCount() const { return m_matchCount; }
    QLabel* nothingMatches() const { return m_nothing; }
    // The menu of kept searches beside the box, each with what it finds.
    QToolButton* keptSearches() const { return m_kept; }
    QListWidget* grailView() const { return m_grail; }
    QComboBox* grailShown() const { return m_grailShown; }
    QTabWidget* pages() const { return m_pages; }

    // Keeps the box's search under a name (Keep This Search... asks for it);
    // the one line of a refusal.
    std::optional<QString> keepSearchAs(const QString& name);
    // Shows the item in the Items tab, selected; false when the library
    // lists nothing there.
    bool showItemAt(const QString& where);

    // A seam for tests: names a running game, as the core looks for one.
    std::function<std::optional<QString>()> runningGame;

    // The item at the row of the list, and the moves the window makes of it.
    void openInEditor(const library::LibraryItem& item);
    // `shown`: the item's record as the window showed it.
    void takeIntoVault(const QString& savePath, const QString& slot, const QByteArray& shown);
    void putIntoSave(const library::LibraryItem& item, const QString& savePath, std::optional<saves::Place> place);
    void deleteFromVault(const library::LibraryItem& item);
    void saveToItemFile(const library::LibraryItem& item);

protected:
    // The game's own description of the item under the mouse, as the game draws it.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The first scan, or a rescan, is over.
    void scanned();

private:
    void build();
    void searchChanged();
    void reload();
    void showGrail();
    void grailClicked(QListWidgetItem* item);
    void showMatchCount();
    void fillKeptMenu();
    void askToKeepSearch();
    void showMenu(const QPoint& at);
    std::optional<library::LibraryItem> itemAtView(const QPoint& at) const;
    void scanProgress(int done, int total, const QString& path);
    void scanOver(const library::ScanReport& report);
    // Follows the saves and the vault as the saves' windows follow theirs: a
    // change by the command line, the game or another window shows within a
    // second.
    void watchSaves();
    void savesChangedOnDisk();
    void lookAtTheVault();
    // Asks once, before the first move this window writes.
    bool mayWrite(const QString& what);
    void afterMove(const library::LibraryMoved& moved, const QString& what, const QStringList& saves);
    QPixmap pictureOf(bool hellfire, int graphic, QSize box);
    saves::Safety safety() const;

    // The box each item's picture has in the grid and the grail.
    static constexpr QSize GridBox{56, 84};
    // Where the last search typed is kept for the next time.
    static constexpr char LastSearchKey[] = "Library/LastSearch";

    Editor& m_ed;
    app::GamePictures& m_gamePictures;
    SaveWindows* m_saveWindows;
    std::optional<library::Library> m_library;
    std::unique_ptr<library::LiveFilter> m_live;
    SavePictures m_diabloPictures, m_hellfirePictures;
    QString m_vaultPath;
    bool m_writeAllowed = false;

    QLineEdit* m_search = nullptr;
    QLabel* m_problem = nullptr;
    QTabWidget* m_pages = nullptr;
    QStackedWidget* m_views = nullptr;
    QToolButton* m_asPictures = nullptr;
    QListView* m_grid = nullptr;
    QTableView* m_list = nullptr;
    LibraryModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QLabel* m_vaultArea = nullptr;
    QComboBox* m_grailGame = nullptr;
    QComboBox* m_grailShown = nullptr;
    QToolButton* m_kept = nullptr;
    QLabel* m_matchCount = nullptr;
    QLabel* m_nothing = nullptr;
    QListWidget* m_grail = nullptr;
    QLabel* m_grailCount = nullptr;
    QLabel* m_grailWhere = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_hover = nullptr;
    ItemBoxView* m_hoverBoxes = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer m_reloadSoon;
    QFileSystemWatcher m_watcher;
    QTimer m_rescanSoon;
    bool m_rescanAgain = false; // a change came while a scan was under way
    QTimer m_vaultLook;
    std::optional<qint64> m_vaultVersion;

    std::thread m_scanner;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
};

} // namespace vandrel::ui
