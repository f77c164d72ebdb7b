#include "saves/GameFile.h"

#include "bytes/ByteView.h"
#include "text/Cp1252.h"

#include <QStringDecoder>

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
    int inventoryCount; // LE int32, the live entries of the inventory
    int belt;        // 8 records
    int size;
};
constexpr PlayerLayout DiabloPlayer{17, 368, 320, 460, 892, 3468, 18188, 18232, 21680};
constexpr PlayerLayout HellfirePlayer{25, 372, 320, 460, 908, 3512, 18392, 18436, 21920};

// The header before the level seeds: magic, one flag byte, five numbers, two
// flag bytes, four counts.
constexpr int HeaderSize = 43;
constexpr int NameSize = 32;
constexpr int InventorySize = 40;
constexpr int BeltSize = 8;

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

constexpr std::array<const char*, 7> BodySlots{
    "body/head", "body/left-ring", "body/right-ring", "body/amulet", "body/left-hand", "body/right-hand", "body/chest",
};

// Item type -1 marks an empty slot.
bool isEmptyRecord(QByteArrayView record)
{
    return static_cast<unsigned char>(record[8]) == 0xFF && static_cast<unsigned char>(record[9]) == 0xFF
        && static_cast<unsigned char>(record[10]) == 0xFF && static_cast<unsigned char>(record[11]) == 0xFF;
}

// Every caller has checked the file holds the number.
qint32 int32At(QByteArrayView bytes, qsizetype offset)
{
    return bytes::ByteView(bytes).i32(std::size_t(offset)).value_or(0);
}

// The port writes names in UTF-8, the old games in the Windows code page.
QString heroName(QByteArrayView bytes)
{
    qsizetype length = 0;
    while (length < bytes.size() && bytes[length] != '\0')
        ++length;
    const QByteArrayView name = bytes.first(length);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(name);
    if (!utf8.hasError())
        return text;
    return text::fromCp1252(name.data(), name.size());
}

void addIfOccupied(SaveContents& contents, QByteArrayView bytes, qsizetype offset, int size, const QString& slot)
{
    const QByteArrayView record = bytes.sliced(offset, size);
    if (!isEmptyRecord(record))
        contents.items.push_back({slot, record.toByteArray()});
}

} // namespace

std::variant<SaveContents, QString> parseGameFile(QByteArrayView plain)
{
    if (plain.size() < 4)
        return QStringLiteral("the game file is too short to hold anything");
    const Magic* magic = nullptr;
    for (const Magic& m : Magics)
        if (std::memcmp(plain.data(), m.text, 4) == 0)
            magic = &m;
    if (!magic)
        return QStringLiteral("the game file does not start with a known game's mark (RETL, HELF, SHAR or SHLF)");

    const PlayerLayout& layout = magic->hellfire ? HellfirePlayer : DiabloPlayer;
    const qsizetype player = HeaderSize + 8 * layout.levels;
    if (plain.size() < player + layout.size)
        return QStringLiteral("the game file is cut short: it has %1 bytes, the hero alone ends at %2")
            .arg(plain.size())
            .arg(player + layout.size);

    SaveContents contents;
    contents.hellfire = magic->hellfire;
    contents.shareware = magic->shareware;
    contents.hero = heroName(plain.sliced(player + layout.name, NameSize));
    contents.gold = int32At(plain, player + layout.gold);

    const qint32 live = int32At(plain, player + layout.inventoryCount);
    if (live < 0 || live > InventorySize)
        return QStringLiteral("the game file says the inventory holds %1 items, and it has room for %2").arg(live).arg(InventorySize);

    const int size = layout.recordSize;
    for (int i = 0; i < int(BodySlots.size()); ++i)
        addIfOccupied(contents, plain, player + layout.body + qsizetype(size) * i, size, QString::fromLatin1(BodySlots[i]));
    for (int i = 0; i < live; ++i)
        addIfOccupied(contents, plain, player + layout.inventory + qsizetype(size) * i, size, QStringLiteral("inventory/%1").arg(i));
    for (int i = 0; i < BeltSize; ++i)
        addIfOccupied(contents, plain, player + layout.belt + qsizetype(size) * i, size, QStringLiteral("belt/%1").arg(i));
    return contents;
}

std::variant<SaveContents, QString> parseStashFile(QByteArrayView plain, bool hellfire)
{
    // Version byte, gold, page count; per page its number and a 10 x 10 grid
    // of 16-bit cells; item count, the records, the page last shown.
    constexpr qsizetype PageSize = 4 + 10 * 10 * 2;
    if (plain.size() < 9)
        return QStringLiteral("the stash is too short to hold anything");
    if (plain[0] != 0)
        return QStringLiteral("the stash is of a version this program does not know (%1)").arg(int(static_cast<unsigned char>(plain[0])));

    SaveContents contents;
    contents.hellfire = hellfire;
    contents.gold = static_cast<quint32>(int32At(plain, 1));
    const quint32 pages = static_cast<quint32>(int32At(plain, 5));
    qsizetype at = 9;
    // Compared by division so that no product of a stranger's counts can wrap.
    if (pages > quint64(plain.size() - at) / PageSize)
        return QStringLiteral("the stash is cut short: it claims %1 pages").arg(pages);
    at += qsizetype(pages) * PageSize;
    if (plain.size() - at < 4)
        return QStringLiteral("the stash is cut short before its item count");
    const quint32 count = static_cast<quint32>(int32At(plain, at));
    at += 4;
    const int size = hellfire ? HellfirePlayer.recordSize : DiabloPlayer.recordSize;
    if (count > quint64(plain.size() - at) / size)
        return QStringLiteral("the stash is cut short: it claims %1 items").arg(count);
    for (quint32 i = 0; i < count; ++i)
        addIfOccupied(contents, plain, at + qsizetype(size) * i, size, QStringLiteral("stash/%1").arg(i));
    return contents;
}

} // namespace vandrel::saves
