#include "saves/SaveEditor.h"

#include "bytes/ByteView.h"
#include "files/DurableFile.h"
#include "files/FileCompare.h"
#include "files/WritePermission.h"
#include "saves/HeroStats.h"
#include "saves/ItemRules.h"
#include "saves/RunningGame.h"
#include "saves/SaveBackup.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"
#include "saves/StashNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace vandrel::saves {

namespace {

using Status = ChangeResult::Status;

ChangeResult failed(const QString& why) { return {Status::Failed, why, {}, {}, false}; }
ChangeResult refused(const QString& why) { return {Status::Refused, why, {}, {}, false}; }

std::int32_t i32(QByteArrayView r, int at) { return bytes::ByteView(r).i32(std::size_t(at)).value_or(0); }
std::int8_t i8(QByteArrayView r, int at) { return static_cast<std::int8_t>(bytes::ByteView(r).u8(std::size_t(at)).value_or(0)); }

bool isGold(QByteArrayView r) { return i32(r, field::ItemType) == GoldType; }
qint64 goldIn(QByteArrayView r) { return isGold(r) ? i32(r, field::Value) : 0; }

// What makes two items the same item to the games: the duplicate check on
// dropping an item compares these three.
struct Identity {
    std::uint32_t seed;
    std::uint16_t createInfo;
    std::int32_t baseIndex;
    friend bool operator==(const Identity&, const Identity&) = default;
};
Identity identityOf(QByteArrayView r)
{
    return {std::uint32_t(i32(r, field::Seed)), std::uint16_t(i32(r, field::CreateInfo)), i32(r, field::BaseIndex)};
}

// The games clear a slot by setting its item type to -1 and leave the rest.
QByteArray cleared(QByteArray record)
{
    if (record.size() >= 12)
        std::memset(record.data() + field::ItemType, 0xFF, 4);
    return record;
}

std::variant<QByteArray, QString> readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    // Asked for no more than the file holds: a read of the largest size
    // allowed would set aside that much memory each time.
    const qint64 size = f.size();
    QByteArray bytes = f.read(std::min(size, SaveArchive::MaxSize) + 1);
    if (bytes.size() > size && bytes.size() <= SaveArchive::MaxSize) // it grew while being read
        bytes += f.read(SaveArchive::MaxSize + 1 - bytes.size());
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    if (bytes.size() > SaveArchive::MaxSize)
        return QStringLiteral("larger than any saved game");
    return bytes;
}

QString gameName(bool hellfire) { return hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"); }

QString sizeText(Footprint f) { return QStringLiteral("%1 x %2 cells").arg(f.width).arg(f.height); }

// Names of multiplayer saves: the games keep only packed items there.
bool isMultiplayerName(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name.startsWith(QLatin1String("multi_")) || name.startsWith(QLatin1String("share_"))
        || name.startsWith(QLatin1String("hrinfo_")) || name.endsWith(QLatin1String(".drv"));
}

const QString PackedOnlySave = QStringLiteral(
    "this save keeps its items only in packed form (a multiplayer save, or a hero never saved): "
    "the game would make them anew and the item would not survive");

struct Decoded {
    QByteArray plain;
    std::string_view password;
};

std::variant<Decoded, QString> decodeAny(const QByteArray& encoded, const char* name,
                                         std::initializer_list<std::string_view> passwords)
{
    DecodeFailure failure = DecodeFailure::WrongChecksum;
    for (const std::string_view password : passwords) {
        auto decoded = decodeInnerFile(encoded, password);
        if (QByteArray* plain = std::get_if<QByteArray>(&decoded))
            return Decoded{std::move(*plain), password};
        failure = std::get<DecodeFailure>(decoded);
    }
    return QStringLiteral("the %1 file %2").arg(QLatin1String(name), describe(failure));
}

// An inner file read through the archive reader and decoded; nothing when
// the archive has no such file.
std::variant<std::optional<Decoded>, QString> readInner(const InnerFiles& files, const char* name,
                                                        std::initializer_list<std::string_view> passwords)
{
    const InnerFiles::Read read = files.read(name);
    if (std::holds_alternative<InnerFiles::Missing>(read))
        return std::optional<Decoded>();
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    auto decoded = decodeAny(std::get<QByteArray>(read), name, passwords);
    if (const QString* why = std::get_if<QString>(&decoded))
        return *why;
    return std::optional<Decoded>(std::get<Decoded>(std::move(decoded)));
}

} // namespace

