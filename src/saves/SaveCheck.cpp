/*
 * Reads a save from disk and reports where its inner files contradict each other or hold items the
 * games would clear, reject or make differently. checkSave opens and lists the save and judges its
 * archive; a stash takes a branch of its own and returns there, while a hero's save has its
 * `hero`, `game` and `heroitems` files decoded and passed to checkHeroFiles. Both functions work
 * through a Checker that appends to one shared SaveCheck. The hero file has to be decoded first,
 * because the password that opens it is used for the inner files read after it. A hero file that
 * cannot be read ends the check with an error, whereas damage in `game` or `heroitems` becomes a
 * finding and the checks go on.
 */
#include "saves/SaveCheck.h"

#include "saves/DecodedInnerFile.h"

#include "generate/Compare.h"
#include "generate/Maker.h"
#include "saves/GameFile.h"
#include "saves/HeroFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemNumbering.h"
#include "saves/ItemRecord.h"
#include "saves/ItemRules.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveArchive.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"
#include "saves/StashFile.h"
#include "saves/StashNames.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

namespace vandrel::saves {

namespace {

namespace flag = generate::create_flag;

// The slot given to findings that belong to no single item or cell.
const QString WholeSave = QStringLiteral("save");

// Yields the file's bytes, or one line saying why not. The caller tells the two apart by the
// variant's type, so an empty file is still a success here.
std::variant<QByteArray, QString> readBounded(const QString& path)
{
    QFile f(path);
    // A failed open is told as a missing file or as the system's own error, such as a lack of
    // permission.
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? f.errorString() : QStringLiteral("no such file");
    if (f.size() > SaveArchive::MaxSize)
        return QStringLiteral("larger than any saved game");
    // The read has its own limit, so no more than MaxSize + 1 bytes come into memory even if the
    // file grows after size() was asked.
    QByteArray bytes = f.read(SaveArchive::MaxSize + 1);
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    return bytes;
}

// Describes an item by the three values that also make up its identity in the duplicate check. The
// creation info is padded to four hexadecimal digits, so 0x1e shows as 0x001e.
QString packedText(const PackedItem& p)
{
    if (p.isEmpty())
        return QStringLiteral("no item");
    return QStringLiteral("seed %1, base index %2, creation info 0x%3")
        .arg(p.seed())
        .arg(p.baseIndex())
        .arg(p.createInfo(), 4, 16, QLatin1Char('0'));
}

// The first of the packed fields in which two packed items differ.
QString firstDifference(const PackedItem& a, const PackedItem& b)
{
    // Pairs a field's printed name with a captureless lambda, which converts to a plain function
    // pointer and so lets the table below be constexpr.
    struct Named {
        const char* name;
        int (*get)(const PackedItem&);
    };
    // The order decides which difference is told when several fields differ: creation info comes
    // before quality, and quality before value.
    static constexpr Named Fields[] = {
        {"seed", [](const PackedItem& p) { return int(p.seed()); }},
        {"creation info", [](const PackedItem& p) { return int(p.createInfo()); }},
        {"base index", [](const PackedItem& p) { return int(p.baseIndex()); }},
        {"identified flag", [](const PackedItem& p) { return int(p.identified()); }},
        {"quality", [](const PackedItem& p) { return p.quality(); }},
        {"durability", [](const PackedItem& p) { return p.durability(); }},
        {"maximum durability", [](const PackedItem& p) { return p.maxDurability(); }},
        {"charges", [](const PackedItem& p) { return p.charges(); }},
        {"maximum charges", [](const PackedItem& p) { return p.maxCharges(); }},
        {"value", [](const PackedItem& p) { return int(p.value()); }},
        {"port's flags", [](const PackedItem& p) { return int(p.portFlags()); }},
    };
    // With another seed or base, or with one side empty, these are different items and a single
    // field would mislead. The empty string makes copyFinding describe both items in full instead.
    if (a.isEmpty() != b.isEmpty() || a.seed() != b.seed() || a.baseIndex() != b.baseIndex())
        return QString();
    for (const Named& f : Fields)
        if (f.get(a) != f.get(b))
            return QStringLiteral("%1 %2, not %3").arg(QLatin1String(f.name)).arg(f.get(a)).arg(f.get(b));
    return QString();
}

} // namespace

// The port's multiplayer check of an item's creation info: what no game
// makes there is unusable in the player's hands and gets the player
// turned away by the others.  Levels that need the game's monster table
// to judge are taken as they are.
std::optional<QString> multiplayerRejects(const ItemRecord& r)
{
    // The tests run from the broadest to the narrowest, and the first that fails gives the reason.
    // Those after the vendor test may assume exactly one vendor bit.
    const int info = r->createInfo;
    // Empty slots, gold, ears and items without creation info pass untested.
    if (r.isEmpty() || r.isGold() || r->baseIndex == EarIndex || info == 0)
        return std::nullopt;
    if (info & flag::Pregen)
        return QStringLiteral("its creation info 0x%1 says it was placed with a level, which no item a player carries is")
            .arg(info, 4, 16, QLatin1Char('0'));
    const int town = info & flag::Town;
    // No vendor bit means the item was not bought, and the level and price limits below are for
    // vendors alone.
    if (town == 0)
        return std::nullopt;
    // Subtracting one and masking removes the lowest set bit, so anything left means a second
    // vendor: binary 1100 & 1011 leaves 1000, while a lone 0100 & 0011 leaves 0.
    if ((town & (town - 1)) != 0)
        return QStringLiteral("its creation info 0x%1 names more than one vendor").arg(info, 4, 16, QLatin1Char('0'));
    const int level = info & flag::Level;
    const bool boy = town == flag::Boy;
    const int maxLevel = boy ? 50 : 30; // Wirt sells up to the hero's level
    if (level > maxLevel)
        return QStringLiteral("a vendor's item of level %1; vendors sell up to level %2").arg(level).arg(maxLevel);
    // The lowest of the port's flags raises the price limit to 200000 for the boy and the other
    // vendors alike; without it the boy's limit is 90000 and the others' 140000.
    const bool hellfireMade = (r->portFlags & 1) != 0;
    const int maxPrice = hellfireMade ? 200000 : boy ? 90000 : 140000;
    // Healer's items have a level limit but no price limit. A value equal to the limit passes.
    if (town != flag::Healer && r->identifiedValue > maxPrice)
        return QStringLiteral("a vendor's item worth %1 gold; that vendor sells nothing above %2").arg(r->identifiedValue).arg(maxPrice);
    return std::nullopt;
}

namespace {

// Holds the single checks, each of which appends to the report it was given and returns nothing.
// Findings stand in the order the checks are called. The methods keep no state of their own
// between calls, so several Checkers can write to one report in turn, as checkSave and
// checkHeroFiles do.
class Checker {
public:
    // Both arguments are kept by reference and must outlive the Checker.
    Checker(SaveCheck& report, const CheckOptions& options) : m_report(report), m_options(options) {}

