/*
 * Decides what happens to a hero's items in another game or mode, and works out the record the
 * target would hold for them. planConversion first turns away a target or hero that cannot work,
 * then passes the held items one by one through settle. That converts the record, looks for
 * anything that would clear it, and remakes the item from its packed form; for a multiplayer
 * target it then compares what was stored with what was made. The helpers before settle run the
 * generator and the verifier under the rules of the game that made the item.
 */
#include "heroconvert/ConversionPlan.h"

#include "generate/Compare.h"
#include "generate/Regenerate.h"
#include "heroconvert/HeroAcrossGames.h"
#include "heroconvert/RecordAcrossGames.h"
#include "saves/ItemNumbering.h"
#include "saves/ItemRecord.h"
#include "saves/ItemRules.h"
#include "saves/RegeneratedHero.h"
#include "saves/SaveCheck.h"
#include "saves/SaveContents.h"

namespace vandrel::heroconvert {

namespace {

Game gameOf(GameMode mode) { return mode.hellfire ? Game::Hellfire : Game::Diablo; }

// The hero values come from the source hero even when the mode is the target's, so the checks for
// both sides are made for the same hero.
generate::Rules rulesOf(GameMode mode, const saves::HeroFile& hero)
{
    generate::Rules rules(gameOf(mode), generate::Engine::Port, mode.multiplayer, mode.shareware);
    rules.hero = saves::heroValuesOf(hero);
    return rules;
}

// The span points into the array's own memory and copies nothing, so the record must outlive it.
std::span<const std::uint8_t> bytesOf(const QByteArray& record)
{
    return {reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())};
}

QByteArray recordOf(const generate::Item& item, Game game)
{
    const std::vector<std::uint8_t> bytes = generate::encodeRecord(item, game);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The name a player knows the item by: its full name, identified or not.
QString trueName(const QByteArray& record)
{
    const QString identified = saves::storedIdentifiedName(record);
    return identified.isEmpty() ? saves::storedName(record) : identified;
}

// The port makes an item again by the rules of the game that made it (bit 0
// of its flags), whichever game it plays: the record in that game's form,
// and those rules.
struct MadeBy {
    QByteArray record;
    generate::Rules rules;
};
// The rules come in by value, so changing their game leaves the caller's alone. A record too short
// to hold the flags counts as Diablo's. For example, an item with bit 0 clear under Hellfire rules
// has own false: its record is moved to Diablo's form and the rules' game becomes Diablo. If the
// move fails, record and rules go back unchanged, so the two still belong together.
MadeBy madeBy(const QByteArray& record, generate::Rules rules)
{
    const bool own = record.size() > saves::field::PortFlags && (std::uint8_t(record[saves::field::PortFlags]) & 1) != 0;
    if (own != rules.hellfire())
        if (auto moved = recordIn(record, rules.hellfire(), own); std::holds_alternative<QByteArray>(moved)) {
            rules.game = own ? Game::Hellfire : Game::Diablo;
            return {std::get<QByteArray>(std::move(moved)), rules};
        }
    return {record, rules};
}

// The record the port makes of the item's packed form, in the rules' game;
// empty when it makes nothing.
QByteArray remadeAsPort(const QByteArray& record, const generate::Rules& rules)
{
    const MadeBy by = madeBy(record, rules);
    const saves::PackedItem packed = saves::PackedItem::fromRecord(by.record, true);
    const generate::Regenerated made = generate::regenerate(generate::PackedItem::fromBytes(packed.bytes()), by.rules);
    if (made.outcome != generate::Outcome::Made)
        return {};
    // The item was made in its maker's form, so it is brought back to the form of the rules the
    // caller gave. A failure here gives an empty record too.
    auto there = recordIn(recordOf(made.item, by.rules.game), by.rules.hellfire(), rules.hellfire());
    return std::holds_alternative<QByteArray>(there) ? std::get<QByteArray>(there) : QByteArray();
}

generate::Verdict verifyAsPort(const QByteArray& record, const generate::Rules& rules)
{
    const MadeBy by = madeBy(record, rules);
    return generate::verifyRecord(bytesOf(by.record), by.rules);
}

QString firstDifference(const generate::Verdict& verdict)
{
    return verdict.differences.empty() ? QString() : QString::fromStdString(verdict.differences.front().sentence());
}

// The fate of one item, and the record the target keeps of it.
void settle(ItemFate& f, const HeldItem& held, const SourceHero& source, GameMode to)
{
    // The fate starts as Stays, so a return that sets none leaves the item staying. The target is
    // emptied because most of the checks below run after it has been filled.
    auto clear = [&f](const QString& why) {
        f.fate = Fate::Cleared;
        f.why = why;
        f.target.clear();
    };
    auto moved = recordIn(held.record, source.mode.hellfire, to.hellfire);
    if (const QString* why = std::get_if<QString>(&moved))
        return clear(*why);
    f.target = std::get<QByteArray>(std::move(moved));
    // Just the refusal matters here: the stored form is discarded and worked out again when the
    // save is built.
    if (const auto stored = saves::recordForSave(f.target, {to.hellfire, to.shareware}); std::holds_alternative<QString>(stored))
        return clear(std::get<QString>(stored));
    if (const auto deleted = saves::portWouldDelete(f.target, to.hellfire))
        return clear(QStringLiteral("the port clears it on load: %1").arg(*deleted));
    if (const auto cleared = saves::sharewareClears(f.target, to.hellfire, to.shareware))
        return clear(*cleared);

    // The target makes every item of its packed form first; in single
    // player it lays the record it keeps over what it made.
    const generate::Rules rules = rulesOf(to, source.hero);
    const QByteArray remade = remadeAsPort(f.target, rules);
    if (remade.isEmpty())
        return clear(QStringLiteral("the game makes nothing of its packed form"));
    // Single player ends here with the fate Stays and the converted record as target, even if the
    // remade item differs from it.
    if (!to.multiplayer)
        return;

    // Must run before f.target is overwritten below; after that the generator's output would be
    // compared with itself and the differences would be lost.
    const generate::Verdict there = verifyAsPort(f.target, rules);
    bool edited = false;
    // An item counts as edited when the generator, under the source's own rules, makes something
    // other than the record held. Items marked regenerated skip this and so cannot end as
    // LosesEdits.
    if (!held.regenerated) {
        const generate::Verdict here = verifyAsPort(held.record, rulesOf(source.mode, source.hero));
        edited = here.outcome == generate::Outcome::Made && !here.ear && !here.differences.empty();
        if (edited)
            f.why = firstDifference(here);
    }
    f.target = remade;
    // Comes before the edited branch, so an edited item that fails this check ends as Unusable,
    // and its reason replaces the one set above.
    if (const auto why = saves::multiplayerRejects(saves::ItemRecord(remade, to.hellfire))) {
        f.fate = Fate::Unusable;
        f.why = *why;
        return;
    }
    const QString name = trueName(remade);
    if (edited) {
        f.fate = Fate::LosesEdits;
        if (name != trueName(held.record))
            f.becomes = name;
        return;
    }
    if (there.genuine() || there.ear)
        return;
    f.fate = Fate::Becomes;
    f.becomes = name;
    f.why = firstDifference(there);
}

} // namespace

QString fateWords(Fate fate)
{
    switch (fate) {
    case Fate::Stays: return QStringLiteral("stays");
    case Fate::Becomes: return QStringLiteral("becomes");
    case Fate::LosesEdits: return QStringLiteral("loses its edits");
    case Fate::Cleared: return QStringLiteral("is cleared");
    case Fate::Unusable: return QStringLiteral("is unusable in multiplayer");
    }
    return {};
}

// A cleared item has an empty target, so it is refused whatever keepInVault says; convertedFiles
// relies on that when it reads the target record.
bool ConversionPlan::keeps(const ItemFate& item, bool keepInVault) const
{
    if (item.fate == Fate::Cleared)
        return false;
    return !keepInVault || item.fate == Fate::Stays;
}

std::variant<ConversionPlan, QString> planConversion(const SourceHero& source, GameMode to)
{
    if (to == source.mode)
        return QStringLiteral("the hero is a %1 hero already: choose another game or mode").arg(modeName(to));
    if (const auto why = whyTargetCannotHold(source.hero, to))
        return *why;

    ConversionPlan plan{source.mode, to, source.hero.name(), {}, heroChanges(source, to)};
    for (const HeldItem& held : source.items) {
        ItemFate f;
        f.area = held.area;
        f.index = held.index;
        f.slot = saves::slotName(held.area, held.index);
        f.name = saves::shownName(held.record);
        f.source = held.record;
        f.cells = held.cells;
        settle(f, held, source, to);
        plan.items.push_back(std::move(f));
    }
    // The new hero's gold is what its piles hold, as the games count it.
    qint64 piles = 0;
    // Runs after all items are settled, because it reads their target records. Piles of 5000 and
    // 250 against a stored 5000 give 5250 and so a line among the hero's changes.
    for (const ItemFate& f : plan.items)
        if (f.area == saves::Area::Inventory && f.fate != Fate::Cleared)
            piles += saves::ItemRecord(f.target, to.hellfire).goldAmount();
    if (piles != qint64(source.hero.gold()))
        plan.heroChanges << QStringLiteral("has %1 gold, what the piles hold; the save said %2").arg(piles).arg(source.hero.gold());
    return plan;
}

} // namespace vandrel::heroconvert