std::variant<EditableSave, ChangeResult> EditableSave::open(const QString& path)
{
    EditableSave save;
    save.m_path = path;
    const QFileInfo info(path);
    const bool stash = isStashFileName(path);
    if (info.isDir())
        return failed(QStringLiteral("a folder, not a saved game"));
    if (!stash && isMultiplayerName(path))
        return refused(PackedOnlySave);
    if (!info.exists() && !stash)
        return failed(QStringLiteral("no such file"));

    const QString lower = info.fileName().toLower();
    const bool hellfireStash = lower.endsWith(QLatin1String(".hsv"));
    save.m_shareware = stash && lower.contains(QLatin1String("spawn"));
    if (stash && !info.exists()) {
        if (const auto why = unreadStashName(path))
            return refused(*why);
        save.m_exists = false;
        save.m_password = save.m_shareware ? SharewareSinglePlayerPassword : SinglePlayerPassword;
        save.m_stash = StashFile::empty(hellfireStash, save.m_shareware);
        save.m_contents = save.listing(save.copies());
        return save;
    }

    save.m_stamp = files::stampOf(path);
    auto bytes = readWhole(path);
    if (const QString* why = std::get_if<QString>(&bytes))
        return failed(*why);
    save.m_snapshot = std::get<QByteArray>(std::move(bytes));
    // Tables that do not fit the file refuse the whole save at once, even
    // though only a change writes through them.
    auto archive = SaveArchive::read(save.m_snapshot);
    if (const QString* why = std::get_if<QString>(&archive))
        return failed(*why);
    save.m_archive = std::get<SaveArchive>(std::move(archive));
    auto opened = openInnerFiles(path);
    if (const QString* why = std::get_if<QString>(&opened))
        return failed(*why);
    const InnerFiles& files = *std::get<std::unique_ptr<InnerFiles>>(opened);

    if (stash) {
        save.m_password = save.m_shareware ? SharewareSinglePlayerPassword : SinglePlayerPassword;
        auto items = readInner(files, "spstashitems", {save.m_password});
        if (const QString* why = std::get_if<QString>(&items))
            return failed(*why);
        const auto& decoded = std::get<std::optional<Decoded>>(items);
        if (!decoded) {
            save.m_stash = StashFile::empty(hellfireStash, save.m_shareware);
        } else {
            auto parsed = StashFile::read(decoded->plain, hellfireStash, save.m_shareware);
            if (const QString* why = std::get_if<QString>(&parsed))
                return failed(*why);
            save.m_stash = std::get<StashFile>(std::move(parsed));
        }
        save.m_contents = save.listing(save.copies());
        return save;
    }

    auto game = readInner(files, "game", {SinglePlayerPassword, SharewareSinglePlayerPassword});
    if (const QString* why = std::get_if<QString>(&game))
        return failed(*why);
    if (!std::get<std::optional<Decoded>>(game)) {
        if (files.read("hero").index() == 0)
            return refused(PackedOnlySave);
        return failed(QStringLiteral("this is not a saved game: it holds no hero"));
    }
    const Decoded& gamePlain = *std::get<std::optional<Decoded>>(game);
    save.m_password = gamePlain.password;
    auto gameFile = GameFile::read(gamePlain.plain);
    if (const QString* why = std::get_if<QString>(&gameFile))
        return failed(*why);
    save.m_game = std::get<GameFile>(std::move(gameFile));

    auto hero = readInner(files, "hero", {save.m_password});
    if (const QString* why = std::get_if<QString>(&hero))
        return failed(*why);
    if (!std::get<std::optional<Decoded>>(hero))
        return failed(QStringLiteral("the save holds a game but no hero file"));
    auto heroFile = HeroFile::read(std::get<std::optional<Decoded>>(hero)->plain);
    if (const QString* why = std::get_if<QString>(&heroFile))
        return failed(*why);
    save.m_hero = std::get<HeroFile>(std::move(heroFile));

    // Only a change needs the port's copy of the items: it is taken now, as
    // the save is now, and decoded by the first change.
    const InnerFiles::Read heroItems = files.read("heroitems");
    if (const QString* why = std::get_if<QString>(&heroItems))
        return failed(*why);
    if (const QByteArray* encoded = std::get_if<QByteArray>(&heroItems))
        save.m_heroItemsEncoded = *encoded;
    save.m_contents = save.listing(save.copies());
    return save;
}

std::optional<QString> EditableSave::readForChange()
{
    if (m_heroItemsEncoded) {
        auto decoded = decodeAny(*m_heroItemsEncoded, "heroitems", {m_password});
        if (const QString* why = std::get_if<QString>(&decoded))
            return *why;
        auto parsed = HeroItemsFile::read(std::get<Decoded>(decoded).plain);
        if (const QString* why = std::get_if<QString>(&parsed))
            return *why;
        if (std::get<HeroItemsFile>(parsed).hellfire() != m_game->hellfire())
            return QStringLiteral("the heroitems file holds %1 items in a %2 save")
                .arg(gameName(!m_game->hellfire()), gameName(m_game->hellfire()));
        m_heroItems = std::get<HeroItemsFile>(std::move(parsed));
        m_heroItemsEncoded.reset();
    }
    return std::nullopt;
}

