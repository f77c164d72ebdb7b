/*
 * Makes an item again from its own packed form and lists where the stored record differs from the
 * result. verifyRecord decodes the record and regenerates it; unless that fails or the item is an
 * ear, it compares both names and then walks RecordNumbers, where each row's rule decides what
 * counts as a difference. verifyPortRecord goes in front and may first turn a Hellfire record into
 * a Diablo one. The calls share only constant tables, and each builds its own Verdict, which words
 * the result for the reader.
 */
#include "generate/Compare.h"

#include "generate/Quoted.h"
#include "generate/RecordFields.h"
#include "generate/Tables.h"
#include "reference/base_items.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace vandrel::generate {

namespace {

constexpr int GoldIndex = 0;
constexpr int EarIndex = 23;
// In the same terms as RecordField::offset, which it is compared with to pick out the value field.
constexpr int ValueOffset = 196;

// The window's check boxes for the effect bits, bit by bit.
struct FlagBox {
    const char* field;
    const char* caption;
};
// The position in the table is the bit number, so the order must not change. The hex in a caption
// is the bit's value within its own byte and starts again at 01 after eight entries: Bear is entry
// 11, bit 3 of the second byte, hence 08.
constexpr FlagBox FlagBoxes[32] = {
    {"Infra", "01 - InfraVision"},          {"RndLifest", "02 - Random Lifestealing"},
    {"RndSpeedArr", "04 - Random Speed Arrows"}, {"Burning", "08 - Burning"},
    {"ExtraFireDam", "10 - Extra Fire Damage"}, {"ExtraLightDam", "20 - Extra Lightning Damage"},
    {"LoseHitPoints", "40 - Constantly Lose Hit Points"}, {"NotUsed1", "80 - Not Used"},
    {"NotUsed2", "01 - Not Used"},          {"MArrows", "02 - Multi Arrows Pre Shot"},
    {"NotUsed4", "04 - Not Used"},          {"Bear", "08 - Bear"},
    {"NotUsed5", "10 - Not Used"},          {"Bat", "20 - Bat"},
    {"Vampire", "40 - Vampire"},            {"Leech", "80 - Leech"},
    {"Blood", "01 - Blood"},                {"Readyness", "02 - Readyness"},
    {"Swiftness", "04 - Swiftness"},        {"Speed", "08 - Speed"},
    {"Haste", "10 - Haste"},                {"Balance", "20 - Balance"},
    {"Stability", "40 - Stability"},        {"Harmony", "80 - Harmony"},
    {"FastBlock", "01 - Fast Block"},       {"Thunder", "02 - Thunder"},
    {"Thorns", "04 - Thorns"},              {"Curruption", "08 - Curruption"},
    {"Thieves", "10 - Thieves"},            {"NotUsed6", "20 - Not Used"},
    {"Demons", "40 - +200% Damage To Demons"}, {"AllResist", "80 - All Restance = 0"},
};
constexpr FlagBox HellfireBoxes[7] = {
    {"Devastation", "01 - Devastation"}, {"Decay", "02 - Decay"},     {"Peril", "04 - Peril"},
    {"Jesters", "08 - Jester's"},        {"Doppel", "Doppelgangers"}, {"DemonAC", "20 - +AC vs Demons"},
    {"UndeadAC", "40 - +AC vs Undead"},
};

// Turns a stored value into the window's number. With a unit of 64, 96 is no whole multiple and
// shows as 1.5, while 128 gives 2 times the scale. The unit must not be 0, since the last line
// divides by it.
std::string number(std::int64_t v, const RecordField& f)
{
    if (f.unit > 1 && v % f.unit != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v) / f.unit);
        return text;
    }
    return std::to_string(v / f.unit * f.scale);
}

