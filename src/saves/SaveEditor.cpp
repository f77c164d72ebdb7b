// Opening a save for a change, and the changes themselves: put, remove and
// move settle the place (ItemPlacement.cpp), bring every copy of the items
// into agreement (CopiesInAgreement.cpp) and write (SaveWriting.cpp).

#include "saves/SaveEditor.h"

#include "saves/DecodedInnerFile.h"

#include "saves/EditableSaveParts.h"
#include "saves/ItemRecord.h"
#include "generate/SameItemSeed.h"
#include "saves/ItemRules.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"
#include "saves/StashNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vandrel::saves {

using namespace parts;

// Clears a record by writing 0xFF over the four bytes of its item type, which then read as a
// 32-bit -1. The other bytes stay, and a record under 12 bytes comes back as it was.
QByteArray parts::cleared(QByteArray record)
{
    if (record.size() >= 12)
        std::memset(record.data() + field::ItemType, 0xFF, 4);
    return record;
}

// Gives the file's bytes, or the reason as a QString. The file may change size meanwhile, so the
// size asked at the start only decides how much to read first.
std::variant<QByteArray, QString> parts::readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    // Asked for no more than the file holds: a read of the largest size
    // allowed would set aside that much memory each time.
    const qint64 size = f.size();
    // The one byte more shows growth: a file of 100 bytes is asked for 101, and getting 101 means
    // it is longer now.
    QByteArray bytes = f.read(std::min(size, SaveArchive::MaxSize) + 1);
    // Reads on to at most MaxSize + 1 bytes in all, just enough for the limit check below to tell
    // a file that is too large.
    if (bytes.size() > size && bytes.size() <= SaveArchive::MaxSize) // it grew while being read
        bytes += f.read(SaveArchive::MaxSize + 1 - bytes.size());
    // QFile::read returns the bytes it got and no error of its own; without this question a read
    // broken off halfway would pass as the whole file.
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    if (bytes.size() > SaveArchive::MaxSize)
        return QStringLiteral("larger than any saved game");
    return bytes;
}

namespace {

// Names of multiplayer saves: the games keep only packed items there.
bool isMultiplayerName(const QString& path)
{
    // Only the file name counts, not its folders, and in lower case, so "MULTI_0.SV" matches as
    // well.
    const QString name = QFileInfo(path).fileName().toLower();
    return name.startsWith(QLatin1String("multi_")) || name.startsWith(QLatin1String("share_"))
        || name.startsWith(QLatin1String("hrinfo_")) || name.endsWith(QLatin1String(".drv"));
}

const QString PackedOnlySave = QStringLiteral(
    "this save keeps its items only in packed form (a multiplayer save, or a hero never saved): "
    "the game would make them anew and the item would not survive");

} // namespace