bool EditableSave::hellfire() const { return m_stash ? m_stash->hellfire() : m_game->hellfire(); }

bool EditableSave::shareware() const { return m_stash ? m_shareware : m_game->shareware(); }

SaveContents EditableSave::listing(const Copies& c) const
{
    return c.stash ? c.stash->contents() : c.game->contents();
}

void EditableSave::adopt(const Copies& c)
{
    m_game = c.game;
    m_hero = c.hero;
    m_heroItems = c.heroItems;
    m_stash = c.stash;
    m_contents = listing(c);
}

std::vector<QByteArray> EditableSave::liveRecords(std::optional<Spot> except) const
{
    std::vector<QByteArray> records;
    auto add = [&](Area area, int index, const QByteArray& r) {
        const bool skipped = except && except->replaces && except->area == area && except->index == index;
        if (!skipped && !isEmptyRecord(r))
            records.push_back(r);
    };
    if (m_stash) {
        for (int i = 0; i < int(m_stash->items().size()); ++i)
            add(Area::Stash, i, m_stash->items()[std::size_t(i)]);
        return records;
    }
    const HeroItems items = m_game->items();
    for (int i = 0; i < BodySlots; ++i)
        add(Area::Body, i, items.body[std::size_t(i)]);
    for (int i = 0; i < items.inventoryCount; ++i)
        add(Area::Inventory, i, items.inventory[std::size_t(i)]);
    for (int i = 0; i < BeltSlots; ++i)
        add(Area::Belt, i, items.belt[std::size_t(i)]);
    return records;
}

QByteArray EditableSave::storedRecord(const Place& slot) const
{
    const std::size_t n = std::size_t(slot.index.value_or(-1));
    auto at = [n](const auto& records) { return n < records.size() ? records[n] : QByteArray(); };
    if (m_stash)
        return at(m_stash->items());
    const HeroItems items = m_game->items();
    switch (slot.area) {
    case Area::Body: return at(items.body);
    case Area::Inventory: return at(items.inventory);
    case Area::Belt: return at(items.belt);
    case Area::Stash: break;
    }
    return {};
}

std::optional<QString> EditableSave::whyNot(QByteArrayView record, const Place& place, bool replace) const
{
    auto spot = resolve(record, place, replace);
    if (const QString* why = std::get_if<QString>(&spot))
        return *why;
    return std::nullopt;
}

std::vector<Place> EditableSave::freePlaces(QByteArrayView record) const
{
    std::vector<Place> places;
    if (m_stash) {
        if (!whyNot(record, Place{Area::Stash, {}, {}, {}, {}}))
            places.push_back(Place{Area::Stash, {}, {}, {}, {}});
        return places;
    }
    auto inventory = resolve(record, Place{}, false);
    if (const Spot* s = std::get_if<Spot>(&inventory))
        places.push_back(Place{Area::Inventory, {}, s->cells.x, s->cells.y, {}});
    for (int i = 0; i < BeltSlots; ++i)
        if (const Place p{Area::Belt, i, {}, {}, {}}; !whyNot(record, p))
            places.push_back(p);
    for (int i = 0; i < BodySlots; ++i)
        if (const Place p{Area::Body, i, {}, {}, {}}; !whyNot(record, p))
            places.push_back(p);
    return places;
}

std::variant<EditableSave::Spot, QString> EditableSave::resolve(QByteArrayView record, const Place& place, bool replace) const
{
    if (record.size() != recordSize())
        return QStringLiteral("the item is a %1 record of %2 bytes, and the save holds %3 records of %4")
            .arg(gameName(record.size() == 372))
            .arg(record.size())
            .arg(gameName(hellfire()))
            .arg(recordSize());
    if (isEmptyRecord(record))
        return QStringLiteral("the record holds no item (its item type is -1)");
    if (i32(record, field::BaseIndex) == EarIndex)
        return QStringLiteral("an ear cannot be put into a save: its packed form holds its victim's name");
    // The shareware version has no number for some items, and the port
    // clears others on load in shareware mode.
    if (const auto stored = recordForSave(record.toByteArray(), numbering()); const QString* why = std::get_if<QString>(&stored))
        return *why;
    if (const auto why = portWouldDelete(record, hellfire()))
        return QStringLiteral("the port would delete the item when it loads the save: %1").arg(*why);
    if (replace && !place.index)
        return QStringLiteral("to replace an item, name its slot (inventory/N, belt/N, body/NAME, stash/N)");
    if (m_stash && place.area != Area::Stash)
        return QStringLiteral("a stash file holds items only in the stash (stash, stash@PAGE)");
    switch (place.area) {
    case Area::Inventory: return resolveInventory(record, place, replace);
    case Area::Body: return resolveBody(record, place, replace);
    case Area::Belt: return resolveBelt(record, place, replace);
    case Area::Stash: return resolveStash(record, place, replace);
    }
    return QString();
}

