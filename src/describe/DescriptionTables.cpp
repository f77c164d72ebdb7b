/*
 * Turns the built-in reference rows into lookup tables indexed by game and then by id. Four
 * readers fill one DescriptionTables in turn, copying each accepted row to the games it names and
 * adding complaints to a shared list that becomes the error text. A problem does not stop the
 * reading, so the tables can be partly filled while error is set. Where two rows give the same id
 * for the same game, the later one wins.
 */
#include "describe/DescriptionTables.h"

#include "reference/misc_texts.h"
#include "reference/power_texts.h"
#include "reference/spells.h"
#include "reference/unique_items.h"

#include <QRegularExpression>
#include <QStringList>

namespace vandrel::describe {

namespace {

// Generous bounds: the games use a few hundred ids at most, and a damaged
// table must not make the program allocate without end.
constexpr int MaxUnique = 1024;
constexpr int MaxSpell = 1024;

// The length is passed along because a string_view need not end in a zero byte.
QString textOf(std::string_view cell) { return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())); }

// The games a row of the `game` column stands for.
std::vector<int> gamesOf(std::string_view game)
{
    // The numbers index DescriptionTables::games, 0 for Diablo and 1 for Hellfire, as of() does.
    // Another word gives an empty list, so its row is stored for neither game.
    if (game == "both")
        return {0, 1};
    if (game == "diablo")
        return {0};
    if (game == "hellfire")
        return {1};
    return {};
}

