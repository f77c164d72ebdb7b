#pragma once

#include "app/GamePictures.h"
#include "app/ItemForSave.h"
#include "form/Editor.h"
#include "saves/SaveCheck.h"
#include "saves/SaveEditor.h"
#include "saveview/DropFit.h"
#include "saveview/SaveSheet.h"
#include "ui/SavePictures.h"
#include "ui/SaveSheetView.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMimeData;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vandrel::ui {

class ItemBoxView;

// A saved game's window: the hero's items (or a stash's) as the game lays
// them out, the game's description of the item pointed at, and the changes
// a player makes by hand: an item opened in the editor, the editor's item
// put in, an item removed or moved.  Every change goes through the save's
// own core, which backs the save up, refuses what the games would not take
// and reads the written save back.
class SaveWindow : public QWidget {
    Q_OBJECT
public:
    SaveWindow(Editor& ed, app::GamePictures& pictures, saves::EditableSave save, QWidget* parent = nullptr);

    const QString& path() const { return m_save.path(); }
    const saves::EditableSave& save() const { return m_save; }
    const saveview::SaveSheet& sheet() const { return m_sheet; }
    SaveSheetView* sheetView() const { return m_view; }
    SavePictures& pictures() { return m_pictures; }
    int page() const;
    void showPage(int page);

    // Puts the editor's item, after a question that names the place and the
    // backup, in the first place that takes it: the inventory, else the belt
    // or the body; in a stash, the page in view first.
    void putEditorItem();
    // Waits to put the editor's item: the places it fits lit and the button
    // that puts it in focus, until it is put or Escape is pressed.
    void waitToPut();
    bool waitsToPut() const { return m_waitsToPut; }
    // Asks, then takes the item out of the save.
    void removeItem(int item);
    // Loads the item into the editor.
    void openItem(int item);
    // Puts the item's code on the clipboard (Ctrl+Shift+C: the item selected).
    void copyItemCode(int item);
    // A code pasted onto the window (Ctrl+Shift+V or Ctrl+V): its item is
    // opened in the editor as Edit > Paste Item Code opens it, then put in
    // as Put Editor's Item puts it, after the same question.
    void pasteItemCode();

    // Checks the whole save as the games would read it and lists what the
    // check found in a report beside the window; clicking a line selects
    // its item.
    void checkSave();
    QWidget* checkReport() const { return m_checkReport; }
    // What the last check found: the signs on the pictures follow it.
    const std::vector<saves::Finding>& findings() const { return m_findings; }

    // "Take This Hero To...": the choices of game and mode and the preview
    // of each item's fate, beside the window, before anything is written.
    void takeHero();
    QWidget* takeHeroDialog() const { return m_takeHero; }

    // Reads the save again from the disk, keeping the page in view, when it
    // changed there; says so.
    void reload();
    // The same after a change another of this program's windows made (the
    // library's move): `what` says what it was, not that the save changed
    // behind the program's back.
    void readAgainAfter(const QString& what);

    // A stash has no hero of its own: its items are drawn red against the
    // stats of a hero, that of a matching save open beside it, or not at all.
    struct StashHero {
        QString name;
        saveview::Stats stats;
        friend bool operator==(const StashHero&, const StashHero&) = default;
    };
    void setStashHero(const std::optional<StashHero>& hero);
    // This save's hero with the stats the worn items give; none for a stash.
    std::optional<StashHero> stashHero() const;

    // The editor's item changed (another item read, a field edited): its
    // picture, and the places it would go while the window waits, follow.
    void editorItemChanged();

    // A seam for tests: names a running game, as the core looks for one.
    std::function<std::optional<QString>()> runningGame;

    // The data a drag of one of this window's items carries.
    QMimeData* itemMime(int item) const;

    // What a drag of an item of the library carries: its key there, its game
    // and its record, which this window needs to show where it would go.
    static QMimeData* libraryItemMime(qint64 key, bool hellfire, const QByteArray& record);

signals:
    // The save was read again or changed: the sheet shows it as it is now.
    void sheetChanged();
    void activated();
    // An item of the library was dropped here: the library moves it, and
    // the window reads the save again.
    void libraryItemDropped(qint64 key, const saves::Place& to);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    // What a drag onto the grid carries and where it may go, and what a drag
    // of an item out of it carries.
    void wireDrags();
    void showSheet();
    void showDescription();
    void showPageBar();
    // Shows the item a report's line names, selected.
    void selectSlot(const QString& slot);
    void usePictureSource();
    void dropped(const saveview::Drop& drop, const QString& source);
    // The sheet of the save as it is now, its items tinted as the game would
    // and signed with what a check finds.
    void newSheet();
    // Watches the file afresh: the watch follows what the path named when it
    // began, and a change puts a new file under the name.
    void watch();
    void fileChangedOnDisk();
    // Where a drop on a spot puts the item, and why the save would not take it there.
    saves::Place placeOf(const saveview::Spot& spot, bool replace) const;
    saveview::WhyNot whyNotFor(const QByteArray& record, int moving) const;
    // What a drag of the editor's item carries, as it is in the fields now.
    std::optional<SaveSheetView::DragInfo> editorItemDrag();
    // The editor's item may have changed while the window was behind.
    void showEditorItem();
    void stopWaitingToPut();
    // Puts a record of the editor's item; a remark under the window when the
    // game would remake it as another item.
    bool putRecord(const QByteArray& record, const saves::Place& to, bool replace);
    // The editor's item as a record of the save's game, after the questions
    // Save Item asks; nothing when the user declined or it cannot go in.
    // The source's own bytes when they are of the save's game already.
    std::optional<QByteArray> editorItem(const std::optional<app::SourceRecord>& source = std::nullopt);
    void put(const std::optional<app::SourceRecord>& source);
    void warn(const QString& text);
    // Tells why `what` was not done.
    void refuse(const QString& what, const QString& why);
    // What the question before a change says of the backup.
    QString keptBeforeChange() const;
    // What the questions before a put say last: the backup, and that the
    // game must be closed (and, for a hero, loaded with Load Game).
    QString beforeWriting() const;
    void readAgain(const QString& ownChange);
    // Runs a change with the game-running question first; tells the user
    // why when it is refused or fails.  True when it was made.
    bool change(const QString& what, const std::function<saves::ChangeResult(const saves::Safety&)>& act);

    Editor& m_ed;
    app::GamePictures& m_gamePictures;
    saves::EditableSave m_save;
    saveview::SaveSheet m_sheet;
    SavePictures m_pictures;
    const void* m_pictureSource = nullptr;
    bool m_gamePicturesWanted = false;

    QLabel* m_heroLine = nullptr;
    QLabel* m_gold = nullptr;
    SaveSheetView* m_view = nullptr;
    ItemBoxView* m_description = nullptr;
    QWidget* m_pageBar = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QSpinBox* m_pageNumber = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_unplaced = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_put = nullptr;
    QPushButton* m_check = nullptr;
    QWidget* m_checkReport = nullptr;
    QPushButton* m_takeHeroButton = nullptr;
    QWidget* m_takeHero = nullptr;
    std::vector<saves::Finding> m_findings;
    QLabel* m_editorItem = nullptr;
    bool m_waitsToPut = false;
    QString m_backup; // made by this window's first change to the save as read
    std::optional<StashHero> m_stashHero;
    bool m_editorItemPending = false;

    QFileSystemWatcher m_watcher;
    QTimer m_changedOnDisk;
};

} // namespace vandrel::ui