// Numbers that name something get the name beside them.
std::string shown(std::int64_t v, const RecordField& f, const Tables& t)
{
    // The field's offset selects the table to look in. The value may come from an edited record,
    // so it is range-checked first; a number outside the table is shown without a name.
    std::string text = number(v, f);
    std::string_view name;
    if (f.offset == 224 && v >= 0 && static_cast<size_t>(v) < t.spells.size())
        name = t.spells[static_cast<size_t>(v)].name;
    else if (f.offset == 360 && v >= 0 && static_cast<size_t>(v) < t.bases.size())
        name = t.bases[static_cast<size_t>(v)].name;
    else if (f.offset == 308 && v >= 0 && static_cast<size_t>(v) < t.uniques.size())
        name = t.uniques[static_cast<size_t>(v)].name;
    // "Book of " waits for its spell's name: the blank shows nothing.
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (!name.empty())
        text += " (" + std::string(name) + ")";
    return text;
}

// Two names as the sentence shows them: without the blanks at their ends,
// which the game's box does not show either, unless only those differ.
std::pair<std::string, std::string> shownNames(std::string_view game, std::string_view item)
{
    const auto cut = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    // The names passed in already differ, so if they are equal once cut, the blanks are the whole
    // difference. Cutting them would then print the same name twice: "Cap" against "Cap " keeps
    // its blank.
    if (cut(game) == cut(item))
        return {quoted(game), quoted(item)};
    return {quoted(cut(game)), quoted(cut(item))};
}

// Adds one difference for each bit that is not the same: 0x09 against 0x08 reports only bit 0. The
// table must hold at least `bits` entries, and bits beyond that count are ignored.
void compareFlags(std::vector<Difference>& out, std::uint32_t game, std::uint32_t item, const FlagBox* boxes, int bits)
{
    for (int bit = 0; bit < bits; ++bit) {
        const bool g = (game >> bit) & 1, i = (item >> bit) & 1;
        if (g != i)
            out.push_back({boxes[bit].field, boxes[bit].caption, g ? "checked" : "unchecked", i ? "checked" : "unchecked"});
    }
}

} // namespace

std::string Difference::sentence() const
{
    return label + ": the game makes " + game + ", this item has " + item;
}

std::string Verdict::summary() const
{
    switch (outcome) {
    case Outcome::EmptySlot:
        return "Not an item: the base index says the slot is empty";
    case Outcome::Dropped:
        return "Edited: the game drops this item while it loads";
    case Outcome::OutsideTables:
        return "Edited: the game cannot make this item (it would read outside its own tables)";
    case Outcome::Made:
        break;
    }
    // Has to come before the test of differences: an ear's list is empty because nothing was
    // compared, and it would otherwise read as genuine.
    if (ear)
        return "An ear: it keeps a hero's name, nothing the game's item generation makes";
    return differences.empty() ? "Genuine: the game makes exactly this item" : "Edited";
}

Verdict verifyRecord(std::span<const std::uint8_t> record, const Rules& rules)
{
    Verdict verdict;
    const Item item = decodeRecord(record, rules.game);
    const Regenerated made = regenerate(packedOf(item), rules);
    verdict.outcome = made.outcome;
    // The generated item is compared only when the outcome is Made; otherwise the outcome alone
    // explains the verdict and the differences stay empty.
    if (made.outcome != Outcome::Made)
        return verdict;
    if (item.baseIndex == EarIndex) {
        verdict.ear = true;
        return verdict;
    }
    const Item& game = made.generated;
    const Tables& tables = tablesFor(rules);
    std::vector<Difference>& out = verdict.differences;
    if (game.name.view() != item.name.view()) {
        // Inside this block `made` is the shown name and hides the Regenerated of the same name;
        // `game` still refers into that outer object.
        const auto [made, has] = shownNames(game.name.view(), item.name.view());
        out.push_back({"UIDName", "Unidentified Name", made, has});
    }
    if (game.identifiedName.view() != item.identifiedName.view()) {
        const auto [made, has] = shownNames(game.identifiedName.view(), item.identifiedName.view());
        out.push_back({"IDName", "Identified Name", made, has});
    }
    for (const RecordField& f : RecordNumbers) {
        const std::int64_t g = f.get(game), i = f.get(item);
        switch (f.decided) {
        case Decided::Exactly:
        case Decided::IfUnique:
            // The quality tested is that of the regenerated item, not the record's, so an edited
            // quality cannot switch this comparison on or off.
            if (f.decided == Decided::IfUnique && game.quality != 2)
                break;
            if (f.offset == ValueOffset && item.baseIndex == GoldIndex) // a pile's amount is its own
                break;
            if (g != i)
                out.push_back({f.field, f.label, shown(g, f, tables), shown(i, f, tables)});
            break;
        case Decided::UpToMaximum: {
            // The maximum is the next field; wear and use only lower the value.
            const RecordField& maximum = *(&f + 1);
            if (i < 0 || i > maximum.get(game))
                out.push_back({f.field, f.label, "0 to " + shown(maximum.get(game), f, tables), shown(i, f, tables)});
            break;
        }
        case Decided::Flags:
            if (f.offset == HellfireFlagsOffset)
                compareFlags(out, static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(i), HellfireBoxes, 7);
            else
                compareFlags(out, static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(i), FlagBoxes, 32);
            break;
        case Decided::Input:
        case Decided::NotDecided:
            break;
        }
    }
    return verdict;
}