    // Takes `text` by value because it is altered in place. Slot and kind are stored as given, so
    // they have to be built from fixed words and numbers, not from text in the save.
    void add(const QString& slot, const QString& kind, QString text)
    {
        // A finding is one line, whatever a stranger wrote into an item's
        // name: its control characters show as the replacement character.
        for (QChar& c : text)
            if (c.category() == QChar::Other_Control)
                c = QChar::ReplacementCharacter;
        m_report.findings.push_back({slot, kind, std::move(text)});
    }

    // Every inner file the games decode with the save's password: the level
    // files a single-player save keeps.
    void checkLevelFiles(const InnerFiles& files, std::string_view password)
    {
        // Goes through 4 x 25 names, perml00 to temps24. A file the save does not have reads as an
        // empty optional and is passed over; the decoded bytes are dropped, as only the failure to
        // decode matters here.
        for (const char* prefix : {"perml", "perms", "templ", "temps"})
            for (int level = 0; level <= 24; ++level) {
                // Level numbers have two digits in the names: 7 becomes perml07.
                const QByteArray name = QByteArray(prefix) + QByteArray::number(level).rightJustified(2, '0');
                auto read = readInner(files, name.constData(), {password});
                if (const QString* why = std::get_if<QString>(&read))
                    add(WholeSave, finding::Archive, *why);
            }
    }

