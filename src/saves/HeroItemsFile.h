#pragma once

#include "saves/GameFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

namespace vandrel::saves {

// The port's `heroitems`: one byte saying whether its records are Hellfire's,
// then the whole records of the 7 body, 40 inventory and 8 belt slots, the
// same records as the `game` file's.  The port lays them over the items it
// regenerates from `hero` wherever the seeds agree, so it must agree with
// `game` and `hero` slot by slot.
class HeroItemsFile {
public:
    static std::variant<HeroItemsFile, QString> read(QByteArray plain);

    const QByteArray& bytes() const { return m_bytes; }
    bool hellfire() const { return m_bytes[0] != 0; }
    int recordSize() const { return hellfire() ? 372 : 368; }

    // Writes every slot's record; the count and grid are the `game` file's.
    void setItems(const HeroItems& items);
    HeroItems items() const;

private:
    HeroItemsFile() = default;
    QByteArray m_bytes;
};

struct SaveContents;
struct SaveNumbering;

// A single-player hero the save keeps without a game file, as the port loads
// it: each slot's own record from `heroitems` laid over the item made anew
// from `hero` wherever the seeds agree, edits and all (no longer marked
// regenerated).
void layHeroItemsOver(SaveContents& contents, const HeroItems& own, SaveNumbering numbering);

} // namespace vandrel::saves