std::variant<EditableSave::Spot, QString> EditableSave::resolveInventory(QByteArrayView record, const Place& place, bool replace) const
{
    const auto size = footprintOf(record, hellfire());
    if (!size)
        return QStringLiteral("the game has no inventory picture for the item's graphic %1").arg(i32(record, 192));
    const HeroItems items = m_game->items();
    const auto rects = inventoryRects(items.grid, items.inventoryCount);
    if (place.index) {
        const int n = *place.index;
        const QString slot = slotName(Area::Inventory, n);
        if (!replace)
            return QStringLiteral("%1 is an item's slot: --replace puts the item in its place, inventory@X,Y in a free one").arg(slot);
        if (n >= items.inventoryCount || isEmptyRecord(items.inventory[std::size_t(n)]))
            return QStringLiteral("%1 holds no item to replace").arg(slot);
        const auto old = rects[std::size_t(n)] ? std::optional(Footprint{rects[std::size_t(n)]->width, rects[std::size_t(n)]->height})
                                               : footprintOf(items.inventory[std::size_t(n)], hellfire());
        if (!rects[std::size_t(n)])
            return QStringLiteral("the inventory's grid does not show %1, so there is no place to replace").arg(slot);
        if (old != size)
            return QStringLiteral("the item takes %1 and %2 takes %3").arg(sizeText(*size), slot, sizeText(*old));
        return Spot{Area::Inventory, n, *rects[std::size_t(n)], -1, true};
    }
    if (items.inventoryCount >= InventoryCells)
        return QStringLiteral("the inventory holds %1 items, its most").arg(InventoryCells);
    const CellGrid taken = takenCells(items.grid, items.inventoryCount);
    if (place.x && place.y) {
        if (!taken.fits(*place.x, *place.y, *size)) {
            const bool inside = *place.x + size->width <= InventoryColumns && *place.y + size->height <= InventoryRows;
            return QStringLiteral("the item (%1) does not fit at %2,%3: %4")
                .arg(sizeText(*size))
                .arg(*place.x)
                .arg(*place.y)
                .arg(inside ? QStringLiteral("another item is in the way") : QStringLiteral("it would reach past the grid"));
        }
        return Spot{Area::Inventory, items.inventoryCount, {*place.x, *place.y, size->width, size->height}, -1, false};
    }
    const auto free = taken.firstFit(*size);
    if (!free)
        return QStringLiteral("the inventory has no room for an item of %1").arg(sizeText(*size));
    return Spot{Area::Inventory, items.inventoryCount, *free, -1, false};
}

std::variant<EditableSave::Spot, QString> EditableSave::resolveBody(QByteArrayView record, const Place& place, bool replace) const
{
    const int slot = *place.index; // a body place always names its slot
    const QString name = slotName(Area::Body, slot);
    const HeroItems items = m_game->items();
    const int location = i8(record, field::Location);
    struct Fit {
        int location;
        std::array<int, 2> bodySlots;
        const char* worn;
    };
    static constexpr Fit Fits[] = {
        {OneHand, {LeftHand, RightHand}, "in one hand"}, {TwoHand, {LeftHand, LeftHand}, "in both hands"},
        {Armor, {Chest, Chest}, "on the chest"},        {Helm, {Head, Head}, "on the head"},
        {Ring, {LeftRing, RightRing}, "on a finger"},    {AmuletLocation, {Amulet, Amulet}, "round the neck"},
    };
    const Fit* fit = nullptr;
    for (const Fit& f : Fits)
        if (f.location == location)
            fit = &f;
    if (!fit)
        return QStringLiteral("the item is not one to wear");
    if (fit->bodySlots[0] != slot && fit->bodySlots[1] != slot)
        return QStringLiteral("the item is worn %1, not in %2").arg(QLatin1String(fit->worn), name);
    const bool occupied = !isEmptyRecord(items.body[std::size_t(slot)]);
    if (occupied && !replace)
        return QStringLiteral("%1 holds an item already (--replace puts the item in its place)").arg(name);
    if (!occupied && replace)
        return QStringLiteral("%1 holds no item to replace").arg(name);
    if (location == TwoHand && !isEmptyRecord(items.body[RightHand]))
        return QStringLiteral("a two-handed item needs both hands free, and body/right-hand holds an item");
    if (location == OneHand) {
        const QByteArray& other = items.body[std::size_t(slot == LeftHand ? RightHand : LeftHand)];
        if (!isEmptyRecord(other) && i8(other, field::Location) == TwoHand)
            return QStringLiteral("the other hand holds a two-handed item");
        if (!isEmptyRecord(other) && i8(other, field::Class) == i8(record, field::Class))
            return QStringLiteral("the other hand holds an item of the same kind; a hero holds one weapon and one shield");
    }
    return Spot{Area::Body, slot, {}, -1, replace};
}

