#pragma once

#include "saves/ItemLayout.h"
#include "saves/SaveContents.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <variant>

namespace vandrel::saves {

// The hero's items as whole item records, slot by slot, as the `game` file
// holds them (and the port's `heroitems` beside it).
struct HeroItems {
    std::array<QByteArray, BodySlots> body;
    std::array<QByteArray, InventoryCells> inventory; // all 40 as stored; the first inventoryCount are live
    int inventoryCount = 0;
    InventoryGrid grid{};
    std::array<QByteArray, BeltSlots> belt;
};

// A record whose item type is -1 holds nothing.
bool isEmptyRecord(QByteArrayView record);
// A record of the given size that holds nothing.
QByteArray emptyRecord(int size);

// A decoded `game` file (its magic says which game wrote it), with the hero's
// items read from their places and changed ones written back there; every
// other byte stays as it was.
class GameFile {
public:
    static std::variant<GameFile, QString> read(QByteArray plain);

    const QByteArray& bytes() const { return m_bytes; }
    bool hellfire() const;
    bool shareware() const;
    int recordSize() const;

    QString hero() const;
    qint32 gold() const;
    void setGold(qint32 gold);

    // The records as stored, in the save's own numbering.
    HeroItems items() const;
    void setItems(const HeroItems& items);

    // The listing: every occupied slot, inventory items with their cells,
    // numbered as item files number them.
    SaveContents contents() const;

private:
    GameFile() = default;

    QByteArray m_bytes;
    int m_game = 0; // index into the known magics
};

// Lists the hero and the items of a decoded `game` file, or says in one line
// why it cannot.
std::variant<SaveContents, QString> parseGameFile(QByteArrayView plain);

} // namespace vandrel::saves
