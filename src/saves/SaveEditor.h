#pragma once

#include "files/DurableFile.h"
#include "files/FileCompare.h"
#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemLayout.h"
#include "saves/ItemNumbering.h"
#include "saves/SaveArchive.h"
#include "saves/SaveContents.h"
#include "saves/StashFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrel::saves {

// How a change to a save ended.
struct ChangeResult {
    enum class Status {
        Done,
        Failed,  // the save could not be read or written; it is as it was
        Refused, // the change is not one to make (or not now); nothing written
    };
    Status status = Status::Done;
    QString message;          // why not, in one line
    QString slot;             // where the item went, or where it was, as `save list` names it
    QString backup;           // where the save was kept before the change; empty when none was needed
    bool seedChanged = false; // the item got a fresh seed: another item in the save was the same item
    std::uint32_t oldSeed = 0, newSeed = 0; // the seeds, when it changed
    bool sameItem = true;     // the game makes the same item of the new seed as of the old
    bool wasGenuine = false;  // the game made exactly this item of its old seed
    // Refused because no fresh seed found in time keeps the item; with
    // Safety::evenAnotherItem the copy is written under a seed of which the
    // game makes another item.
    bool anotherItem = false;
    bool forceWrites = false; // Safety::force (a running game) or evenReadOnly would write anyway
    QStringList backupsRemoved = {}; // older backups removed after this change's own was made

    bool done() const { return status == Status::Done; }
};

// What a change that gave its item a fresh seed tells, in one line: the old
// and the new seed, and whether the game still makes the same item of it (or
// the item is no longer genuine).  Empty when the seed stayed.
QString seedChangeText(const ChangeResult& result);

// What a change checks before it writes.
struct Safety {
    // Writes even while a game runs (which would write over the change).
    bool force = false;
    // Writes over a save the user took the right to write away.
    bool evenReadOnly = false;
    // Writes a copy of an item the save holds under a fresh seed even when
    // none found in time makes the game make the same item of it.
    bool evenAnotherItem = false;
    // How long a put looks for a fresh seed that keeps the item.
    double sameItemSeconds = 2;
    // Names a running game; empty: look at this user's processes.
    std::function<std::optional<QString>()> runningGame;
    // Called at each step of the write with the temporary file (none before
    // it is made): a seam for tests that damage it, or change the save, then.
    std::function<void(files::WriteStep, const QString& temporary)> atStep;
};

// A single-player save of either game or of the port, or a stash file of the
// port, opened to put items in and take them out.  Every change keeps the
// game's copies in agreement (`game`, the packed `hero`, the port's
// `heroitems`; the stash's own file) and is written only in the games'
// archive layout, after a backup, through a temporary file that is read back
// before it replaces the save.  Nothing here asks the user anything: a
// refusal or failure is a ChangeResult naming its reason.
class EditableSave {
public:
    // Reads the save; a stash file that does not exist yet opens empty and is
    // made by the first change.
    static std::variant<EditableSave, ChangeResult> open(const QString& path);

    const QString& path() const { return m_path; }
    bool isStash() const { return m_stash.has_value(); }
    bool exists() const { return m_exists; } // false for a stash not made yet
    bool hellfire() const;
    // The shareware version's save or stash: it numbers and checks its items
    // by rules of its own.
    bool shareware() const;
    SaveNumbering numbering() const { return {hellfire(), shareware()}; }
    int recordSize() const { return hellfire() ? 372 : 368; }
    // The port writes `heroitems` and keeps its flags in the packed items.
    bool isPortSave() const { return m_heroItems.has_value() || m_heroItemsEncoded.has_value(); }

    // Every item with its slot; inventory and stash items with their cells.
    // Records come and go in the numbering of the game's item files: put,
    // whyNot and freePlaces take them so, and turn them into the save's own.
    const SaveContents& contents() const { return m_contents; }
    // The packed player, for the hero's class, level and gold; none for a stash.
    const HeroFile* hero() const { return m_hero ? &*m_hero : nullptr; }

