// The new save of a hero taken to another game or mode: the packed hero and
// the port's records agreeing slot by slot, written as every save is.

#include "heroconvert/ConvertedSave.h"

#include "files/DurableFile.h"
#include "heroconvert/HeroAcrossGames.h"
#include "saves/GameFile.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemNumbering.h"
#include "saves/ItemRecord.h"
#include "saves/RunningGame.h"
#include "saves/SaveArchive.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace vandrel::heroconvert {

namespace {

// The stems of the names the games give heroes' saves; each says a mode.
struct Stem {
    const char* text;
    bool shareware, multiplayer;
};
// Compared with the start of a lower-cased name, so these texts must be lower case. The game is
// not among the fields, because whyNotTarget judges it by the extension.
constexpr std::array<Stem, 5> Stems{{{"single_", false, false},
                                     {"multi_", false, true},
                                     {"spawn", true, false},
                                     {"share_", true, true},
                                     {"hrinfo_", false, true}}};

} // namespace

// An item's packed form goes into the hero and its record into the items file under the same
// index, so any change to one must be made to the other. Slots are blanked first, then items with
// known places are written, then the unplaced ones, and last the count, grid and gold that follow
// from them. std::get throws if a step refuses its input, so the plan has to be one made for this
// source.
ConvertedFiles convertedFiles(const SourceHero& source, const ConversionPlan& plan, bool keepInVault)
{
    const GameMode to = plan.to;
    const saves::SaveNumbering numbering{to.hellfire, to.shareware};
    const int size = to.hellfire ? 372 : 368;
    saves::HeroFile hero = std::get<saves::HeroFile>(saves::HeroFile::read(heroBytesFor(source.hero, to)));
    saves::HeroItems items;
    items.body.fill(saves::emptyRecord(size));
    items.inventory.fill(saves::emptyRecord(size));
    items.belt.fill(saves::emptyRecord(size));
    for (int i = 0; i < saves::BodySlots; ++i)
        hero.setBody(i, saves::PackedItem::empty());
    for (int i = 0; i < saves::BeltSlots; ++i)
        hero.setBelt(i, saves::PackedItem::empty());
    // The port packs only the live inventory entries and leaves the rest zero.
    for (int i = 0; i < saves::InventoryCells; ++i)
        hero.setInventory(i, saves::PackedItem::zero());

    qint64 gold = 0;
    // Both the next free inventory entry and the number filled, which keeps the entries
    // contiguous: if the second of three items goes to the vault, the third takes entry 1, not 2.
    int count = 0;
    std::vector<const ItemFate*> unplaced;
    for (const ItemFate& f : plan.items) {
        if (!plan.keeps(f, keepInVault))
            continue;
        // The planner settled only records the target numbers.
        const QByteArray stored = std::get<QByteArray>(saves::recordForSave(f.target, numbering));
        const saves::PackedItem packed = saves::PackedItem::fromRecord(stored, true);
        switch (f.area) {
        case saves::Area::Body:
            items.body[std::size_t(f.index)] = stored;
            hero.setBody(f.index, packed);
            break;
        case saves::Area::Belt:
            items.belt[std::size_t(f.index)] = stored;
            hero.setBelt(f.index, packed);
            break;
        case saves::Area::Inventory:
            // Held back until the items with known cells are marked; placed now, it could take
            // cells that belong to a later item.
            if (!f.cells) {
                unplaced.push_back(&f);
                continue;
            }
            items.inventory[std::size_t(count)] = stored;
            hero.setInventory(count, packed);
            // Needs count before it goes up, so that the cells are marked for the entry just
            // filled.
            saves::markInventory(items.grid, count, *f.cells);
            ++count;
            gold += saves::ItemRecord(stored, to.hellfire).goldAmount();
            break;
        case saves::Area::Stash: break;
        }
    }
    // An item the source's grid did not show goes where the game would put it.
    for (const ItemFate* f : unplaced) {
        const QByteArray stored = std::get<QByteArray>(saves::recordForSave(f->target, numbering));
        const auto size2 = saves::footprintOf(stored, to.hellfire).value_or(saves::Footprint{});
        // Worked out afresh for each item, because every one placed takes cells from the next.
        const auto rect = saves::takenCells(items.grid, count).firstFit(size2);
        if (!rect)
            continue;
        items.inventory[std::size_t(count)] = stored;
        hero.setInventory(count, saves::PackedItem::fromRecord(stored, true));
        saves::markInventory(items.grid, count, *rect);
        ++count;
        gold += saves::ItemRecord(stored, to.hellfire).goldAmount();
    }
    items.inventoryCount = count;
    // Copied after the last markInventory, so that the hero and the items file hold the same grid.
    for (int cell = 0; cell < saves::InventoryCells; ++cell)
        hero.setGridCell(cell, items.grid[std::size_t(cell)]);
    hero.setInventoryCount(count);
    // The sum of the entries written, not the source's figure, so a pile left out of the save is
    // not counted.
    hero.setGold(std::uint32_t(gold));

    // A blank file for the reader to parse before setItems fills it: one byte for the game, 1 for
    // Hellfire, then a zeroed record of the target's size for every body, inventory and belt slot.
    QByteArray plain(1, to.hellfire ? '\1' : '\0');
    plain += QByteArray(qsizetype(saves::BodySlots + saves::InventoryCells + saves::BeltSlots) * size, '\0');
    saves::HeroItemsFile heroItems = std::get<saves::HeroItemsFile>(saves::HeroItemsFile::read(plain));
    heroItems.setItems(items);
    return {hero.bytes(), heroItems.bytes()};
}

