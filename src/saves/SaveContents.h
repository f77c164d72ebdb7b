#pragma once

#include "saves/ItemLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace vandrel::saves {

// One item as a save holds it: where the hero keeps it, and the game's whole
// item record (368 bytes from Diablo, 372 from Hellfire), byte for byte but
// for its base index, which is always in the numbering of the game's item
// files (a shareware save's own numbers never leave it; see ItemNumbering.h).
struct SavedItem {
    QString slot; // "body/head", "inventory/3", "belt/0", "stash/12", ...
    QByteArray record;
    int page = -1;                 // a stash item's page (0..99)
    std::optional<CellRect> cells; // an inventory or stash item's cells, as the grid gives them
    bool regenerated = false;      // made anew from the packed form; the save holds no record
};

// What a save holds that the editor cares about.
struct SaveContents {
    bool hellfire = false;  // Hellfire records and numbering
    bool shareware = false;
    bool multiplayer = false; // a multiplayer save, whose items the game makes under its multiplayer rules
    QString hero;           // empty for a stash
    qint64 gold = 0;
    std::vector<SavedItem> items; // occupied slots only, in the game's order
};

// A hero's name from its NUL-terminated field: the port writes UTF-8, the
// original games their Windows code page.
QString heroNameOf(QByteArrayView field);

// The two names a record stores: the one shown before and after identifying.
QString storedName(const QByteArray& record);
QString storedIdentifiedName(const QByteArray& record);

// The name the game shows: the identified name once the item is identified.
QString shownName(const QByteArray& record);

// The item's picture in the game's cursor numbering (record offset 192).
int cursorOf(const QByteArray& record);

const SavedItem* findSlot(const SaveContents& contents, const QString& slot);

} // namespace vandrel::saves