    // The slots of `game` (when the save has one), the packed `hero` and the
    // port's `heroitems`: the same item in each, slot by slot.
    void checkCopies(const GameFile* game, const HeroFile& hero, const std::optional<HeroItems>& heroItems, bool port)
    {
        // The full records to compare with: the game file's when there is one, or else the port's.
        const std::optional<HeroItems> records = game ? std::optional(game->items()) : heroItems;
        // The count comes from a file that may be damaged, and it bounds the indexes into the
        // inventory arrays below. A count of -1 visits no item and 1000 visits InventoryCells;
        // checkInventory is what reports such a count.
        const int count = std::clamp(game ? records->inventoryCount : hero.inventoryCount(), 0, InventoryCells);
        // Compares one slot across the files. `pick` takes the same slot out of whichever set of
        // records it is handed, so one lambda serves the body, the inventory and the belt.
        auto slot = [&](Area area, int index, const PackedItem& packed, auto pick) {
            const QString name = slotName(area, index);
            // A full record holds more than a packed item, so records are packed first and the
            // comparison is made on the fields both forms have.
            const PackedItem gameSide = recordPacked(records ? pick(*records) : QByteArray(), port);
            if (game) {
                // Two empty slots agree even if their packed forms are not equal.
                if (packed != gameSide && !(packed.isEmpty() && gameSide.isEmpty()))
                    copyFinding(name, QStringLiteral("hero"), packed, QStringLiteral("game"), gameSide);
            }
            // With a game file both others are measured against it, so a slot where `hero` and
            // `heroitems` agree but `game` differs gives two findings.
            if (heroItems && game) {
                const PackedItem portSide = recordPacked(pick(*heroItems), port);
                if (portSide != gameSide && !(portSide.isEmpty() && gameSide.isEmpty()))
                    copyFinding(name, QStringLiteral("heroitems"), portSide, QStringLiteral("game"), gameSide);
            } else if (heroItems) {
                // Without `game` the port lays a `heroitems` record over the
                // item it makes from the packed one only when their seeds agree.
                const PackedItem portSide = recordPacked(pick(*heroItems), port);
                // Differences other than the seed are expected here, since the record then
                // replaces the item made from the packed form.
                if (!packed.isEmpty() && !portSide.isEmpty() && portSide.seed() != packed.seed())
                    copyFinding(name, QStringLiteral("heroitems"), portSide, QStringLiteral("hero"), packed);
            }
        };
        for (int i = 0; i < BodySlots; ++i)
            slot(Area::Body, i, hero.body(i), [i](const HeroItems& h) { return h.body[std::size_t(i)]; });
        for (int i = 0; i < count; ++i)
            slot(Area::Inventory, i, hero.inventory(i), [i](const HeroItems& h) { return h.inventory[std::size_t(i)]; });
        for (int i = 0; i < BeltSlots; ++i)
            slot(Area::Belt, i, hero.belt(i), [i](const HeroItems& h) { return h.belt[std::size_t(i)]; });
    }

    // Words a disagreement in one of two ways. If the same item differs in a field, the text is
    // like "the hero file's value 40, not 50 as in the game file"; if the items are different
    // ones, both are described. `one` has to belong to `oneFile`, or the sentence names the wrong
    // file.
    void copyFinding(const QString& slot, const QString& oneFile, const PackedItem& one, const QString& otherFile,
                     const PackedItem& other)
    {
        const QString field = firstDifference(one, other);
        if (!field.isEmpty())
            add(slot, finding::Copies, QStringLiteral("the %1 file's %2 as in the %3 file").arg(oneFile, field, otherFile));
        else
            add(slot, finding::Copies,
                QStringLiteral("the %1 file holds %2; the %3 file %4").arg(oneFile, packedText(one), otherFile, packedText(other)));
    }

    // Brings a full record to packed form. A missing record and a record of no item both become
    // the empty packed item, and the length is tested first so that isEmptyRecord gets no empty
    // array.
    static PackedItem recordPacked(const QByteArray& record, bool port)
    {
        return record.isEmpty() || isEmptyRecord(record) ? PackedItem::empty() : PackedItem::fromRecord(record, port);
    }