// Takes the first free name in the source's own folder, counting slots from 0: with 0 and 1 taken
// it gives slot 2, and nothing when all PortSlots names are in use.
std::optional<QString> freeTargetPath(const QString& sourcePath, GameMode to)
{
    const QDir folder = QFileInfo(sourcePath).absoluteDir();
    for (int n = 0; n < PortSlots; ++n) {
        const QString path = folder.filePath(saveFileName(to, n));
        // exists() follows links and is false for a dangling one, so links are tested for
        // separately and their names count as taken.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
    return std::nullopt;
}

std::optional<QString> whyNotTarget(const QString& path, GameMode to)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return QStringLiteral("%1 exists: a new save never replaces a file; give -o a name that is free").arg(path);
    // Lower-cased for the comparisons, so "Multi_" and "multi_" are judged alike; the messages
    // show the name as it was given.
    const QString name = info.fileName().toLower();
    if (!name.endsWith(extensionOf(to)))
        return QStringLiteral("a %1 save's name ends in %2, or the games read it as the other game's").arg(modeName(to), extensionOf(to));
    if (saves::isStashFileName(name))
        return QStringLiteral("%1 is a stash's name; a hero's save needs another").arg(info.fileName());
    // A name with none of the stems says no mode and passes. For a single player target, a name
    // starting with "multi_" meets a stem whose multiplayer flag differs and is refused.
    for (const Stem& stem : Stems)
        if (name.startsWith(QLatin1String(stem.text)) && (stem.shareware != to.shareware || stem.multiplayer != to.multiplayer))
            return QStringLiteral("the name %1 says another mode than %2: call it %3 or another name")
                .arg(info.fileName(), modeName(to), saveFileName(to, 0));
    return std::nullopt;
}

std::optional<QString> whyNotNow(const QString& path, GameMode to, const WriteOptions& options)
{
    // A check supplied in the options takes the place of the usual one.
    const auto running = options.runningGame ? options.runningGame() : saves::runningGame();
    if (running)
        return QStringLiteral("%1 is running: close the game first, so that it writes nothing over its saves meanwhile").arg(*running);
    return whyNotTarget(path, to);
}

std::optional<QString> writeConverted(const QString& path, const SourceHero& source, const ConversionPlan& plan,
                                      const WriteOptions& options)
{
    // Asked before anything is built, so a refusal here costs no work and touches no file.
    if (const auto why = whyNotNow(path, plan.to, options))
        return *why;

    const ConvertedFiles plain = convertedFiles(source, plan, options.keepInVault);
    const std::string_view password = passwordOf(plan.to);
    // Holds a reference, not a copy, so the ConvertedFiles above must live until readBack has made
    // its last comparison.
    struct Named {
        const char* name;
        const QByteArray& plain;
    };
    const std::array<Named, 2> named{{{"hero", plain.hero}, {"heroitems", plain.heroItems}}};
    std::vector<saves::InnerFile> files;
    for (const Named& n : named)
        files.push_back({n.name, saves::encodeInnerFile(n.plain, password)});
    const QByteArray bytes = saves::SaveArchive::create(files);

    // The written copy read back with our own reader: the layout the games
    // demand, every file decoding with the target's password to what was
    // meant; and the name still free at the last moment.
    auto readBack = [&](const std::filesystem::path& temporary) -> std::optional<QString> {
        QFile f(QFile::decodeName(temporary.c_str()));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the written save back: ") + f.errorString();
        // Asks for one byte more than the limit, so that a file too long by any amount is not cut
        // down to a length that could still match.
        QByteArray back = f.read(saves::SaveArchive::MaxSize + 1);
        // Has to come before back is moved into the archive reader below.
        if (back != bytes)
            return QStringLiteral("the written save differs from the save meant");
        auto archive = saves::SaveArchive::read(std::move(back));
        if (const QString* why = std::get_if<QString>(&archive))
            return QStringLiteral("the written save does not read back: ") + *why;
        for (const Named& n : named) {
            const auto stored = std::get<saves::SaveArchive>(archive).readFile(n.name);
            const QByteArray* content = std::get_if<QByteArray>(&stored);
            // A default-made variant holds its first type, here an empty QByteArray, so a file the
            // archive could not give would look decoded. The test of content below tells the two
            // apart.
            const auto decoded = content ? saves::decodeInnerFile(*content, password) : std::variant<QByteArray, saves::DecodeFailure>();
            const QByteArray* got = std::get_if<QByteArray>(&decoded);
            if (!content || !got || *got != n.plain)
                return QStringLiteral("the written save's %1 file does not read back as written").arg(QLatin1String(n.name));
        }
        if (const QFileInfo now(path); now.exists() || now.isSymLink())
            return QStringLiteral("%1 appeared meanwhile; nothing was written").arg(path);
        return std::nullopt;
    };
    return files::writeDurably(path, bytes, readBack);
}

} // namespace vandrel::heroconvert
