// Taking a hero to another game or mode: a table of conversions of saves
// built here, each new save read back through the save readers and checked
// against what the preview said; and the refusals.

#include "generate/Maker.h"
#include "generate/Regenerate.h"
#include "heroconvert/ConversionPlan.h"
#include "heroconvert/ConversionPreview.h"
#include "heroconvert/ConvertedSave.h"
#include "heroconvert/KeepInVault.h"
#include "heroconvert/SourceHero.h"
#include "saves/HeroItemsFile.h"
#include "saves/ItemNumbering.h"
#include "saves/SaveArchive.h"
#include "saves/SaveCheck.h"
#include "saves/SaveCodec.h"
#include "saves/SavedGame.h"
#include "support/SaveScenes.h"
#include "vault/Vault.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace vandrel;
using namespace vandrel::heroconvert;
using saves::Area;
namespace flag = generate::create_flag;

namespace {

// Base items by Hellfire's numbering that Diablo lacks.
constexpr int BlacksmithOil = 35;
constexpr int SorcerersStaff = 5; // the same number in both games

// The QByteArray constructor copies the bytes, so the result stays valid after the local encoding
// is gone. The game decides the layout: a Hellfire record is 372 bytes, a Diablo one 368.
QByteArray recordOf(const generate::Item& item, Game game)
{
    const auto bytes = generate::encodeRecord(item, game);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The item the game makes of a seed under a game's rules, identified.
QByteArray made(Game game, bool multiplayer, int base, quint32 seed, int createInfo, int gold = 0)
{
    // regenerate works the whole item out from these few packed fields. The casts narrow to 16
    // bits, so the base index, creation info and gold amount passed in must fit; the largest pile
    // made here is 1200.
    generate::PackedItem p;
    p.seed = seed;
    p.createInfo = std::uint16_t(createInfo);
    p.baseIndex = std::uint16_t(base);
    p.value = std::uint16_t(gold);
    const auto r = generate::regenerate(p, generate::Rules(game, generate::Engine::Port, multiplayer));
    // Any outcome but Made gives an empty array instead of a record, so a caller that searches
    // through seeds, as pepinsOtherItem does, must test for that before it reads bytes out of the
    // result.
    if (r.outcome != generate::Outcome::Made)
        return {};
    // As the generator left it, durability and all (a pile's amount is the packed one's).
    generate::Item item = base == 0 ? r.item : r.generated;
    item.identified = 1;
    return recordOf(item, game);
}

// An item with a bonus the game never gives it: its maximum damage raised.
QByteArray edited(const QByteArray& record, Game game)
{
    generate::Item item = generate::decodeRecord(
        {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, game);
    // Seed, creation info and base index stay as they were, so the record no longer matches what
    // those values make. That mismatch is what gives this ring the fate LosesEdits when the hero
    // goes to multiplayer.
    item.maxDamage += 7;
    return recordOf(item, game);
}

// For the body and the belt, index is the slot itself. For the inventory writeTo does not read it:
// pack items are numbered in the order they are listed, so the index given there should match that
// order.
struct Placed {
    Area area;
    int index;
    QByteArray record;
    int x = 0, y = 0; // an inventory item's top-left cell
};

// A hero the port keeps as `hero` and `heroitems` only (a multiplayer
// hero, or one never saved), of any game and mode.
struct PortHero {
    // The mode picks the record size, the item numbering and the password of the save. Its three
    // flags are, in order, hellfire, shareware and multiplayer, as the braced values in the heroes
    // below rely on.
    GameMode mode;
    int heroClass = 0;
    std::vector<Placed> items;
    // Written over the finished hero as the last step before encoding, so these bytes win over
    // what the setters stored and can make a hero that contradicts its own items.
    std::vector<std::pair<int, char>> heroBytes = {}; // further bytes of the packed hero, by offset

    // Builds both files from one list of items: the full record goes to `heroitems` and its packed
    // form to `hero`, so the two agree. The std::get calls throw if a reader or recordForSave
    // gives the other alternative, which ends the test instead of writing a wrong save.
    bool writeTo(const QString& path) const
    {
        const saves::SaveNumbering numbering{mode.hellfire, mode.shareware};
        const int size = mode.hellfire ? 372 : 368;
        // The hero starts as zeros with a name, a class and one further byte set, and
        // HeroFile::read turns that buffer into an object the setters can work on.
        QByteArray plain(saves::HeroFile::Size, '\0');
        plain.replace(16, 4, "Orla");
        plain[48] = char(heroClass);
        plain[53] = 20;
        auto hero = std::get<saves::HeroFile>(saves::HeroFile::read(plain));
        saves::HeroItems records;
        // Empty slots are filled in explicitly, here and in the packed hero below, because zeros
        // are not an empty slot's form: base index 0, for one, is a pile of gold in made().
        records.body.fill(saves::emptyRecord(size));
        records.inventory.fill(saves::emptyRecord(size));
        records.belt.fill(saves::emptyRecord(size));
        for (int i = 0; i < saves::BodySlots; ++i)
            hero.setBody(i, saves::PackedItem::empty());
        for (int i = 0; i < saves::BeltSlots; ++i)
            hero.setBelt(i, saves::PackedItem::empty());
        // Counts pack items only. It serves as the list position of the next one, as its mark in
        // the grid, and at the end as the inventory count.
        int count = 0;
        std::uint32_t gold = 0;
        for (const Placed& p : items) {
            // The record is put into the save's own numbering first, and the packed form is then
            // taken from that stored record. Packing p.record instead could leave the two files
            // with different base indices.
            const QByteArray stored = std::get<QByteArray>(saves::recordForSave(p.record, numbering));
            const auto packed = saves::PackedItem::fromRecord(stored, true);
            if (p.area == Area::Body) {
                records.body[std::size_t(p.index)] = stored;
                hero.setBody(p.index, packed);
            } else if (p.area == Area::Belt) {
                records.belt[std::size_t(p.index)] = stored;
                hero.setBelt(p.index, packed);
            } else {
                // The item's size comes from its record, so a Placed entry gives only the top-left
                // cell. Entries must be placed so that their footprints do not overlap.
                const auto fp = saves::footprintOf(stored, mode.hellfire).value_or(saves::Footprint{});
                records.inventory[std::size_t(count)] = stored;
                hero.setInventory(count, packed);
                saves::markInventory(records.grid, count, {p.x, p.y, fp.width, fp.height});
                // The hero's total is the sum of the amounts in the pack. diabloMultiplayerHero
                // has one pile of 1200 and so gets 1200, the figure its rows in conversions_data
                // expect.
                gold += std::uint32_t(saves::ItemRecord(stored, mode.hellfire).goldAmount());
                ++count;
            }
        }
        // The grid is complete only after the loop above has marked every item, so it is copied to
        // the packed hero here, cell by cell.
        for (int cell = 0; cell < saves::InventoryCells; ++cell)
            hero.setGridCell(cell, records.grid[std::size_t(cell)]);
        hero.setInventoryCount(count);
        hero.setGold(gold);
        // One leading byte tells Hellfire from Diablo, and room for 55 records follows. For
        // Hellfire that is 1 + 55 * 372 = 20461 bytes, for Diablo 1 + 55 * 368 = 20241. The zeros
        // are placeholders until setItems puts the real records in.
        QByteArray itemsPlain(1, mode.hellfire ? '\1' : '\0');
        itemsPlain += QByteArray(55 * size, '\0');
        auto heroItems = std::get<saves::HeroItemsFile>(saves::HeroItemsFile::read(itemsPlain));
        heroItems.setItems(records);
        const std::string_view password = passwordOf(mode);
        QByteArray heroPlain = hero.bytes();
        // This must come after hero.bytes() is taken: a setter called later would not reach
        // heroPlain, and one called earlier cannot undo these bytes.
        for (const auto& [at, value] : heroBytes)
            heroPlain[at] = value;
        // Both files are encoded with the password of the hero's mode. No `game` file is added,
        // which leaves the two copies of the items as all the save has.
        const std::vector<saves::InnerFile> files{{"hero", saves::encodeInnerFile(heroPlain, password)},
                                                  {"heroitems", saves::encodeInnerFile(heroItems.bytes(), password)}};
        return test::scene::writeFile(path, saves::SaveArchive::create(files));
    }
};

// One of Pepin's items whose seed makes another base item in multiplayer,
// where his list holds other things.
QByteArray pepinsOtherItem()
{
    // Tries seeds 1 to 1999 in order, so each call finds the same item. The four bytes at offset
    // 360 are the base index: a seed qualifies when single player and multiplayer rules make
    // different base items from it.
    for (quint32 seed = 1; seed < 2000; ++seed) {
        const QByteArray single = made(Game::Diablo, false, test::scene::base::Strength, seed, 30 | flag::Healer);
        const QByteArray multi = made(Game::Diablo, true, test::scene::base::Strength, seed, 30 | flag::Healer);
        if (!single.isEmpty() && !multi.isEmpty() && single.mid(360, 4) != multi.mid(360, 4))
            return single;
    }
    // An empty record means that no seed qualified. The tests that use savedDiabloHero check for
    // this before they build the save.
    return {};
}

// The Diablo hero of the window's scenes, saved with `game` by the port,
// with an edited ring and one whose creation info no game gives a
// carried item in his pack.
test::scene::Hero savedDiabloHero()
{
    test::scene::Hero h;
    h.port = true;
    // The order of the three items below matters. They land behind the scene's own pack items as
    // inventory/8, inventory/9 and inventory/10, and the tests expect LosesEdits, Unusable and
    // Becomes at exactly those slots in multiplayer.
    const QByteArray ring = made(Game::Diablo, false, test::scene::base::Ring, 71, 20 | flag::OnlyGood);
    h.inventory.push_back({edited(ring, Game::Diablo), 0, 3});
    h.inventory.push_back({made(Game::Diablo, false, test::scene::base::Ring, 72, 20 | flag::Pregen), 1, 3});
    h.inventory.push_back({pepinsOtherItem(), 2, 3});
    return h;
}

PortHero hellfireHero(bool multiplayer)
{
    // The oil is put first in the pack on purpose. Going to Diablo clears it, so the pile of 700
    // behind it has to move from inventory/1 to inventory/0, which shows that the list closes up.
    const Game hf = Game::Hellfire;
    // Hellfire numbers these base items as Diablo does.
    return {{true, false, multiplayer}, 0,
            {{Area::Body, saves::Head, made(hf, multiplayer, test::scene::base::GreatHelm, 81, 25 | flag::OnlyGood)},
             {Area::Body, saves::LeftHand, made(hf, multiplayer, 1, 82, 10)}, // a short sword
             {Area::Inventory, 0, made(hf, multiplayer, BlacksmithOil, 83, 10), 0, 0},
             {Area::Inventory, 1, made(hf, multiplayer, 0, 84, 1, 700), 1, 0},
             {Area::Belt, 0, made(hf, multiplayer, 24, 85, 1)}}}; // a potion of healing
}

PortHero diabloMultiplayerHero()
{
    // The belt item sits in slot 2 with the slots before it empty, and the pack items leave gaps
    // between them. A conversion that closed up the belt as it does the pack would fail the check
    // by slot.
    const Game d = Game::Diablo;
    return {{false, false, true}, 0,
            {{Area::Body, saves::Chest, made(d, true, test::scene::base::GothicPlate, 91, 30 | flag::OnlyGood)},
             {Area::Body, saves::LeftHand, made(d, true, test::scene::base::LongSword, 92, 30 | flag::OnlyGood)},
             {Area::Inventory, 0, made(d, true, test::scene::base::Ring, 93, 25 | flag::OnlyGood), 0, 0},
             {Area::Inventory, 1, made(d, true, 0, 94, 1, 1200), 3, 1},
             // The sorcerer's first staff, which Hellfire makes as another item.
             {Area::Inventory, 2, made(d, true, SorcerersStaff, 96, 0), 5, 0},
             {Area::Belt, 2, made(d, true, 24, 95, 1)}}};
}

PortHero sharewareHero()
{
    // The items are made with Diablo's base indices. writeTo passes the shareware flag on in the
    // numbering, so recordForSave settles which index the save stores.
    const Game d = Game::Diablo;
    return {{false, true, false}, 0,
            {{Area::Body, saves::Head, made(d, false, test::scene::base::FullHelm, 61, 8 | flag::OnlyGood)},
             {Area::Inventory, 0, made(d, false, test::scene::base::TownPortal, 62, 1), 0, 0},
             {Area::Inventory, 1, made(d, false, test::scene::base::Healing, 63, 1), 1, 0},
             {Area::Inventory, 2, made(d, false, 0, 64, 1, 300), 2, 0}}};
}

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened reads as empty. Comparing two results therefore proves
    // something only if the first was taken from a file known to exist.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The new save's decoded files, read with the target's password.
struct Written {
    saves::HeroFile hero;
    saves::HeroItems items;
};
// Gives nothing at the first step that fails: the archive, either file, its decoding or its
// parsing. Decoding uses the password of the mode asked for, so a save written for another mode's
// password does not pass.
std::optional<Written> readWritten(const QString& path, GameMode mode)
{
    auto archive = saves::SaveArchive::read(fileBytes(path));
    if (!std::holds_alternative<saves::SaveArchive>(archive))
        return std::nullopt;
    const auto& a = std::get<saves::SaveArchive>(archive);
    auto decode = [&](const char* name) -> std::optional<QByteArray> {
        const auto stored = a.readFile(name);
        if (!std::holds_alternative<QByteArray>(stored))
            return std::nullopt;
        auto plain = saves::decodeInnerFile(std::get<QByteArray>(stored), passwordOf(mode));
        if (!std::holds_alternative<QByteArray>(plain))
            return std::nullopt;
        return std::get<QByteArray>(plain);
    };
    const auto hero = decode("hero"), items = decode("heroitems");
    // A new save must hold the hero and his items but no `game`, so one that decodes counts as a
    // failure just as a missing `hero` does.
    if (!hero || !items || decode("game"))
        return std::nullopt;
    auto heroFile = saves::HeroFile::read(*hero);
    auto itemsFile = saves::HeroItemsFile::read(*items);
    if (!std::holds_alternative<saves::HeroFile>(heroFile) || !std::holds_alternative<saves::HeroItemsFile>(itemsFile))
        return std::nullopt;
    return Written{std::get<saves::HeroFile>(heroFile), std::get<saves::HeroItemsFile>(itemsFile).items()};
}

// A record of one game compared with the other's: every byte but the base
// index the same, the record the target's size.
bool sameAcrossGames(const QByteArray& from, const QByteArray& to, bool toHellfire)
{
    // Checked first because the comparison below cuts both records to 368 bytes and would not
    // notice a wrong length.
    if (to.size() != (toHellfire ? 372 : 368))
        return false;
    // Keeps bytes 0 to 359 and 364 to 367. Left out are the base index, which the two games number
    // differently, and the last four bytes that only a Hellfire record has. On the way to Hellfire
    // those four must be zero; on the way to Diablo they are dropped without being compared.
    auto without = [](QByteArray r) { return r.left(368).remove(360, 4); };
    return without(from) == without(to) && (!toHellfire || to.mid(368) == QByteArray(4, '\0'));
}

// The reason a result holds, or nothing when it holds the value.
template <typename T>
QString failure(const std::variant<T, QString>& v)
{
    // Lets a check pass its variant straight to qPrintable: the reason when it holds one, and an
    // empty string when the value is there.
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

using Build = std::function<bool(const QString& path)>;
using Fates = QMap<QString, Fate>; // slot -> fate; slots not named stay

} // namespace

// Test columns travel through QVariant, which needs these types declared. The aliases also keep
// the comma of the QMap type out of the macro, which would take it for a second argument.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Fates)
Q_DECLARE_METATYPE(vandrel::heroconvert::GameMode)

class TestHeroConvert : public QObject {
    Q_OBJECT

private slots:
    void conversions_data()
    {
        // The file name belongs to each case, because readSourceHero and freeTargetPath are given
        // nothing but the path.
        QTest::addColumn<QString>("name");
        QTest::addColumn<Build>("build");
        QTest::addColumn<GameMode>("to");
        QTest::addColumn<Fates>("fates");
        QTest::addColumn<int>("gold"); // the new hero's gold

        const Build saved = [](const QString& p) { return savedDiabloHero().writeTo(p); };
        // The hero is captured by value. The rows are all made before any of them runs, so a
        // reference to the temporary passed in would dangle by the time the save is built.
        const auto port = [](PortHero h) { return Build([h](const QString& p) { return h.writeTo(p); }); };
        QTest::newRow("diablo single player to multiplayer")
            << "single_0.sv" << saved << GameMode{false, false, true}
            << Fates{{"inventory/8", Fate::LosesEdits}, {"inventory/9", Fate::Unusable}, {"inventory/10", Fate::Becomes}} << 2500;
        // The same hero as in the row above, yet everything stays: single player saves keep the
        // full records, so the edited ring, the odd creation info and Pepin's item all go over as
        // they are.
        QTest::newRow("diablo single player to hellfire") << "single_0.sv" << saved << GameMode{true, false, false} << Fates{} << 2500;
        QTest::newRow("diablo single player to shareware")
            << "single_0.sv" << saved << GameMode{false, true, false}
            << Fates{{"body/chest", Fate::Cleared}, {"inventory/5", Fate::Cleared}} << 2500; // plate; a Book of Stone Curse
        QTest::newRow("diablo multiplayer to single player")
            << "multi_0.sv" << port(diabloMultiplayerHero()) << GameMode{false, false, false} << Fates{} << 1200;
        // Nothing is expected to change, not even the sorcerer's staff at inventory/2, although
        // Hellfire's own rules would make another item of its seed.
        QTest::newRow("diablo multiplayer to hellfire multiplayer")
            << "multi_0.sv" << port(diabloMultiplayerHero()) << GameMode{true, false, true} << Fates{} << 1200;
        // Diablo has no oil, so inventory/0 is cleared. The gold stays at 700 because the pile is
        // a separate item.
        QTest::newRow("hellfire single player to diablo")
            << "single_0.hsv" << port(hellfireHero(false)) << GameMode{false, false, false}
            << Fates{{"inventory/0", Fate::Cleared}} << 700;
        // The port makes each item again by the rules of the game that made it.
        QTest::newRow("hellfire multiplayer to diablo multiplayer")
            << "multi_0.hsv" << port(hellfireHero(true)) << GameMode{false, false, true}
            << Fates{{"inventory/0", Fate::Cleared}} << 700;
        QTest::newRow("hellfire multiplayer to single player")
            << "multi_0.hsv" << port(hellfireHero(true)) << GameMode{true, false, false} << Fates{} << 700;
        QTest::newRow("shareware to the full game")
            << "spawn_0.sv" << port(sharewareHero()) << GameMode{false, false, false} << Fates{} << 300;
        QTest::newRow("shareware to full multiplayer")
            << "spawn_0.sv" << port(sharewareHero()) << GameMode{false, false, true} << Fates{} << 300;
    }

    // Each conversion: the preview's fates, the new save read back as the
    // preview said, the source as it was, and nothing for `save check`.
    void conversions()
    {
        QFETCH(QString, name);
        QFETCH(Build, build);
        QFETCH(GameMode, to);
        QFETCH(Fates, fates);
        QFETCH(int, gold);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Without this, a search that found no seed would put an empty record in the pack and the
        // failure would show up somewhere far from its cause.
        QVERIFY(!pepinsOtherItem().isEmpty());
        QVERIFY(build(path));
        // Taken before the save is read or planned, so the comparison after writing covers every
        // step that is given the source's path.
        const QByteArray before = fileBytes(path);
        // What the check finds edited in the source already: no fault of the conversion.
        QStringList editedBefore;
        // The edited ring is reported in the source too. Its texts are remembered so that the same
        // finding in the new save can be told from one the conversion caused.
        const auto sourceCheck = saves::checkSave(path);
        if (const auto* check = std::get_if<saves::SaveCheck>(&sourceCheck))
            for (const saves::Finding& f : check->findings)
                if (f.kind == saves::finding::Edited)
                    editedBefore << f.text;

        auto read = readSourceHero(path);
        QVERIFY2(std::holds_alternative<SourceHero>(read), qPrintable(failure(read)));
        const SourceHero& source = std::get<SourceHero>(read);
        auto planned = planConversion(source, to);
        QVERIFY2(std::holds_alternative<ConversionPlan>(planned), qPrintable(failure(planned)));
        const ConversionPlan& plan = std::get<ConversionPlan>(planned);
        // The plan has one fate for each source item, cleared ones included. The loops below
        // depend on that, since an item left out of the plan would otherwise go unchecked.
        QCOMPARE(plan.items.size(), source.items.size());
        // A slot the row does not name must stay. An unexpected change therefore fails as surely
        // as a missing one, and the message prints the plan's own words for it.
        for (const ItemFate& f : plan.items)
            QVERIFY2(f.fate == fates.value(f.slot, Fate::Stays),
                     qPrintable(QStringLiteral("%1 %2: %3 %4 (%5)").arg(f.slot, f.name, fateWords(f.fate), f.becomes, f.why)));

        const auto target = freeTargetPath(path, to);
        QVERIFY(target);
        // The folder holds only the source, whose name belongs to another mode, so the first
        // number, 0, must be free.
        QCOMPARE(QFileInfo(*target).fileName(), saveFileName(to, 0));
        // The first value says whether the changed items went to the vault; with false they are
        // written in their new form. The second reports a running game, and an empty optional
        // means there is none.
        const auto error = writeConverted(*target, source, plan, {false, [] { return std::optional<QString>(); }});
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QCOMPARE(fileBytes(path), before);

        const auto written = readWritten(*target, to);
        QVERIFY(written);
        QCOMPARE(int(written->hero.gold()), gold);
        QCOMPARE(written->hero.name(), source.hero.name());
        // The kept items in the source's order, slot by slot; the
        // inventory closes up where an item was cleared.
        int inventory = 0;
        const saves::SaveNumbering numbering{to.hellfire, to.shareware};
        for (const ItemFate& f : plan.items) {
            if (f.fate == Fate::Cleared)
                continue;
            // Only kept pack items advance the counter, because cleared ones were skipped above.
            // For the Hellfire hero taken to Diablo, inventory/0 is cleared and the pile planned
            // as inventory/1 is looked up at 0. Body and belt items keep their slots.
            const int index = f.area == Area::Inventory ? inventory++ : f.index;
            // The conditional gives a temporary vector copied from one of three arrays, and the
            // const reference keeps it alive for the rest of the pass.
            const auto& records = f.area == Area::Body ? std::vector(written->items.body.begin(), written->items.body.end())
                                : f.area == Area::Belt ? std::vector(written->items.belt.begin(), written->items.belt.end())
                                                       : std::vector(written->items.inventory.begin(), written->items.inventory.end());
            // Takes the stored record back out of the save's numbering, so that it can be compared
            // with f.source, which is not in it. The packed check below uses the stored record
            // instead, since the packed hero shares the save's numbering.
            const QByteArray kept = saves::recordForItemFile(records[std::size_t(index)], numbering);
            const saves::PackedItem packed = f.area == Area::Body ? written->hero.body(index)
                                           : f.area == Area::Belt ? written->hero.belt(index)
                                                                  : written->hero.inventory(index);
            // The copies agree: the packed hero is the record's packed form.
            QCOMPARE(packed, saves::PackedItem::fromRecord(records[std::size_t(index)], true));
            // In multiplayer the full record may be made anew, so whole records are not compared.
            // An item that stays within the same game is compared by packed form, and one that
            // becomes another by name; for the other fates the agreement of the two copies is the
            // check made here.
            if (to.multiplayer) {
                // What stays keeps its packed form; what is made anew is named as the preview said.
                if (f.fate == Fate::Stays && source.mode.hellfire == to.hellfire)
                    QCOMPARE(saves::PackedItem::fromRecord(kept, true),
                             saves::PackedItem::fromRecord(saves::recordForSave(f.source, numbering).index() == 0
                                                               ? std::get<QByteArray>(saves::recordForSave(f.source, numbering))
                                                               : f.source,
                                                           true));
                // The identified name is used when the record has one, and the plain name
                // otherwise, as some items have no identified name.
                if (f.fate == Fate::Becomes)
                    QCOMPARE(saves::storedIdentifiedName(kept).isEmpty() ? saves::storedName(kept) : saves::storedIdentifiedName(kept), f.becomes);
            } else if (source.mode.hellfire == to.hellfire) {
                // Compared as hex text so that a failure prints readable bytes.
                QCOMPARE(kept.toHex(), f.source.toHex()); // byte for byte
            } else {
                QVERIFY2(sameAcrossGames(f.source, kept, to.hellfire), qPrintable(f.slot));
            }
        }
        QCOMPARE(written->hero.inventoryCount(), inventory);

        // The readers list every kept item, and find nothing the conversion caused.
        const auto checked = saves::checkSave(*target);
        QVERIFY2(std::holds_alternative<saves::SaveCheck>(checked), qPrintable(failure(checked)));
        const auto& report = std::get<saves::SaveCheck>(checked);
        // Cleared items are in the plan but not in the save, so they are left out of the count.
        QCOMPARE(report.items, int(std::count_if(plan.items.begin(), plan.items.end(),
                                                 [](const ItemFate& f) { return f.fate != Fate::Cleared; })));
        // Two kinds of finding are allowed: a multiplayer one, in a row that names an Unusable
        // slot, and an edit whose text the source already gave. QMap::key returns an empty string
        // when no slot has that fate, which is what the size test relies on.
        for (const saves::Finding& finding : report.findings)
            QVERIFY2((finding.kind == saves::finding::Multiplayer && fates.key(Fate::Unusable).size() > 0)
                         || (finding.kind == saves::finding::Edited && editedBefore.contains(finding.text)),
                     qPrintable(finding.slot + QStringLiteral(": ") + finding.text));
    }

    // With the vault asked, every item that would not stay is kept there,
    // whole, and the new hero holds only what stays.
    void keepInVault()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("single_0.sv"));
        QVERIFY(!pepinsOtherItem().isEmpty());
        QVERIFY(savedDiabloHero().writeTo(path));
        const SourceHero source = std::get<SourceHero>(readSourceHero(path));
        const ConversionPlan plan = std::get<ConversionPlan>(planConversion(source, {false, false, true}));
        // The vault lives inside this variant and v below only refers to it, so `opened` has to
        // stay in scope as long as v is used.
        auto opened = vault::Vault::open(dir.filePath(QStringLiteral("vault.sqlite")), vault::Vault::Access::Change);
        QVERIFY(std::holds_alternative<vault::Vault>(opened));
        vault::Vault& v = std::get<vault::Vault>(opened);
        const auto ids = heroconvert::keepInVault(v, source, plan);
        QVERIFY2(std::holds_alternative<std::vector<qint64>>(ids), qPrintable(failure(ids)));

        QStringList kept;
        for (const qint64 id : std::get<std::vector<qint64>>(ids)) {
            const auto item = std::get<std::optional<vault::StoredItem>>(v.item(id));
            QVERIFY(item);
            const auto fate = std::find_if(plan.items.begin(), plan.items.end(), [&](const ItemFate& f) { return f.slot == item->slot; });
            QVERIFY(fate != plan.items.end());
            // The vault gets the item as the source had it, not the form the conversion would give
            // it, so the edited ring keeps its edit there.
            QCOMPARE(item->record, fate->source);
            QVERIFY(item->origin.multiplayer == false && item->file == QFileInfo(path).absoluteFilePath());
            kept << item->slot;
        }
        // The ids come back in the plan's order, and the list compares order as well as content.
        // Items that stay must not be among them.
        QCOMPARE(kept, (QStringList{"inventory/8", "inventory/9", "inventory/10"}));

        const QString target = dir.filePath(QStringLiteral("multi_0.sv"));
        // With true, the three items now in the vault are left out of the new save instead of
        // being written changed. keepInVault has to succeed first, or those items would be in
        // neither place.
        QVERIFY(!writeConverted(target, source, plan, {true, [] { return std::optional<QString>(); }}));
        const auto listed = saves::openSave(target);
        QVERIFY(std::holds_alternative<saves::SaveContents>(listed));
        QCOMPARE(std::get<saves::SaveContents>(listed).items.size(), plan.items.size() - 3);
        const auto checked = std::get<saves::SaveCheck>(saves::checkSave(target));
        // No finding is allowed here, unlike in conversions, because the items that would cause
        // one are no longer in the save.
        QVERIFY(checked.findings.empty());
        QVERIFY(previewText(previewOf(plan, true)).contains(QStringLiteral("is unusable in multiplayer: kept in the vault instead")));
    }

    // What the target cannot keep of the hero itself goes, and the preview
    // says so: Hellfire's own spells and dungeon levels in Diablo.
    void heroOwnChanges()
    {
        // Both spell offsets are for spell 40. Its level is at 1222 + 40 - 37 = 1225. Its learned
        // bit is number 39, which is byte 116 + 39 / 8 = 120 and bit 39 % 8 = 7.
        constexpr int DungeonLevel = 11, Gold = 59, LightningWallLevel = 1222 + 40 - 37, Learned = 116 + 39 / 8,
                      HellfireMark = 1216;
        PortHero h = hellfireHero(false);
        // The pile gives 700 gold, 0x02BC, stored low byte first. Setting the byte at Gold to 0x10
        // makes it 0x0210, which is 528, so the save now disagrees with its pile. In the last
        // entry % binds tighter than <<, so the value is 1 << 7.
        h.heroBytes = {{DungeonLevel, 20}, {Gold, char(0x10)}, {LightningWallLevel, 5}, {Learned, char(1 << 39 % 8)}};
        QTemporaryDir dir;
        QVERIFY(h.writeTo(dir.filePath(QStringLiteral("single_0.hsv"))));
        const SourceHero source = std::get<SourceHero>(readSourceHero(dir.filePath(QStringLiteral("single_0.hsv"))));

        const ConversionPlan toDiablo = std::get<ConversionPlan>(planConversion(source, {false, false, false}));
        // Compared as a whole list, so the order of the three sentences counts too.
        QCOMPARE(toDiablo.heroChanges, (QStringList{QStringLiteral("forgets the spells only Hellfire has: Lightning Wall"),
                                                    QStringLiteral("was on dungeon level 20, which Diablo single player lacks: starts in town"),
                                                    QStringLiteral("has 700 gold, what the piles hold; the save said 528")}));
        // convertedFiles gives the hero's bytes directly, with no file written, so the offsets
        // above can be used on the result as they stand.
        const QByteArray diablo = convertedFiles(source, toDiablo, false).hero;
        QCOMPARE(int(diablo[DungeonLevel]), 0);
        QCOMPARE(int(diablo[LightningWallLevel]), 0);
        QCOMPARE(int(diablo[Learned]), 0);
        QCOMPARE(int(diablo[HellfireMark]), 0);
        QCOMPARE(diablo.mid(16, 4), QByteArray("Orla"));

        // The same hero within Hellfire: the spell and the dungeon level exist there too, so only
        // the gold is corrected. This shows that the losses above come from the change of game.
        const ConversionPlan toParty = std::get<ConversionPlan>(planConversion(source, {true, false, true}));
        QCOMPARE(toParty.heroChanges.size(), 1); // the gold only
        const QByteArray party = convertedFiles(source, toParty, false).hero;
        QCOMPARE(party.mid(LightningWallLevel, 1), QByteArray(1, 5));
        QCOMPARE(int(party[DungeonLevel]), 20);
        QCOMPARE(int(party[HellfireMark]), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Build>("build");
        QTest::addColumn<GameMode>("to");
        QTest::addColumn<QString>("refusal");

        const Build monk = [](const QString& p) {
            // hellfireHero returns a fresh value, so changing the class here does not touch the
            // other rows.
            PortHero h = hellfireHero(false);
            h.heroClass = 3;
            return h.writeTo(p);
        };
        const Build rogue = [](const QString& p) {
            PortHero h = diabloMultiplayerHero();
            h.heroClass = 1;
            return h.writeTo(p);
        };
        QTest::newRow("its own game and mode") << "multi_0.sv" << Build([](const QString& p) { return diabloMultiplayerHero().writeTo(p); })
                                               << GameMode{false, false, true} << "a Diablo multiplayer hero already";
        QTest::newRow("a class diablo lacks") << "single_0.hsv" << monk << GameMode{false, false, false} << "Diablo has no Monk";
        QTest::newRow("a class the shareware game lacks") << "multi_0.sv" << rogue << GameMode{false, true, true} << "only a Warrior";
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(Build, build);
        QFETCH(GameMode, to);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QVERIFY(build(dir.filePath(name)));
        const auto source = readSourceHero(dir.filePath(name));
        // Reading must succeed, so that the refusal is known to come from planConversion and not
        // from a save that could not be read.
        QVERIFY(std::holds_alternative<SourceHero>(source));
        const auto planned = planConversion(std::get<SourceHero>(source), to);
        QVERIFY(std::holds_alternative<QString>(planned));
        // Only a fragment is compared, which leaves the rest of the sentence free to change.
        QVERIFY2(std::get<QString>(planned).contains(refusal), qPrintable(failure(planned)));
    }

    // The new save never takes a name that is not free or that would have
    // the games read it as another game's, nor is written while a game runs.
    void targetsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("multi_0.sv"));
        QVERIFY(diabloMultiplayerHero().writeTo(path));
        const SourceHero source = std::get<SourceHero>(readSourceHero(path));
        const GameMode single{false, false, false};
        const ConversionPlan plan = std::get<ConversionPlan>(planConversion(source, single));
        const auto none = [] { return std::optional<QString>(); };
        // With number 0 taken, the search for a free name has to move on to single_1.sv. The
        // content only needs to be recognisable, as it is compared again after the refusals.
        QVERIFY(test::scene::writeFile(dir.filePath(QStringLiteral("single_0.sv")), "a hero"));
        QCOMPARE(QFileInfo(*freeTargetPath(path, single)).fileName(), QStringLiteral("single_1.sv"));

        // Each name is wrong in one way for a Diablo single player hero: taken, the wrong
        // extension, a multiplayer hero's name, a stash's name. The fragment shows that the
        // refusal came from that rule and not from another.
        const struct {
            QString name;
            QString refusal;
        } cases[] = {
            {QStringLiteral("single_0.sv"), QStringLiteral("exists")},
            {QStringLiteral("hero.hsv"), QStringLiteral("ends in .sv")},
            {QStringLiteral("multi_5.sv"), QStringLiteral("another mode")},
            {QStringLiteral("stash.sv"), QStringLiteral("a stash's name")},
        };
        for (const auto& c : cases) {
            const auto why = writeConverted(dir.filePath(c.name), source, plan, {false, none});
            QVERIFY2(why && why->contains(c.refusal), qPrintable(c.name + QStringLiteral(": ") + why.value_or(QString())));
        }
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("single_0.sv"))), QByteArray("a hero"));
        // single_1.sv is the name freeTargetPath offered, so nothing but the running game can be
        // the reason for this refusal. No file may be left under that name afterwards.
        const auto running = writeConverted(dir.filePath(QStringLiteral("single_1.sv")), source, plan,
                                            {false, [] { return std::optional<QString>(QStringLiteral("devilutionx (process 7)")); }});
        QVERIFY(running && running->contains(QStringLiteral("devilutionx (process 7) is running")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("single_1.sv"))));
        // Any other free name of the target's extension takes the save.
        QVERIFY(!writeConverted(dir.filePath(QStringLiteral("Orla for the party.sv")), source, plan, {false, none}));
    }
};

// The tests need no windows, so this main sets up only a core application. The .moc file must be
// included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestHeroConvert)
#include "tst_heroconvert.moc"