    // The inventory's count and grid: `game`'s against `hero`'s, and each
    // against the items.  `present(i)` says whether inventory item i holds an
    // item; `footprint(i)` the cells its picture needs, when known.
    void checkInventory(const GameFile* game, const HeroFile& hero, bool hellfire)
    {
        // The hero file's count and grid are the starting point, and the game file's take their
        // place below once the two have been compared. The later tests thus run on a single count
        // and grid.
        const int heroCount = hero.inventoryCount();
        InventoryGrid grid{};
        for (int cell = 0; cell < InventoryCells; ++cell)
            grid[std::size_t(cell)] = hero.gridCell(cell);
        int count = heroCount;
        std::optional<HeroItems> items;
        if (game) {
            items = game->items();
            count = items->inventoryCount;
            if (items->inventoryCount != heroCount)
                add(WholeSave, finding::Count, QStringLiteral("the game file counts %1 inventory items, the hero file %2")
                    .arg(items->inventoryCount).arg(heroCount));
            for (int cell = 0; cell < InventoryCells; ++cell)
                if (items->grid[std::size_t(cell)] != grid[std::size_t(cell)]) {
                    // One differing cell is enough: when the items are laid out differently many
                    // cells differ, and a finding for each would bury the rest.
                    add(cellName(cell), finding::Grid, QStringLiteral("the game file's cell holds %1, the hero file's %2")
                        .arg(items->grid[std::size_t(cell)]).arg(grid[std::size_t(cell)]));
                    break;
                }
            grid = items->grid;
        }
        // From here on `count` indexes the item arrays, so an impossible one has to end the check.
        // The comparison of the two files above has been reported by then.
        if (count < 0 || count > InventoryCells) {
            add(WholeSave, finding::Count, QStringLiteral("the inventory counts %1 items; it holds at most %2").arg(count).arg(InventoryCells));
            return;
        }
        // Must ask the same file the count came from, the game's records or the packed hero, or
        // the index could refer to another item.
        auto present = [&](int i) {
            return items ? !isEmptyRecord(items->inventory[std::size_t(i)]) : !hero.inventory(i).isEmpty();
        };
        for (int i = 0; i < count; ++i)
            if (!present(i))
                add(slotName(Area::Inventory, i), finding::Count, QStringLiteral("counted among the inventory's items, but empty"));
        // A cell holds 0 for nothing, or an item's index plus one, with either sign. A cell of -3
        // gives n = 3 and names item 2, which is why the texts print n - 1.
        for (int cell = 0; cell < InventoryCells; ++cell) {
            const int value = grid[std::size_t(cell)];
            const int n = value < 0 ? -value : value;
            if (n == 0)
                continue;
            if (n > count)
                add(cellName(cell), finding::Grid, QStringLiteral("names inventory item %1; the inventory holds %2").arg(n - 1).arg(count));
            else if (!present(n - 1))
                add(cellName(cell), finding::Grid, QStringLiteral("names inventory item %1, which is empty").arg(n - 1));
        }
        // Now the other direction, from items to cells: an item without a rectangle is one that no
        // cell names.
        const auto rects = inventoryRects(grid, count);
        for (int i = 0; i < count; ++i) {
            if (!present(i))
                continue;
            const QString name = slotName(Area::Inventory, i);
            if (!rects[std::size_t(i)]) {
                add(name, finding::Grid, QStringLiteral("no cell of the grid shows it"));
                continue;
            }
            // The footprint is looked up from a full record, which the packed hero does not have,
            // so without a game file sizes are not compared.
            if (!items)
                continue;
            const auto needs = footprintOf(items->inventory[std::size_t(i)], hellfire);
            const CellRect& r = *rects[std::size_t(i)];
            // An unknown footprint gives no finding. Otherwise both sides must match exactly: an
            // item on 1 x 2 cells whose picture takes 2 x 2 is reported.
            if (needs && (needs->width != r.width || needs->height != r.height))
                add(name, finding::Grid, QStringLiteral("covers %1 x %2 cells; its picture takes %3 x %4")
                    .arg(r.width).arg(r.height).arg(needs->width).arg(needs->height));
        }
    }