// Checks what the name and the file system tell first, then reads the bytes, the archive tables
// and the inner files; the first problem ends it with a reason. A save that opens holds either
// m_stash, or both m_game and m_hero, and the other methods rely on that when they dereference
// them.
std::variant<EditableSave, ChangeResult> EditableSave::open(const QString& path)
{
    EditableSave save;
    save.m_path = path;
    const QFileInfo info(path);
    const bool stash = isStashFileName(path);
    if (info.isDir())
        return failed(QStringLiteral("a folder, not a saved game"));
    // Comes before the test for existence, so a multiplayer name is refused as such even when
    // there is no file.
    if (!stash && isMultiplayerName(path))
        return refused(PackedOnlySave);
    if (!info.exists() && !stash)
        return failed(QStringLiteral("no such file"));

    const QString lower = info.fileName().toLower();
    // For a stash the name alone decides the game and the shareware flag, since an empty one has
    // no items to tell them by. A hero's save takes both from its `game` file.
    const bool hellfireStash = lower.endsWith(QLatin1String(".hsv"));
    save.m_shareware = stash && lower.contains(QLatin1String("spawn"));
    if (stash && !info.exists()) {
        if (const auto why = unreadStashName(path))
            return refused(*why);
        // A stash not made yet gets no stamp, snapshot or archive; those members stay empty.
        save.m_exists = false;
        save.m_password = save.m_shareware ? SharewareSinglePlayerPassword : SinglePlayerPassword;
        save.m_stash = StashFile::empty(hellfireStash, save.m_shareware);
        save.m_contents = save.listing(save.copies());
        return save;
    }

    // Taken before the bytes are read: if someone writes the file in between, the stamp is older
    // than the file and does not match it, whereas a later stamp would hide that write.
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
    // A reference into what `opened` owns, so `opened` must live until the last inner file is
    // read.
    const InnerFiles& files = *std::get<std::unique_ptr<InnerFiles>>(opened);

    if (stash) {
        save.m_password = save.m_shareware ? SharewareSinglePlayerPassword : SinglePlayerPassword;
        auto items = readInner(files, "spstashitems", {save.m_password});
        if (const QString* why = std::get_if<QString>(&items))
            return failed(*why);
        const auto& decoded = std::get<std::optional<DecodedFile>>(items);
        // An archive without the stash's inner file is an empty stash, not a failure.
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

    // Both single-player passwords are tried. The one that decoded `game` comes back with it and
    // becomes the save's own, the only one then used for `hero` and `heroitems`.
    auto game = readInner(files, "game", {SinglePlayerPassword, SharewareSinglePlayerPassword});
    if (const QString* why = std::get_if<QString>(&game))
        return failed(*why);
    if (!std::get<std::optional<DecodedFile>>(game)) {
        // With no `game`, the presence of a `hero` tells a save with packed items from an archive
        // that is no save at all.
        if (files.read("hero").index() == 0)
            return refused(PackedOnlySave);
        return failed(QStringLiteral("this is not a saved game: it holds no hero"));
    }
    const DecodedFile& gamePlain = *std::get<std::optional<DecodedFile>>(game);
    save.m_password = gamePlain.password;
    auto gameFile = GameFile::read(gamePlain.plain);
    if (const QString* why = std::get_if<QString>(&gameFile))
        return failed(*why);
    save.m_game = std::get<GameFile>(std::move(gameFile));

    auto hero = readInner(files, "hero", {save.m_password});
    if (const QString* why = std::get_if<QString>(&hero))
        return failed(*why);
    if (!std::get<std::optional<DecodedFile>>(hero))
        return failed(QStringLiteral("the save holds a game but no hero file"));
    auto heroFile = HeroFile::read(std::get<std::optional<DecodedFile>>(hero)->plain);
    if (const QString* why = std::get_if<QString>(&heroFile))
        return failed(*why);
    save.m_hero = std::get<HeroFile>(std::move(heroFile));

    // Only a change needs the port's copy of the items: it is taken now, as
    // the save is now, and decoded by the first change.
    const InnerFiles::Read heroItems = files.read("heroitems");
    if (const QString* why = std::get_if<QString>(&heroItems))
        return failed(*why);
    // When the read gives neither a reason nor bytes, both heroitems members stay empty and
    // isPortSave() is false.
    if (const QByteArray* encoded = std::get_if<QByteArray>(&heroItems))
        save.m_heroItemsEncoded = *encoded;
    save.m_contents = save.listing(save.copies());
    return save;
}

// Returns why not, or nothing when the copies are ready. It must run before copies() is called:
// until then m_heroItems is empty even for a port save, and the change would go on without that
// file. After one success it does nothing, and for a stash there is nothing to decode.
std::optional<QString> EditableSave::readForChange()
{
    if (m_heroItemsEncoded) {
        auto decoded = decodeAny(*m_heroItemsEncoded, "heroitems", {m_password});
        if (const QString* why = std::get_if<QString>(&decoded))
            return *why;
        auto parsed = HeroItemsFile::read(std::get<DecodedFile>(decoded).plain);
        if (const QString* why = std::get_if<QString>(&parsed))
            return *why;
        // The two flags differ here, so the file's game is the opposite of the save's, which is
        // how the message names it.
        if (std::get<HeroItemsFile>(parsed).hellfire() != m_game->hellfire())
            return QStringLiteral("the heroitems file holds %1 items in a %2 save")
                .arg(gameName(!m_game->hellfire()), gameName(m_game->hellfire()));
        m_heroItems = std::get<HeroItemsFile>(std::move(parsed));
        // Dropped only now that every check has passed; after a failure the bytes stay, and the
        // next change meets the same reason again.
        m_heroItemsEncoded.reset();
    }
    return std::nullopt;
}

bool EditableSave::hellfire() const { return m_stash ? m_stash->hellfire() : m_game->hellfire(); }

bool EditableSave::shareware() const { return m_stash ? m_shareware : m_game->shareware(); }

SaveContents EditableSave::listing(const Copies& c) const
{
    // The listing comes from the stash or the `game` copy alone; `hero` and `heroitems` add
    // nothing to it.
    return c.stash ? c.stash->contents() : c.game->contents();
}

// Makes the copies this object's state and lists them anew, so that m_contents agrees with them.
// The path, password, snapshot and archive are not touched.
void EditableSave::adopt(const Copies& c)
{
    m_game = c.game;
    m_hero = c.hero;
    m_heroItems = c.heroItems;
    m_stash = c.stash;
    m_contents = listing(c);
}

// The occupied records, in the save's own numbering, against which put looks for a second copy of
// an item.
std::vector<QByteArray> EditableSave::liveRecords(std::optional<Spot> except) const
{
    std::vector<QByteArray> records;
    auto add = [&](Area area, int index, const QByteArray& r) {
        // An item about to be replaced cannot clash with the new one: putting an edited item back
        // on its own slot keeps its seed.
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
    // Bounded by the save's count, not by the size of the array, because slots past the count hold
    // no item of the hero.
    for (int i = 0; i < items.inventoryCount; ++i)
        add(Area::Inventory, i, items.inventory[std::size_t(i)]);
    for (int i = 0; i < BeltSlots; ++i)
        add(Area::Belt, i, items.belt[std::size_t(i)]);
    return records;
}

QByteArray EditableSave::storedRecord(const Place& slot) const
{
    // A place without an index becomes -1, which as size_t is the largest value, fails the bounds
    // test and gives an empty record.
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

// Settles the place, turns the record into the save's numbering, gives it a fresh seed if the save
// holds the same item, and commits. From there on two forms exist: `stored` goes into the copies,
// while `record` keeps the item files' numbering for the seed search and for the check after
// writing.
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
    // Identities are compared between `stored` and the other records, which share the save's
    // numbering; `record` may number its base item differently.
    auto identityOf = [this](const QByteArray& r) { return ItemRecord(r, hellfire()).identity(); };
    auto taken = [&](const ItemIdentity& id) {
        return std::any_of(others.begin(), others.end(), [&](const QByteArray& r) { return identityOf(r) == id; });
    };
    const std::uint32_t oldSeed = identityOf(stored).seed;
    std::uint32_t newSeed = oldSeed;
    bool sameItem = true, wasGenuine = false;
    if (taken(identityOf(stored))) {
        // Read only, from the search's threads.
        std::vector<std::uint32_t> seeds;
        // Collects the seeds of all other items, not just of the same one, so a fresh seed is new
        // to the whole save.
        for (const QByteArray& r : others)
            seeds.push_back(identityOf(r).seed);
        auto seedTaken = [&seeds](std::uint32_t seed) { return std::find(seeds.begin(), seeds.end(), seed) != seeds.end(); };
        // The port names an identified magic item after what its seed makes,
        // and New Game remakes every item from its seed: the fresh seed is
        // one of which the game makes the same item.
        const bool port = isStash() || isPortSave();
        generate::Rules rules(hellfire() ? Game::Hellfire : Game::Diablo, port ? generate::Engine::Port : generate::Engine::Original,
                              false, shareware());
        // A stash has no hero, so its rules keep their default hero values.
        if (m_hero)
            rules.hero = heroValuesOf(*m_hero);
        generate::SameItemSearch search;
        search.seconds = safety.sameItemSeconds;
        search.taken = seedTaken;
        search.portRecord = port;
        // The search looks straight at the bytes of `record` without a copy, so the seed may be
        // written there only after it is over.
        const generate::SameItemSeed fresh = generate::sameItemSeed(
            {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, rules, search);
        wasGenuine = fresh.wasGenuine;
        if (fresh.seed) {
            newSeed = *fresh.seed;
        } else {
            // Nothing has been written yet. The flag tells the caller that this refusal is one
            // that evenAnotherItem lifts, and wasGenuine what that would cost.
            if (!safety.evenAnotherItem) {
                ChangeResult r = refused(QStringLiteral(
                    "the save holds the same item (seed, creation info and base item), and no fresh seed found in %1 "
                    "seconds makes the game make this item again: of any other seed it makes another item%2")
                    .arg(safety.sameItemSeconds)
                    .arg(wasGenuine ? QStringLiteral(", and this one would no longer be genuine") : QString()));
                r.anotherItem = true;
                r.wasGenuine = wasGenuine;
                return r;
            }
            // The upper bound is exclusive, so seeds run from 1 to 0x7FFFFFFE: never zero, and
            // positive as a signed 32-bit number. Draws again while another item has the seed.
            do
                newSeed = QRandomGenerator::global()->bounded(1u, 0x7FFFFFFFu);
            while (seedTaken(newSeed));
            // A seed drawn at random may still make the same item.
            sameItem = generate::makesSameItem(
                {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, rules, port, newSeed);
        }
        // Both forms need the new seed: `stored` is what the save gets, and `record` is what the
        // read-back must find in the slot. With only one changed, the two would disagree.
        qToLittleEndian(newSeed, stored.data() + field::Seed);
        qToLittleEndian(newSeed, record.data() + field::Seed);
    }

    // The change is made on copies, so a refusal or failure before the write leaves this object as
    // it was.
    Copies c = copies();
    placeIn(c, stored, spot);
    ChangeResult result = commit(c, slotName(spot.area, spot.index), record, safety);
    // A change that was not written reports no new seed, since the save still has its old items.
    if (result.done() && newSeed != oldSeed) {
        result.seedChanged = true;
        result.oldSeed = oldSeed;
        result.newSeed = newSeed;
        result.sameItem = sameItem;
        result.wasGenuine = wasGenuine;
    }
    return result;
}

QString seedChangeText(const ChangeResult& r)
{
    if (!r.seedChanged)
        return QString();
    const QString seeds = QStringLiteral("the save held the same item (seed, creation info and base item); the new one's seed %1 "
                                         "became %2, so that the game does not destroy one as a copy")
                              .arg(r.oldSeed)
                              .arg(r.newSeed);
    if (r.sameItem)
        return seeds + QStringLiteral(", and the game makes the same item of it");
    // Reached only when the game would make something else of the new seed; the loss of
    // genuineness is added just for an item that was genuine before.
    return seeds + QStringLiteral("; the game makes another item of the new seed and names it otherwise")
        + (r.wasGenuine ? QStringLiteral(": no longer genuine") : QString());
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
    // No record is passed, as there is none to look for in the emptied slot; the slot's name only
    // says where the item was.
    return commit(c, slotName(slot.area, *slot.index), std::nullopt, safety);
}

// Takes the item out of the copies, settles the new place on a scratch save without it, and
// commits both steps as one write, so no save is ever written with the item missing.
ChangeResult EditableSave::move(const Place& from, const Place& to, const Safety& safety)
{
    if (!from.index)
        return refused(QStringLiteral("%1 is not an item's slot").arg(placeName(from)));
    const SavedItem* item = findSlot(m_contents, slotName(from.area, *from.index));
    if (!item)
        return refused(QStringLiteral("%1 holds no item").arg(slotName(from.area, *from.index)));
    // The same item in two forms: `record` in the item files' numbering for the rules and the
    // read-back, `stored` byte for byte as the save has it. Both are taken before takeOut empties
    // the slot.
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
    // The scratch save now sees the old cells as free: an item two cells wide can move one column
    // to the right, although it overlaps itself there.
    without.adopt(c);
    // Replacing is off, so a move needs a free place and does not push out another item.
    auto resolved = without.resolve(record, to, false);
    if (const QString* why = std::get_if<QString>(&resolved))
        return refused(*why);
    const Spot spot = std::get<Spot>(resolved);
    without.placeIn(c, stored, spot);
    // Called on this object, not on the scratch save, which served only to settle the place and is
    // dropped here.
    return commit(c, slotName(spot.area, spot.index), record, safety);
}

} // namespace vandrel::saves
