/*
 * Reads and changes the hero's items and gold inside a decoded `game` file, at fixed offsets
 * chosen by the magic. GameFile::read checks the magic, the length and the inventory count once,
 * and the other methods rely on that when they read without testing. Items travel as a separate
 * HeroItems: items() cuts the records out, a caller changes them, and setItems() lays them back
 * over the same places. parseGameFile runs read and then contents() to produce a listing.
 */
#include "saves/GameFile.h"

#include "bytes/ByteView.h"
#include "saves/ItemNumbering.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace vandrel::saves {

namespace {

// Where the player's things sit inside the player struct of a `game` file.
// Hellfire's struct has more level flags before the items, and longer items.
struct PlayerLayout {
    int levels;      // level seed pairs before the player struct
    int recordSize;
    int name;        // 32 bytes, NUL-terminated
    int gold;        // LE int32
    int body;        // 7 records
    int inventory;   // 40 records
    int inventoryCount; // LE int32, the live entries of the inventory; the grid follows
    int belt;        // 8 records
    int size;
};
// The item parts lie end to end, which is a way to check the numbers. In Diablo 892 + 7 * 368 =
// 3468 and 3468 + 40 * 368 = 18188; four count bytes and 40 grid cells then lead to the belt at
// 18232.
constexpr PlayerLayout DiabloPlayer{17, 368, 320, 460, 892, 3468, 18188, 18232, 21680};
constexpr PlayerLayout HellfirePlayer{25, 372, 320, 460, 908, 3512, 18392, 18436, 21920};

// The header before the level seeds: magic, one flag byte, five numbers, two
// flag bytes, four counts.
constexpr int HeaderSize = 43;
constexpr int NameSize = 32;

struct Magic {
    char text[5];
    bool hellfire;
    bool shareware;
};
constexpr std::array<Magic, 4> Magics{{
    {"RETL", false, false}, // Diablo
    {"HELF", true, false},  // Hellfire
    {"SHAR", false, true},  // Diablo's shareware
    {"SHLF", true, true},   // the modern port's shareware played as Hellfire
}};

const PlayerLayout& layoutOf(int game) { return Magics[std::size_t(game)].hellfire ? HellfirePlayer : DiabloPlayer; }

// A level takes 8 bytes, so the player starts at 43 + 8 * 17 = 179 in Diablo and at 43 + 8 * 25 =
// 243 in Hellfire.
qsizetype playerAt(const PlayerLayout& layout) { return HeaderSize + 8 * qsizetype(layout.levels); }

} // namespace

bool isEmptyRecord(QByteArrayView record)
{
    // The item type is the int32 at offset 8. A record too short to have one counts as empty.
    return bytes::ByteView(record).i32(8).value_or(-1) == -1;
}

QByteArray emptyRecord(int size)
{
    QByteArray r(size, '\0');
    // Four 0xFF bytes read back as -1, the type isEmptyRecord looks for. The size must therefore
    // be at least 12.
    std::memset(r.data() + 8, 0xFF, 4);
    return r;
}

std::variant<GameFile, QString> GameFile::read(QByteArray plain)
{
    if (plain.size() < 4)
        return QStringLiteral("the game file is too short to hold anything");
    int game = -1;
    for (std::size_t i = 0; i < Magics.size(); ++i)
        if (std::memcmp(plain.constData(), Magics[i].text, 4) == 0)
            game = int(i);
    if (game < 0)
        return QStringLiteral("the game file does not start with a known game's mark (RETL, HELF, SHAR or SHLF)");

    const PlayerLayout& layout = layoutOf(game);
    const qsizetype player = playerAt(layout);
    // All the offsets in the layout fall inside layout.size, so this one test covers the later
    // reads and writes of the player. Bytes after the player are allowed and kept.
    if (plain.size() < player + layout.size)
        return QStringLiteral("the game file is cut short: it has %1 bytes, the hero alone ends at %2")
            .arg(plain.size())
            .arg(player + layout.size);
    // The dereference relies on the length check above. Holding the count to the inventory's size
    // keeps contents() from indexing past the last record.
    const qint32 live = *bytes::ByteView(plain).i32(std::size_t(player + layout.inventoryCount));
    if (live < 0 || live > InventoryCells)
        return QStringLiteral("the game file says the inventory holds %1 items, and it has room for %2").arg(live).arg(InventoryCells);

    GameFile file;
    // The bytes are moved only once nothing can fail, since the messages above still need their
    // size.
    file.m_bytes = std::move(plain);
    file.m_game = game;
    return file;
}

bool GameFile::hellfire() const { return Magics[std::size_t(m_game)].hellfire; }
bool GameFile::shareware() const { return Magics[std::size_t(m_game)].shareware; }
int GameFile::recordSize() const { return layoutOf(m_game).recordSize; }