    // Compares the hero's stated gold with the sum of the piles in the inventory. With a game file
    // its total is also compared with the hero file's, and the two tests are independent: 100 in
    // `game`, 90 in `hero` and piles of 80 give two findings.
    void checkGold(const GameFile* game, const HeroFile& hero, bool hellfire)
    {
        // A 64-bit sum, so that damaged piles with huge values cannot overflow it.
        qint64 piles = 0;
        if (game) {
            const HeroItems items = game->items();
            for (int i = 0; i < std::clamp(items.inventoryCount, 0, InventoryCells); ++i)
                piles += ItemRecord(items.inventory[std::size_t(i)], hellfire).goldAmount();
            if (game->gold() != qint64(hero.gold()))
                add(WholeSave, finding::Gold, QStringLiteral("the game file gives the hero %1 gold, the hero file %2").arg(game->gold()).arg(hero.gold()));
            if (game->gold() != piles)
                add(WholeSave, finding::Gold, QStringLiteral("the hero has %1 gold and the piles hold %2").arg(game->gold()).arg(piles));
            return;
        }
        // Without full records the piles are the packed items of base index 0, whose value is the
        // amount. Empty slots are ruled out first, as their base index means nothing.
        for (int i = 0; i < std::clamp(hero.inventoryCount(), 0, InventoryCells); ++i)
            if (const PackedItem p = hero.inventory(i); !p.isEmpty() && p.baseIndex() == 0)
                piles += p.value();
        if (qint64(hero.gold()) != piles)
            add(WholeSave, finding::Gold, QStringLiteral("the hero has %1 gold and the piles hold %2").arg(hero.gold()).arg(piles));
    }

    // What the items themselves are: what the port clears, what the
    // multiplayer check rejects, edited items and duplicates.
    void checkItems(const SaveContents& contents, const std::optional<generate::Hero>& heroValues, bool port)
    {
        const Game game = contents.hellfire ? Game::Hellfire : Game::Diablo;
        // The rules follow the save's own mode. CheckOptions::multiplayer does not reach them: it
        // adds the multiplayer check below but does not change what an item is compared with.
        generate::Rules rules(game, port ? generate::Engine::Port : generate::Engine::Original, contents.multiplayer,
                              contents.shareware);
        rules.hero = heroValues;
        const bool multiplayer = contents.multiplayer || m_options.multiplayer;
        std::map<ItemIdentity, QString> seen;
        for (const SavedItem& item : contents.items) {
            // Counts what the listing holds, before any test can skip the item.
            ++m_report.items;
            const ItemRecord r(item.record, contents.hellfire);
            std::optional<QString> cleared;
            // The first reason found is kept, so an item gets at most one finding of this kind.
            // Whether the record can be stored at all is asked before the shareware limits and the
            // port's own deletions.
            if (const auto stored = recordForSave(item.record, SaveNumbering::of(contents)); const QString* why = std::get_if<QString>(&stored))
                cleared = *why;
            else if (const auto shareware = sharewareClears(item.record, contents.hellfire, contents.shareware))
                cleared = *shareware;
            else if (const auto deleted = portWouldDelete(item.record, contents.hellfire))
                cleared = QStringLiteral("the port clears it on load: %1").arg(*deleted);
            if (cleared)
                add(item.slot, finding::Cleared, *cleared);
            if (multiplayer)
                if (const auto why = multiplayerRejects(r))
                    add(item.slot, finding::Multiplayer, *why);
            // An item the port clears is gone whatever it holds; what makes it
            // differ from the game's item is said by why it goes.
            if (!item.regenerated && !cleared) {
                // Makes the item again from what its record says and compares the two; port and
                // original records each have their own verifier. The view points into item.record,
                // so it is valid just for this call.
                const generate::Verdict verdict = (port ? generate::verifyPortRecord : generate::verifyRecord)(
                    {reinterpret_cast<const std::uint8_t*>(item.record.constData()), std::size_t(item.record.size())}, rules);
                // One finding per item, with the first difference alone. An ear is left out even
                // when it differs.
                if (verdict.outcome == generate::Outcome::Made && !verdict.ear && !verdict.differences.empty()) {
                    ++m_report.edited;
                    add(item.slot, finding::Edited, QString::fromStdString(verdict.differences.front().sentence()));
                } else if (verdict.outcome == generate::Outcome::OutsideTables) {
                    ++m_report.edited;
                    add(item.slot, finding::Edited, QString::fromStdString(verdict.summary()));
                }
            }
            if (r.isEmpty())
                continue;
            // emplace leaves an existing entry alone, so each later copy is reported against the
            // first slot: three equal items give two findings, both naming the first. Empty
            // records were skipped above, or they would count as copies of each other.
            const auto [at, fresh] = seen.emplace(r.identity(), item.slot);
            if (!fresh)
                add(item.slot, finding::Duplicate, QStringLiteral("the same item as %1 (seed, base index and creation info)").arg(at->second));
        }
    }