namespace {

// Diablo's number for a base item of Hellfire's numbering: the same row, or
// the Diablo row of the same item where the two games make it differently
// (the sorcerer's staff: Charged Bolt in Diablo, Mana in Hellfire).
std::optional<int> diabloIndexOf(int hellfireIndex)
{
    // The first named row with this Hellfire index settles the answer; the search does not go on
    // to later ones.
    for (const auto& row : reference::BaseItems) {
        if (row.idxHellfire != hellfireIndex || row.name.empty())
            continue;
        if (row.idxDiablo)
            return int(*row.idxDiablo);
        // Without this, an empty idiEnum would match the first Diablo-only row whose own is empty
        // too, an unrelated item.
        if (row.idiEnum.empty())
            return std::nullopt;
        for (const auto& other : reference::BaseItems)
            if (other.idxDiablo && !other.idxHellfire && other.idiEnum == row.idiEnum)
                return int(*other.idxDiablo);
        return std::nullopt;
    }
    return std::nullopt;
}

constexpr std::size_t PortFlagsOffset = 364;
constexpr std::size_t BaseIndexOffset = 360;
constexpr std::size_t DiabloRecordSize = 368;

} // namespace

Verdict verifyPortRecord(std::span<const std::uint8_t> record, const Rules& rules)
{
    // The size is tested before the flags byte is read, since offset 364 exists only in a record
    // of at least 368 bytes. Whatever is not a Diablo item in the port's Hellfire mode goes
    // through the plain comparison.
    if (!rules.port() || !rules.hellfire() || record.size() < DiabloRecordSize || (record[PortFlagsOffset] & 1) != 0)
        return verifyRecord(record, rules);
    // Assembles the index lowest byte first, whatever the host's byte order: bytes 2C 01 00 00
    // give 300. Widening before the shift keeps the top byte out of a signed int's sign bit.
    const auto at = [&](std::size_t i) { return std::uint32_t(record[BaseIndexOffset + i]) << (8 * i); };
    const auto index = static_cast<std::int32_t>(at(0) | at(1) | at(2) | at(3));
    const std::optional<int> diablo = diabloIndexOf(index);
    if (!diablo)
        return verifyRecord(record, rules); // only Hellfire has the base item: Hellfire made it
    // A copy, because the caller's record is read-only. It ends at 368 bytes, which leaves off
    // Hellfire's tail, and only the base index is rewritten, in the same byte order as it was
    // read.
    std::vector<std::uint8_t> asDiablo(record.begin(), record.begin() + DiabloRecordSize);
    for (std::size_t i = 0; i < 4; ++i)
        asDiablo[BaseIndexOffset + i] = std::uint8_t(std::uint32_t(*diablo) >> (8 * i));
    // Only the game changes, so the port's other settings still apply and the caller's rules stay
    // as they were.
    Rules made = rules;
    made.game = Game::Diablo;
    return verifyRecord(asDiablo, made);
}

} // namespace vandrel::generate