std::variant<EditableSave::Spot, QString> EditableSave::resolveBelt(QByteArrayView record, const Place& place, bool replace) const
{
    const auto size = footprintOf(record, hellfire());
    if (!size || *size != Footprint{1, 1})
        return QStringLiteral("the belt holds only items of one cell");
    if (const auto why = beltRefuses(record, hellfire()))
        return *why;
    if (m_hero) {
        const Stats base{m_hero->baseStrength(), m_hero->baseMagic(), m_hero->baseDexterity()};
        if (!meetsRequirements(record, wear(base, m_game->items().body).stats))
            return QStringLiteral("the belt holds only items whose requirements the hero meets");
    }
    const HeroItems items = m_game->items();
    if (place.index) {
        const QString name = slotName(Area::Belt, *place.index);
        const bool occupied = !isEmptyRecord(items.belt[std::size_t(*place.index)]);
        if (occupied && !replace)
            return QStringLiteral("%1 holds an item already (--replace puts the item in its place)").arg(name);
        if (!occupied && replace)
            return QStringLiteral("%1 holds no item to replace").arg(name);
        return Spot{Area::Belt, *place.index, {}, -1, replace};
    }
    for (int i = 0; i < BeltSlots; ++i)
        if (isEmptyRecord(items.belt[std::size_t(i)]))
            return Spot{Area::Belt, i, {}, -1, false};
    return QStringLiteral("the belt is full");
}

std::variant<EditableSave::Spot, QString> EditableSave::resolveStash(QByteArrayView record, const Place& place, bool replace) const
{
    if (!m_stash)
        return QStringLiteral("a hero's save has no stash: the port keeps it in %1").arg(stashFileName(hellfire(), shareware()));
    if (const auto why = m_stash->damage())
        return *why;
    if (isGold(record))
        return QStringLiteral("the stash keeps gold as its sum, not as piles");
    const auto size = footprintOf(record, hellfire());
    if (!size)
        return QStringLiteral("the game has no inventory picture for the item's graphic %1").arg(i32(record, 192));
    if (place.index) {
        const int n = *place.index;
        const QString slot = slotName(Area::Stash, n);
        if (!replace)
            return QStringLiteral("%1 is an item's slot: --replace puts the item in its place, stash or stash@PAGE in a free one").arg(slot);
        const auto at = n < int(m_stash->items().size()) && !isEmptyRecord(m_stash->items()[std::size_t(n)])
            ? m_stash->placeOf(n)
            : std::nullopt;
        if (!at)
            return QStringLiteral("%1 holds no item to replace").arg(slot);
        if (Footprint{at->second.width, at->second.height} != *size)
            return QStringLiteral("the item takes %1 and %2 takes %3")
                .arg(sizeText(*size), slot, sizeText({at->second.width, at->second.height}));
        return Spot{Area::Stash, n, at->second, at->first, true};
    }
    const int index = int(m_stash->items().size());
    if (place.page && place.x && place.y) {
        if (!m_stash->takenCells(*place.page).fits(*place.x, *place.y, *size))
            return QStringLiteral("the item (%1) does not fit at %2,%3 of stash page %4")
                .arg(sizeText(*size))
                .arg(*place.x)
                .arg(*place.y)
                .arg(*place.page);
        return Spot{Area::Stash, index, {*place.x, *place.y, size->width, size->height}, *place.page, false};
    }
    if (place.page) {
        if (const auto free = m_stash->takenCells(*place.page).firstFit(*size))
            return Spot{Area::Stash, index, *free, *place.page, false};
        return QStringLiteral("stash page %1 has no room for an item of %2").arg(*place.page).arg(sizeText(*size));
    }
    for (int page = 0; page < StashPages; ++page)
        if (const auto free = m_stash->takenCells(page).firstFit(*size))
            return Spot{Area::Stash, index, *free, page, false};
    return QStringLiteral("the stash has no room for an item of %1").arg(sizeText(*size));
}