    // Why the item (a record of this save's game) cannot go to the place;
    // nothing when it can.  `replace` puts it where an item is now.
    std::optional<QString> whyNot(QByteArrayView record, const Place& place, bool replace = false) const;
    // The places the item can go now: the first free inventory place, each
    // empty belt and body slot that takes it; in a stash, the stash.
    std::vector<Place> freePlaces(QByteArrayView record) const;

    ChangeResult put(QByteArray record, const Place& place, bool replace = false, const Safety& safety = {});
    ChangeResult remove(const Place& slot, const Safety& safety = {});
    // Takes the item out of one slot and puts it into a free place in one
    // change, unchanged: seed and all.  The place is settled as if the item
    // were gone already, so it may overlap the cells it leaves.
    ChangeResult move(const Place& from, const Place& to, const Safety& safety = {});

    // Whether the file on disk is no longer the one this save was read from
    // (or made by its last change); also when it cannot be read now.
    bool changedOnDisk() const;

private:
    EditableSave() = default;

    // The place the rules settle on for an item.
    struct Spot {
        Area area = Area::Inventory;
        int index = 0;
        CellRect cells;
        int page = -1;
        bool replaces = false;
    };
    std::variant<Spot, QString> resolve(QByteArrayView record, const Place& place, bool replace) const;
    std::variant<Spot, QString> resolveInventory(QByteArrayView record, const Place& place, bool replace) const;
    std::variant<Spot, QString> resolveBody(QByteArrayView record, const Place& place, bool replace) const;
    std::variant<Spot, QString> resolveBelt(QByteArrayView record, const Place& place, bool replace) const;
    std::variant<Spot, QString> resolveStash(QByteArrayView record, const Place& place, bool replace) const;
    std::vector<QByteArray> liveRecords(std::optional<Spot> except) const;
    // The slot's record as the save stores it; empty for none.
    QByteArray storedRecord(const Place& slot) const;

    // The decoded files a change rewrites.
    struct Copies {
        std::optional<GameFile> game;
        std::optional<HeroFile> hero;
        std::optional<HeroItemsFile> heroItems;
        std::optional<StashFile> stash;
    };
    Copies copies() const { return {m_game, m_hero, m_heroItems, m_stash}; }
    void adopt(const Copies& c);
    // What put, remove and move do to the copies: put the item (a record in
    // the save's own numbering) in the settled place, or take the slot's
    // item out (why not, when not).
    void placeIn(Copies& c, const QByteArray& record, const Spot& spot) const;
    std::optional<QString> takeOut(Copies& c, const Place& slot) const;
    std::variant<bool, QString> unchangedOnDisk() const;
    // What only a change needs, the port's `heroitems`, decoded from the
    // save as it was opened: opening stays about as cheap as listing.
    std::optional<QString> readForChange();
    SaveContents listing(const Copies& c) const;
    // Writes the changed files.  `placed` is the record the read-back must
    // list in `slot`.
    ChangeResult commit(const Copies& changed, const QString& slot, const std::optional<QByteArray>& placed,
                        const Safety& safety);

    QString m_path;
    bool m_exists = true;
    bool m_shareware = false;
    std::string_view m_password;
    QByteArray m_snapshot; // the file as read, to see whether it changed since
    std::optional<files::FileStamp> m_stamp; // as the file system gave it then
    std::optional<SaveArchive> m_archive;
    std::optional<GameFile> m_game;
    std::optional<HeroFile> m_hero;
    std::optional<HeroItemsFile> m_heroItems;
    std::optional<QByteArray> m_heroItemsEncoded; // as stored, until the first change decodes it
    std::optional<StashFile> m_stash;
    SaveContents m_contents;
    QString m_backup; // made by the first change of this session
};

} // namespace vandrel::saves