    // The stash's cells as the inventory's: every cell names a live item,
    // and every item shows on one page as one rectangle its picture fills.
    void checkStashGrid(const StashFile& stash)
    {
        const std::vector<QByteArray>& items = stash.items();
        const int count = int(items.size());
        // What the cells say about one item: the pages it appears on, its number of cells and the
        // smallest box around them. The box starts inside out, so the first cell sets all four
        // sides.
        struct Cells {
            std::vector<int> pages;
            int cells = 0, left = StashColumns, top = StashRows, right = -1, bottom = -1;
        };
        // Indexed like `items`, so a cell value v belongs to entry v - 1.
        std::vector<Cells> seen(static_cast<std::size_t>(count));
        for (const StashFile::Page& page : stash.pages()) {
            const int number = int(page.number);
            for (int c = 0; c < StashColumns * StashRows; ++c) {
                const int value = page.cells[std::size_t(c)];
                // Stash cells run down the columns, unlike the inventory's, which run along the
                // rows: cell StashRows is the top of the second column.
                const int x = c / StashRows, y = c % StashRows;
                if (value == 0)
                    continue;
                const QString at = QStringLiteral("stash@%1").arg(number);
                // Has to come before the lookups below, which use value - 1 as an index.
                if (value > count) {
                    add(at, finding::Grid, QStringLiteral("cell %1,%2 names stash item %3; the stash holds %4")
                        .arg(x).arg(y).arg(value - 1).arg(count));
                    continue;
                }
                if (isEmptyRecord(items[std::size_t(value - 1)])) {
                    add(at, finding::Grid, QStringLiteral("cell %1,%2 names stash item %3, which is empty").arg(x).arg(y).arg(value - 1));
                    continue;
                }
                Cells& s = seen[std::size_t(value - 1)];
                // Pages are visited one after another, so looking at the last number is enough to
                // list a page once however many of its cells name the item.
                if (s.pages.empty() || s.pages.back() != number)
                    s.pages.push_back(number);
                // Once a second page shows the item its box is no longer used, and mixing cells of
                // two pages would make it meaningless.
                if (s.pages.size() > 1)
                    continue;
                ++s.cells;
                s.left = std::min(s.left, x);
                s.top = std::min(s.top, y);
                s.right = std::max(s.right, x);
                s.bottom = std::max(s.bottom, y);
            }
        }
        // Judges each live item by what was gathered, with the worst damage first: shown nowhere,
        // shown on several pages, not a rectangle, wrong size. An item gets at most one of these
        // findings, because each test relies on those before it having passed.
        for (int i = 0; i < count; ++i) {
            if (isEmptyRecord(items[std::size_t(i)]))
                continue;
            const Cells& s = seen[std::size_t(i)];
            const QString name = slotName(Area::Stash, i);
            if (s.pages.empty()) {
                add(name, finding::Grid, QStringLiteral("no cell of the stash shows it"));
                continue;
            }
            if (s.pages.size() > 1) {
                QStringList pages;
                for (const int p : s.pages)
                    pages << QString::number(p);
                add(name, finding::Grid, QStringLiteral("shown on pages %1 of the stash").arg(pages.join(QLatin1String(", "))));
                continue;
            }
            const int width = s.right - s.left + 1, height = s.bottom - s.top + 1;
            // A full rectangle has as many cells as its box. Cells 0,0, 1,0 and 0,1 span a box of
            // 2 x 2 = 4 but number 3, so one is missing.
            if (s.cells != width * height) {
                add(name, finding::Grid, QStringLiteral("its %1 cells on page %2 are not one rectangle: another item holds a cell of it")
                    .arg(s.cells).arg(s.pages.front()));
                continue;
            }
            const auto needs = footprintOf(items[std::size_t(i)], stash.hellfire());
            if (needs && (needs->width != width || needs->height != height))
                add(name, finding::Grid, QStringLiteral("covers %1 x %2 cells; its picture takes %3 x %4")
                    .arg(width).arg(height).arg(needs->width).arg(needs->height));
        }
    }