ChangeResult EditableSave::put(QByteArray record, const Place& place, bool replace, const Safety& safety)
{
    if (const auto why = readForChange())
        return failed(*why);
    auto resolved = resolve(record, place, replace);
    if (const QString* why = std::get_if<QString>(&resolved))
        return refused(*why);
    const Spot spot = std::get<Spot>(resolved);
    auto renumbered = recordForSave(record, numbering());
    if (const QString* why = std::get_if<QString>(&renumbered))
        return refused(*why);
    QByteArray stored = std::get<QByteArray>(std::move(renumbered));

    // The games destroy an item they find twice; a fresh seed makes this one
    // another item to them.
    const std::vector<QByteArray> others = liveRecords(spot);
    auto taken = [&](const Identity& id) {
        return std::any_of(others.begin(), others.end(), [&](const QByteArray& r) { return identityOf(r) == id; });
    };
    const std::uint32_t oldSeed = identityOf(stored).seed;
    std::uint32_t newSeed = oldSeed;
    if (taken(identityOf(stored))) {
        auto seedTaken = [&](std::uint32_t seed) {
            return std::any_of(others.begin(), others.end(), [&](const QByteArray& r) { return identityOf(r).seed == seed; });
        };
        do
            newSeed = QRandomGenerator::global()->bounded(1u, 0x7FFFFFFFu);
        while (seedTaken(newSeed));
        qToLittleEndian(newSeed, stored.data() + field::Seed);
        qToLittleEndian(newSeed, record.data() + field::Seed);
    }

    Copies c = copies();
    placeIn(c, stored, spot);
    ChangeResult result = commit(c, slotName(spot.area, spot.index), record, safety);
    if (result.done() && newSeed != oldSeed) {
        result.seedChanged = true;
        result.oldSeed = oldSeed;
        result.newSeed = newSeed;
    }
    return result;
}

ChangeResult EditableSave::remove(const Place& slot, const Safety& safety)
{
    if (!slot.index)
        return refused(QStringLiteral("%1 is not an item's slot").arg(placeName(slot)));
    if (const auto why = readForChange())
        return failed(*why);
    Copies c = copies();
    if (const auto why = takeOut(c, slot))
        return refused(*why);
    return commit(c, slotName(slot.area, *slot.index), std::nullopt, safety);
}

ChangeResult EditableSave::move(const Place& from, const Place& to, const Safety& safety)
{
    if (!from.index)
        return refused(QStringLiteral("%1 is not an item's slot").arg(placeName(from)));
    const SavedItem* item = findSlot(m_contents, slotName(from.area, *from.index));
    if (!item)
        return refused(QStringLiteral("%1 holds no item").arg(slotName(from.area, *from.index)));
    const QByteArray record = item->record;
    const QByteArray stored = storedRecord(from);
    if (const auto why = readForChange())
        return failed(*why);
    Copies c = copies();
    if (const auto why = takeOut(c, from))
        return refused(*why);
    // The new place is settled as if the item were gone already; the item
    // stays itself, seed and all.
    EditableSave without = *this;
    without.adopt(c);
    auto resolved = without.resolve(record, to, false);
    if (const QString* why = std::get_if<QString>(&resolved))
        return refused(*why);
    const Spot spot = std::get<Spot>(resolved);
    without.placeIn(c, stored, spot);
    return commit(c, slotName(spot.area, spot.index), record, safety);
}

void EditableSave::placeIn(Copies& c, const QByteArray& record, const Spot& spot) const
{
    if (c.stash) {
        if (spot.replaces)
            c.stash->replace(spot.index, record);
        else
            c.stash->add(record, spot.page, spot.cells);
    } else {
        HeroItems items = c.game->items();
        QByteArray* slot = nullptr;
        switch (spot.area) {
        case Area::Body: slot = &items.body[std::size_t(spot.index)]; break;
        case Area::Belt: slot = &items.belt[std::size_t(spot.index)]; break;
        case Area::Inventory: slot = &items.inventory[std::size_t(spot.index)]; break;
        case Area::Stash: break;
        }
        const qint64 goldBefore = spot.replaces ? goldIn(*slot) : 0;
        *slot = record;
        if (spot.area == Area::Inventory && !spot.replaces) {
            markInventory(items.grid, spot.index, spot.cells);
            items.inventoryCount = spot.index + 1;
        }
        c.game->setItems(items);
        c.game->setGold(qint32(c.game->gold() + goldIn(record) - goldBefore));

        const PackedItem packed = PackedItem::fromRecord(record, isPortSave());
        switch (spot.area) {
        case Area::Body: c.hero->setBody(spot.index, packed); break;
        case Area::Belt: c.hero->setBelt(spot.index, packed); break;
        case Area::Inventory: c.hero->setInventory(spot.index, packed); break;
        case Area::Stash: break;
        }
        for (int cell = 0; cell < InventoryCells; ++cell)
            c.hero->setGridCell(cell, items.grid[std::size_t(cell)]);
        c.hero->setInventoryCount(items.inventoryCount);
        c.hero->setGold(std::uint32_t(c.game->gold()));
        if (c.heroItems)
            c.heroItems->setItems(items);
    }
}