QString GameFile::hero() const
{
    const PlayerLayout& layout = layoutOf(m_game);
    return heroNameOf(QByteArrayView(m_bytes).sliced(playerAt(layout) + layout.name, NameSize));
}

qint32 GameFile::gold() const
{
    const PlayerLayout& layout = layoutOf(m_game);
    return *bytes::ByteView(m_bytes).i32(std::size_t(playerAt(layout) + layout.gold));
}

void GameFile::setGold(qint32 gold)
{
    const PlayerLayout& layout = layoutOf(m_game);
    qToLittleEndian(gold, m_bytes.data() + playerAt(layout) + layout.gold);
}

// Returns copies, so changing them does nothing to the file until they are handed to setItems().
HeroItems GameFile::items() const
{
    const PlayerLayout& layout = layoutOf(m_game);
    const qsizetype player = playerAt(layout);
    const int size = layout.recordSize;
    HeroItems items;
    for (int i = 0; i < BodySlots; ++i)
        items.body[std::size_t(i)] = m_bytes.mid(player + layout.body + qsizetype(size) * i, size);
    for (int i = 0; i < InventoryCells; ++i)
        items.inventory[std::size_t(i)] = m_bytes.mid(player + layout.inventory + qsizetype(size) * i, size);
    // The count and the grid are neighbours: the grid begins right after the count's four bytes,
    // here and in setItems().
    items.inventoryCount = *bytes::ByteView(m_bytes).i32(std::size_t(player + layout.inventoryCount));
    std::memcpy(items.grid.data(), m_bytes.constData() + player + layout.inventoryCount + 4, InventoryCells);
    for (int i = 0; i < BeltSlots; ++i)
        items.belt[std::size_t(i)] = m_bytes.mid(player + layout.belt + qsizetype(size) * i, size);
    return items;
}

// Writes every slot back, changed or not. The caller keeps the count within the range that read()
// accepts.
void GameFile::setItems(const HeroItems& items)
{
    const PlayerLayout& layout = layoutOf(m_game);
    const qsizetype player = playerAt(layout);
    const int size = layout.recordSize;
    auto put = [&](qsizetype at, const QByteArray& record) {
        // A record shorter than its slot leaves the slot's last bytes as they were, and a longer
        // one is cut so that it cannot run into the next slot.
        std::memcpy(m_bytes.data() + at, record.constData(), std::size_t(std::min<qsizetype>(size, record.size())));
    };
    for (int i = 0; i < BodySlots; ++i)
        put(player + layout.body + qsizetype(size) * i, items.body[std::size_t(i)]);
    for (int i = 0; i < InventoryCells; ++i)
        put(player + layout.inventory + qsizetype(size) * i, items.inventory[std::size_t(i)]);
    qToLittleEndian(qint32(items.inventoryCount), m_bytes.data() + player + layout.inventoryCount);
    std::memcpy(m_bytes.data() + player + layout.inventoryCount + 4, items.grid.data(), InventoryCells);
    for (int i = 0; i < BeltSlots; ++i)
        put(player + layout.belt + qsizetype(size) * i, items.belt[std::size_t(i)]);
}

SaveContents GameFile::contents() const
{
    SaveContents contents;
    contents.hellfire = hellfire();
    contents.shareware = shareware();
    contents.hero = hero();
    contents.gold = gold();
    const HeroItems items = this->items();
    // The numbering is worked out from contents, so its game flags are filled in before the first
    // item is added.
    auto add = [&](Area area, int index, const QByteArray& record, std::optional<CellRect> cells = std::nullopt) {
        if (!isEmptyRecord(record))
            contents.items.push_back({slotName(area, index), recordForItemFile(record, SaveNumbering::of(contents)), -1, cells});
    };
    for (int i = 0; i < BodySlots; ++i)
        add(Area::Body, i, items.body[std::size_t(i)]);
    const auto rects = inventoryRects(items.grid, items.inventoryCount);
    // Records past the count may still hold old data, so the listing stops at the live entries.
    for (int i = 0; i < items.inventoryCount; ++i)
        add(Area::Inventory, i, items.inventory[std::size_t(i)], rects[std::size_t(i)]);
    for (int i = 0; i < BeltSlots; ++i)
        add(Area::Belt, i, items.belt[std::size_t(i)]);
    return contents;
}

std::variant<SaveContents, QString> parseGameFile(QByteArrayView plain)
{
    // Works on its own copy of the bytes, so the caller's view need not outlive the call.
    auto file = GameFile::read(plain.toByteArray());
    if (const QString* why = std::get_if<QString>(&file))
        return *why;
    return std::get<GameFile>(file).contents();
}

} // namespace vandrel::saves