std::optional<int> wholeNumber(const QString& text)
{
    // The whole text must be a number: "12a" and an empty text both give no value.
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Powers whose lines the game words with more than their pattern.
PowerRule ruleOf(const QString& enumName)
{
    static const QStringList capped{"IPL_FIRERES",       "IPL_LIGHTRES",       "IPL_MAGICRES",       "IPL_ALLRES",
                                    "IPL_FIRERES_CURSE", "IPL_LIGHTRES_CURSE", "IPL_MAGICRES_CURSE", "IPL_ALLRES_CURSE"};
    if (capped.contains(enumName))
        return PowerRule::ResistCap;
    if (enumName == u"IPL_FIRERESCLVL")
        return PowerRule::BlankUnlessAbove0;
    if (enumName == u"IPL_SPLLVLADD")
        return PowerRule::SpellLevels;
    return PowerRule::Plain;
}

std::vector<std::uint32_t> flagBitsIn(const QString& fieldsRead)
{
    // Bits are kept in the order they appear, since each belongs to the choice word at the same
    // position: "0x10" then "0x40" gives 16, 64. Eight digits are the most that fit 32 bits.
    static const QRegularExpression hex(QStringLiteral("0x([0-9A-Fa-f]{1,8})"));
    std::vector<std::uint32_t> bits;
    for (auto it = hex.globalMatch(fieldsRead); it.hasNext();)
        bits.push_back(it.next().captured(1).toUInt(nullptr, 16));
    return bits;
}

void readPowers(std::span<const reference::PowerTextsRow> rows, DescriptionTables& out, QStringList& problems)
{
    for (const auto& row : rows) {
        const QString value = textOf(row.value);
        const QString patternText = textOf(row.linePattern);
        // The fallback row has no id and serves both games, so its game column is not read.
        if (value == u"other") {
            out.fallback = TextPattern::compile(patternText);
            if (!out.fallback)
                problems << QStringLiteral("power fallback: pattern \"%1\"").arg(patternText);
            continue;
        }
        const auto id = wholeNumber(value);
        if (!id || *id == -1)
            continue; // -1 is "no power" and prints nothing
        // The id indexes an array of 128 below, which does no check of its own.
        if (*id < 0 || *id > 127) {
            problems << QStringLiteral("power %1: not a power id").arg(value);
            continue;
        }
        PowerText power;
        power.enumName = textOf(row.enumName);
        power.rule = ruleOf(power.enumName);
        // A SpellLevels line is worded from the level change, so its pattern text is not compiled
        // and cannot raise a problem.
        if (power.rule != PowerRule::SpellLevels) {
            power.pattern = TextPattern::compile(patternText);
            if (!power.pattern) {
                problems << QStringLiteral("power %1: pattern \"%2\"").arg(value, patternText);
                continue;
            }
            if (power.pattern->choiceCount() > 0) {
                power.choiceBits = flagBitsIn(textOf(row.fieldsRead));
                // A mismatch is reported, but the power is still stored.
                if (static_cast<int>(power.choiceBits.size()) != power.pattern->choiceCount())
                    problems << QStringLiteral("power %1: words and flag bits differ in number").arg(value);
            }
        }
        // A "both" row followed by a "hellfire" row with the same id leaves the first text for
        // Diablo and the second for Hellfire.
        for (int g : gamesOf(row.game))
            out.games[static_cast<size_t>(g)].powers[static_cast<size_t>(*id)] = power;
    }
    // A fallback row whose pattern failed to compile also ends up here, so it is reported twice.
    if (!out.fallback)
        problems << QStringLiteral("power texts: no fallback row");
}

void readMisc(std::span<const reference::MiscTextsRow> rows, DescriptionTables& out, QStringList& problems)
{
    static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    for (const auto& row : rows) {
        const QString value = textOf(row.value);
        int first = 0;
        int last = 0;
        // "5-8" gives first 5 and last 8; a single "7" sets both to 7.
        if (const auto m = range.match(value); m.hasMatch()) {
            first = m.captured(1).toInt();
            last = m.captured(2).toInt();
        } else if (const auto id = wholeNumber(value)) {
            first = last = *id;
        } else {
            problems << QStringLiteral("misc %1: not an id").arg(value);
            continue;
        }
        std::vector<TextPattern> lines;
        const QString text = textOf(row.lines);
        // A "(none" text leaves the list empty, and storing that empty list still replaces the
        // lines of an earlier row.
        if (!text.startsWith(u"(none")) {
            // The spaces are part of the separator, so the bars inside a {a|b|c} choice do not
            // split a line.
            for (const QString& line : text.split(QStringLiteral(" | "))) {
                auto p = TextPattern::compile(line);
                if (!p) {
                    problems << QStringLiteral("misc %1: line \"%2\"").arg(value, line);
                    continue;
                }
                lines.push_back(*p);
            }
        }
        // At most 256 ids are filled from one row: "0-9999" would stop after 255.
        for (int g : gamesOf(row.game))
            for (int id = first; id <= last && id - first < 256; ++id)
                out.games[static_cast<size_t>(g)].misc[id] = lines;
    }
}

void readUniques(std::span<const reference::UniqueItemsRow> rows, DescriptionTables& out, QStringList& problems)
{
    for (const auto& row : rows) {
        UniqueItem unique;
        unique.name = textOf(row.name);
        const std::optional<int> powers[] = {row.power1, row.power2, row.power3, row.power4, row.power5, row.power6};
        const int count = row.numPowers;
        // The count limits the index into powers below, so it must not exceed the array.
        if (count < 0 || count > int(std::size(powers))) {
            problems << QStringLiteral("unique %1: power count").arg(unique.name);
            continue;
        }
        for (int k = 0; k < count; ++k) {
            // A gap within the count ends the list there; the unique is still stored with the
            // powers before it. The message counts from 1, like the columns.
            if (!powers[k]) {
                problems << QStringLiteral("unique %1: power %2").arg(unique.name).arg(k + 1);
                break;
            }
            unique.powers.push_back(*powers[k]);
        }
        // A unique can have a different index in each game, or none. A bad index in one game does
        // not keep it out of the other.
        const std::optional<int> indices[2] = {row.idxDiablo, row.idxHellfire};
        for (int g = 0; g < 2; ++g) {
            const auto idx = indices[g];
            if (!idx)
                continue;
            if (*idx < 0 || *idx >= MaxUnique) {
                problems << QStringLiteral("unique %1: index").arg(unique.name);
                continue;
            }
            auto& list = out.games[static_cast<size_t>(g)].uniques;
            // The list grows to reach the index: from size 3, index 5 resizes it to 6 and leaves
            // slots 3 and 4 empty.
            if (static_cast<int>(list.size()) <= *idx)
                list.resize(static_cast<size_t>(*idx) + 1);
            list[static_cast<size_t>(*idx)] = unique;
        }
    }
}

void readSpells(std::span<const reference::SpellsRow> rows, DescriptionTables& out, QStringList& problems)
{
    for (const auto& row : rows) {
        const int id = row.value;
        if (id < 0 || id >= MaxSpell) {
            problems << QStringLiteral("spell %1: id").arg(id);
            continue;
        }
        for (int g : gamesOf(row.game)) {
            auto& list = out.games[static_cast<size_t>(g)].spells;
            // Ids passed over by the resize hold empty names.
            if (static_cast<int>(list.size()) <= id)
                list.resize(static_cast<size_t>(id) + 1);
            list[static_cast<size_t>(id)] = textOf(row.name);
        }
    }
}

} // namespace

DescriptionTables readDescriptionTables(std::span<const reference::PowerTextsRow> powerTexts,
                                        std::span<const reference::MiscTextsRow> miscTexts,
                                        std::span<const reference::UniqueItemsRow> uniqueItems,
                                        std::span<const reference::SpellsRow> spells)
{
    DescriptionTables out;
    QStringList problems;
    readPowers(powerTexts, out, problems);
    readMisc(miscTexts, out, problems);
    readUniques(uniqueItems, out, problems);
    readSpells(spells, out, problems);
    out.error = problems.join(QStringLiteral("; "));
    return out;
}

const DescriptionTables& descriptionTables()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const DescriptionTables tables =
        readDescriptionTables(reference::PowerTexts, reference::MiscTexts, reference::UniqueItems, reference::Spells);
    return tables;
}

} // namespace vandrel::describe