std::optional<QString> EditableSave::takeOut(Copies& c, const Place& slot) const
{
    const int n = *slot.index;
    const QString name = slotName(slot.area, n);
    const QString nothing = QStringLiteral("%1 holds no item").arg(name);
    if (c.stash) {
        if (slot.area != Area::Stash)
            return QStringLiteral("a stash file holds items only in the stash (stash/N)");
        if (const auto why = c.stash->damage())
            return *why;
        if (n >= int(c.stash->items().size()) || isEmptyRecord(c.stash->items()[std::size_t(n)]))
            return nothing;
        c.stash->remove(n);
        return std::nullopt;
    }
    if (slot.area == Area::Stash)
        return QStringLiteral("a hero's save has no stash: the port keeps it in %1").arg(stashFileName(hellfire(), shareware()));

    HeroItems items = c.game->items();
    qint64 goldOut = 0;
    if (slot.area == Area::Inventory) {
        const int last = items.inventoryCount - 1;
        if (n > last || isEmptyRecord(items.inventory[std::size_t(n)]))
            return nothing;
        goldOut = goldIn(items.inventory[std::size_t(n)]);
        // As the games do it: the last item moves into the freed entry.
        clearInventory(items.grid, n);
        if (n != last) {
            items.inventory[std::size_t(n)] = items.inventory[std::size_t(last)];
            for (std::int8_t& cell : items.grid)
                if (cell == last + 1 || cell == -(last + 1))
                    cell = std::int8_t(cell > 0 ? n + 1 : -(n + 1));
            c.hero->setInventory(n, c.hero->inventory(last));
        }
        items.inventory[std::size_t(last)] = cleared(items.inventory[std::size_t(last)]);
        items.inventoryCount = last;
        // The port packs only the live entries and leaves the others zero.
        c.hero->setInventory(last, isPortSave() ? PackedItem::zero() : PackedItem::empty());
        for (int cell = 0; cell < InventoryCells; ++cell)
            c.hero->setGridCell(cell, items.grid[std::size_t(cell)]);
        c.hero->setInventoryCount(items.inventoryCount);
    } else {
        QByteArray& record = slot.area == Area::Body ? items.body[std::size_t(n)] : items.belt[std::size_t(n)];
        if (isEmptyRecord(record))
            return nothing;
        goldOut = goldIn(record);
        record = cleared(record);
        if (slot.area == Area::Body)
            c.hero->setBody(n, PackedItem::empty());
        else
            c.hero->setBelt(n, PackedItem::empty());
    }
    c.game->setItems(items);
    c.game->setGold(qint32(c.game->gold() - goldOut));
    c.hero->setGold(std::uint32_t(c.game->gold()));
    if (c.heroItems)
        c.heroItems->setItems(items);
    return std::nullopt;
}

std::variant<bool, QString> EditableSave::unchangedOnDisk() const
{
    if (!m_exists)
        return !QFileInfo::exists(m_path);
    return files::fileHolds(m_path, m_snapshot);
}

bool EditableSave::changedOnDisk() const
{
    const auto same = unchangedOnDisk();
    return !std::holds_alternative<bool>(same) || !std::get<bool>(same);
}