    // Gives column, then row. Cells count along the rows, so with ten columns cell 12 is
    // inventory@2,1.
    static QString cellName(int cell)
    {
        return QStringLiteral("inventory@%1,%2").arg(cell % InventoryColumns).arg(cell / InventoryColumns);
    }

private:
    SaveCheck& m_report;
    const CheckOptions& m_options;
};

struct Mode {
    std::string_view password;
    bool shareware, multiplayer;
};
// checkSave picks entries by number, so the order is fixed: add 2 for multiplayer and 1 for
// shareware.
constexpr Mode Modes[] = {{SinglePlayerPassword, false, false},
                          {SharewareSinglePlayerPassword, true, false},
                          {MultiPlayerPassword, false, true},
                          {SharewareMultiPlayerPassword, true, true}};

} // namespace

// The variant holds a string when there is nothing to report on; a report with no findings means
// the checks found nothing.
std::variant<SaveCheck, QString> checkSave(const QString& path, const CheckOptions& options)
{
    auto opened = openInnerFiles(path);
    if (const QString* why = std::get_if<QString>(&opened))
        return *why;
    // `opened` owns the files and `listed` the contents; the references taken here and below are
    // valid as long as those two locals live.
    const InnerFiles& files = *std::get<std::unique_ptr<InnerFiles>>(opened);
    auto listed = readSave(path, files);
    if (const QString* why = std::get_if<QString>(&listed))
        return *why;
    const SaveContents& contents = std::get<SaveContents>(listed);

    SaveCheck report;
    Checker check(report, options);
    // The archive is read a second time as raw bytes, because its layout is judged apart from
    // whether its inner files can be reached.
    auto bytes = readBounded(path);
    if (const QString* why = std::get_if<QString>(&bytes))
        return *why;
    // The save was already listed, so a layout fault is a finding and the checks go on.
    if (auto archive = SaveArchive::read(std::get<QByteArray>(std::move(bytes))); const QString* why = std::get_if<QString>(&archive))
        check.add(WholeSave, finding::Archive, *why);

    if (isStashFileName(path)) {
        // The listing read the stash's items; its damage is cells and pages.
        const bool hellfire = contents.hellfire;
        // A stash file can hold a single-player and a multiplayer stash, each under its own
        // password. Either may be absent, and damage in one does not keep the other from being
        // checked.
        for (const auto& [name, mode] : {std::pair{"spstashitems", Modes[contents.shareware ? 1 : 0]},
                                         std::pair{"mpstashitems", Modes[contents.shareware ? 3 : 2]}}) {
            auto read = readInner(files, name, {mode.password});
            if (const QString* why = std::get_if<QString>(&read)) {
                check.add(WholeSave, finding::Archive, *why);
                continue;
            }
            if (const auto& decoded = std::get<std::optional<DecodedFile>>(read)) {
                auto stash = StashFile::read(decoded->plain, hellfire, contents.shareware);
                // The three cases are exclusive: the grid is walked only when the stash parsed and
                // its pages are sound, since checkStashGrid depends on both.
                if (const QString* why = std::get_if<QString>(&stash))
                    check.add(WholeSave, finding::Archive, *why);
                else if (const auto damage = std::get<StashFile>(stash).pageDamage())
                    check.add(QStringLiteral("stash"), finding::Grid, *damage);
                else
                    check.checkStashGrid(std::get<StashFile>(stash));
            }
        }
        // A stash belongs to the port and to no one hero, hence the port's rules and no hero
        // values.
        check.checkItems(contents, std::nullopt, true);
        return report;
    }

    if (const auto why = heroSaveNameMismatch(path, contents.hellfire, contents.shareware))
        check.add(WholeSave, finding::Name, *why);

    // The password the hero file opens with says the mode of play.
    auto heroRead = readInner(files, "hero",
                              {Modes[0].password, Modes[1].password, Modes[2].password, Modes[3].password});
    // Without the hero file neither the password nor the packed items are known, so this and the
    // next two failures end the check.
    if (const QString* why = std::get_if<QString>(&heroRead))
        return *why;
    const std::optional<DecodedFile>& heroPlain = std::get<std::optional<DecodedFile>>(heroRead);
    if (!heroPlain)
        return QStringLiteral("the save holds a game but no hero file");
    auto heroFile = HeroFile::read(heroPlain->plain);
    if (const QString* why = std::get_if<QString>(&heroFile))
        return *why;
    const HeroFile& hero = std::get<HeroFile>(heroFile);

    // Stays empty both when the save has no game file and when that file cannot be read. In the
    // second case the reason is reported and the later checks go by the hero file alone.
    std::optional<GameFile> game;
    if (auto read = readInner(files, "game", {heroPlain->password}); const QString* why = std::get_if<QString>(&read))
        check.add(WholeSave, finding::Archive, *why);
    else if (const auto& decoded = std::get<std::optional<DecodedFile>>(read)) {
        auto parsed = GameFile::read(decoded->plain);
        if (const QString* why = std::get_if<QString>(&parsed))
            check.add(WholeSave, finding::Archive, *why);
        else
            game = std::get<GameFile>(std::move(parsed));
    }
    std::optional<HeroItems> heroItems;
    bool port = false;
    if (auto read = readInner(files, "heroitems", {heroPlain->password}); const QString* why = std::get_if<QString>(&read)) {
        check.add(WholeSave, finding::Archive, *why);
    } else if (const auto& decoded = std::get<std::optional<DecodedFile>>(read)) {
        // Set as soon as the file decodes, before it is parsed: its presence shows that the port
        // wrote the save, even if its records turn out to be unusable.
        port = true;
        auto parsed = HeroItemsFile::read(decoded->plain);
        if (const QString* why = std::get_if<QString>(&parsed))
            check.add(WholeSave, finding::Archive, *why);
        else if (std::get<HeroItemsFile>(parsed).hellfire() != contents.hellfire)
            check.add(WholeSave, finding::Archive, QStringLiteral("the heroitems file holds the other game's records"));
        else
            heroItems = std::get<HeroItemsFile>(parsed).items();
    }
    check.checkLevelFiles(files, heroPlain->password);
    checkHeroFiles(report, contents, game ? &*game : nullptr, hero, heroItems, port, options);
    return report;
}

void checkHeroFiles(SaveCheck& report, const SaveContents& contents, const GameFile* game, const HeroFile& hero,
                    const std::optional<HeroItems>& heroItems, bool port, const CheckOptions& options)
{
    // A second Checker on the same report, so these findings follow those checkSave has already
    // added.
    Checker check(report, options);
    check.checkCopies(game, hero, heroItems, port);
    check.checkInventory(game, hero, contents.hellfire);
    check.checkGold(game, hero, contents.hellfire);
    // Only the packed hero is there, so items lost on load show as slots that are filled in the
    // hero file but missing from the listing.
    if (!game) {
        // The listing holds what the game makes of the packed slots; a slot
        // it makes nothing of is an item the game drops on load.
        auto made = [&](Area area, int index, const PackedItem& packed) {
            if (!packed.isEmpty() && !findSlot(contents, slotName(area, index)))
                check.add(slotName(area, index), finding::Cleared, QStringLiteral("the game makes nothing of its packed form"));
        };
        for (int i = 0; i < BodySlots; ++i)
            made(Area::Body, i, hero.body(i));
        // Clamped as in checkCopies, since the count is the file's own and bounds the index.
        for (int i = 0; i < std::clamp(hero.inventoryCount(), 0, InventoryCells); ++i)
            made(Area::Inventory, i, hero.inventory(i));
        for (int i = 0; i < BeltSlots; ++i)
            made(Area::Belt, i, hero.belt(i));
    }
    // The hero's own values go into the rules by which each item is made again for comparison.
    check.checkItems(contents, heroValuesOf(hero), port);
}

} // namespace vandrel::saves