ChangeResult EditableSave::commit(const Copies& changed, const QString& slot, const std::optional<QByteArray>& placed,
                                  const Safety& safety)
{
    if (!safety.force) {
        const auto running = safety.runningGame ? safety.runningGame() : runningGame();
        if (running) {
            ChangeResult r = refused(QStringLiteral("%1 is running: a running game keeps the save in memory and writes "
                                                    "it over the change; close the game first")
                                         .arg(*running));
            r.forceWrites = true;
            return r;
        }
    }
    // The user took the right to write it away; the folder's is enough to
    // replace it, which is no reason to.
    if (!safety.evenReadOnly && m_exists && files::isWriteProtected(m_path)) {
        ChangeResult r = failed(QStringLiteral("the save is read-only; nothing was written"));
        r.forceWrites = true;
        return r;
    }
    const QString changedOnDisk = QStringLiteral("the save changed on disk since it was read; nothing was written");
    auto unchanged = [this] { return unchangedOnDisk(); };
    // A quick look first, to refuse before any work: the file system's
    // stamp as it was when the save was read lets the bytes wait for the
    // comparison just before the new save takes the old one's place.
    if (!m_exists || !m_stamp || files::stampOf(m_path) != m_stamp) {
        const auto same = unchanged();
        if (const QString* why = std::get_if<QString>(&same))
            return failed(*why);
        if (!std::get<bool>(same))
            return refused(changedOnDisk);
    }

    // Encoded with the password the save was read with.
    std::vector<InnerFile> files;
    auto add = [&](const char* name, const QByteArray& plain) { files.push_back({name, encodeInnerFile(plain, m_password)}); };
    if (changed.stash) {
        add("spstashitems", changed.stash->bytes());
    } else {
        add("game", changed.game->bytes());
        add("hero", changed.hero->bytes());
        if (changed.heroItems)
            add("heroitems", changed.heroItems->bytes());
    }
    auto built = m_exists ? m_archive->withFiles(files) : std::variant<QByteArray, QString>(SaveArchive::create(files));
    if (const QString* why = std::get_if<QString>(&built))
        return failed(*why);
    const QByteArray& bytes = std::get<QByteArray>(built);

    Backup made;
    if (m_exists && m_backup.isEmpty()) {
        made = backUp(m_path);
        if (!made.error.isEmpty())
            return failed(made.error);
    }

    // The written copy read back with our own reader: every file written
    // decodes, the item is in its slot, and (for a rewrite) every other
    // file is byte for byte as it was.
    auto check = [&](const QByteArray& back) -> std::variant<SaveArchive, QString> {
        auto archive = SaveArchive::read(back);
        if (const QString* why = std::get_if<QString>(&archive))
            return QStringLiteral("the written save does not read back: ") + *why;
        const SaveArchive& written = std::get<SaveArchive>(archive);
        if (m_exists) {
            if (const auto problem = checkRewrite(*m_archive, written, files))
                return *problem;
        }
        std::optional<QByteArray> itemsFile;
        for (const InnerFile& f : files) {
            const auto stored = written.readRaw(f.name);
            const QByteArray* content = std::get_if<QByteArray>(&stored);
            auto decoded = content ? decodeInnerFile(*content, m_password) : std::variant<QByteArray, DecodeFailure>();
            if (!content || !std::holds_alternative<QByteArray>(decoded))
                return QStringLiteral("the written save's %1 file does not decode").arg(QLatin1String(f.name.c_str()));
            if (!itemsFile) // the first: `game`, or the stash's
                itemsFile = std::get<QByteArray>(std::move(decoded));
        }
        if (placed) {
            const auto listed = changed.stash ? parseStashFile(*itemsFile, changed.stash->hellfire(), changed.stash->shareware()) : parseGameFile(*itemsFile);
            const SaveContents* contents = std::get_if<SaveContents>(&listed);
            const SavedItem* item = contents ? findSlot(*contents, slot) : nullptr;
            if (!item || item->record != *placed)
                return QStringLiteral("the written save does not hold the item in %1").arg(slot);
        }
        return archive;
    };

    bool changedUnderneath = false;
    std::optional<SaveArchive> written;
    auto readBack = [&](const std::filesystem::path& temporary) -> std::optional<QString> {
        const QString temporaryPath = QFile::decodeName(temporary.c_str());
        if (safety.beforeReadBack)
            safety.beforeReadBack(temporaryPath);
        // Compared with the bytes meant as it is read, so that the checks
        // above run on what the file holds without a second copy of the
        // save; a copy that differs is read whole to say what differs.
        const auto same = files::fileHolds(temporaryPath, bytes);
        if (const QString* why = std::get_if<QString>(&same))
            return QStringLiteral("cannot read the written save back: ") + *why;
        QByteArray back = bytes;
        if (!std::get<bool>(same)) {
            auto whole = readWhole(temporaryPath);
            if (const QString* why = std::get_if<QString>(&whole))
                return QStringLiteral("cannot read the written save back: ") + *why;
            back = std::get<QByteArray>(std::move(whole));
        }
        auto checked = check(back);
        if (const QString* why = std::get_if<QString>(&checked))
            return *why;
        if (!std::get<bool>(same))
            return QStringLiteral("the written save differs from the save meant");
        written = std::get<SaveArchive>(std::move(checked));
        const auto unchangedNow = unchanged();
        if (!std::holds_alternative<bool>(unchangedNow) || !std::get<bool>(unchangedNow)) {
            changedUnderneath = true;
            return changedOnDisk;
        }
        return std::nullopt;
    };
    if (const auto error = files::writeDurably(m_path, bytes, readBack)) {
        dropBackup(made);
        return changedUnderneath ? refused(*error) : failed(*error);
    }

    m_snapshot = bytes;
    m_archive = std::move(written);
    m_stamp = files::stampOf(m_path);
    m_exists = true;
    if (!made.path.isEmpty())
        m_backup = made.path;
    adopt(changed);
    ChangeResult done{Status::Done, {}, slot, m_backup};
    if (!made.path.isEmpty())
        done.backupsRemoved = pruneBackups(m_path);
    return done;
}

} // namespace vandrel::saves
