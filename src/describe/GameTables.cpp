/*
 * Parses four tab-separated tables into a GameTables indexed by game and id. Each table is wrapped
 * in a Tsv, and a reader fetches its cells by column name, so columns may be reordered but not
 * renamed. The readers share one result and one problem list; what they cannot use is reported
 * there and reading goes on, so a non-empty error can come with partly filled tables. For the same
 * game and id, a later row replaces an earlier one.
 */
#include "describe/GameTables.h"

#include "describe/EmbeddedTables.h"

#include <QRegularExpression>
#include <QStringList>

namespace vandrel::describe {

namespace {

// Generous bounds: the games use a few hundred ids at most, and a damaged
// table must not make the program allocate without end.
constexpr int MaxUnique = 1024;
constexpr int MaxSpell = 1024;

// A tab-separated table whose cells are reached by their header's names.
class Tsv {
public:
    // Splitting keeps empty cells, so later cells stay under their headers. The first line becomes
    // the header and leaves the rows; an empty span gives neither header nor rows.
    explicit Tsv(std::span<const char* const> lines)
    {
        for (const char* line : lines)
            m_rows.push_back(QString::fromUtf8(line).split(u'\t'));
        if (!m_rows.empty()) {
            m_header = m_rows.front();
            m_rows.erase(m_rows.begin());
        }
    }
    const std::vector<QStringList>& rows() const { return m_rows; }
    QString cell(const QStringList& row, const char* column) const
    {
        // An unknown column and a row too short to reach it both give an empty text, which
        // wholeNumber then treats as no value.
        const qsizetype at = m_header.indexOf(QLatin1String(column));
        return at >= 0 && at < row.size() ? row[at] : QString();
    }

private:
    QStringList m_header;
    std::vector<QStringList> m_rows;
};

// The games a row of the `game` column stands for.
std::vector<int> gamesOf(const QString& game)
{
    // The results index GameTables::games, 0 for Diablo and 1 for Hellfire. An empty or unknown
    // word gives no games, and the row is then stored nowhere.
    if (game == u"both")
        return {0, 1};
    if (game == u"diablo")
        return {0};
    if (game == u"hellfire")
        return {1};
    return {};
}

std::optional<int> wholeNumber(const QString& text)
{
    // Text after the digits makes the conversion fail, so "12a" is no number rather than 12.
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Powers whose lines the game words with more than their pattern.
PowerRule ruleOf(const QString& enumName)
{
    // Names are compared whole and with case, so a power missing from these tests gets the Plain
    // rule.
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
    // The order of the matches is kept because the n-th bit goes with the n-th choice word of the
    // pattern.
    static const QRegularExpression hex(QStringLiteral("0x([0-9A-Fa-f]{1,8})"));
    std::vector<std::uint32_t> bits;
    for (auto it = hex.globalMatch(fieldsRead); it.hasNext();)
        bits.push_back(it.next().captured(1).toUInt(nullptr, 16));
    return bits;
}

void readPowers(const Tsv& t, GameTables& out, QStringList& problems)
{
    for (const QStringList& row : t.rows()) {
        const QString value = t.cell(row, "value");
        const QString patternText = t.cell(row, "line_pattern");
        // This must be tested before the number check, which would skip the word "other" as no id.
        if (value == u"other") {
            out.fallback = TextPattern::compile(patternText);
            if (!out.fallback)
                problems << QStringLiteral("power fallback: pattern \"%1\"").arg(patternText);
            continue;
        }
        const auto id = wholeNumber(value);
        if (!id || *id == -1)
            continue; // -1 is "no power" and prints nothing
        // Ids 0 to 127 are the valid indexes of the powers array written below.
        if (*id < 0 || *id > 127) {
            problems << QStringLiteral("power %1: not a power id").arg(value);
            continue;
        }
        PowerText power;
        power.enumName = t.cell(row, "enum");
        power.rule = ruleOf(power.enumName);
        // For SpellLevels the pattern stays empty, so whoever uses the power must look at its rule
        // first.
        if (power.rule != PowerRule::SpellLevels) {
            power.pattern = TextPattern::compile(patternText);
            if (!power.pattern) {
                problems << QStringLiteral("power %1: pattern \"%2\"").arg(value, patternText);
                continue;
            }
            // Flag bits matter just for patterns with choice words; other powers keep an empty
            // list.
            if (power.pattern->choiceCount() > 0) {
                power.choiceBits = flagBitsIn(t.cell(row, "fields_read"));
                if (static_cast<int>(power.choiceBits.size()) != power.pattern->choiceCount())
                    problems << QStringLiteral("power %1: words and flag bits differ in number").arg(value);
            }
        }
        for (int g : gamesOf(t.cell(row, "game")))
            out.games[static_cast<size_t>(g)].powers[static_cast<size_t>(*id)] = power;
    }
    // Missing here means that no "other" row was found or that its pattern did not compile.
    if (!out.fallback)
        problems << QStringLiteral("power texts: no fallback row");
}

void readMisc(const Tsv& t, GameTables& out, QStringList& problems)
{
    // The anchors make the whole cell match, so "-1" is not taken for a range and goes on to
    // wholeNumber.
    static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    for (const QStringList& row : t.rows()) {
        const QString value = t.cell(row, "value");
        int first = 0;
        int last = 0;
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
        const QString text = t.cell(row, "lines");
        // Text starting with "(none" stores an empty list for the ids, overriding lines from an
        // earlier row.
        if (!text.startsWith(u"(none")) {
            // Splitting at a bar with a space on both sides leaves the bare bars of {a|b|c}
            // choices intact.
            for (const QString& line : text.split(QStringLiteral(" | "))) {
                auto p = TextPattern::compile(line);
                // One line that fails to compile is left out, and the row's other lines are kept
                // in order.
                if (!p) {
                    problems << QStringLiteral("misc %1: line \"%2\"").arg(value, line);
                    continue;
                }
                lines.push_back(*p);
            }
        }
        // The difference test holds one row to 256 ids, so a range of 10-1000 fills 10 to 265.
        for (int g : gamesOf(t.cell(row, "game")))
            for (int id = first; id <= last && id - first < 256; ++id)
                out.games[static_cast<size_t>(g)].misc[id] = lines;
    }
}

void readUniques(const Tsv& t, GameTables& out, QStringList& problems)
{
    for (const QStringList& row : t.rows()) {
        UniqueItem unique;
        unique.name = t.cell(row, "name");
        // A missing or unreadable count becomes -1 and is refused by the same test as a negative
        // one.
        const int count = wholeNumber(t.cell(row, "num_powers")).value_or(-1);
        if (count < 0 || count > 6) {
            problems << QStringLiteral("unique %1: power count").arg(unique.name);
            continue;
        }
        for (int k = 1; k <= count; ++k) {
            // The column name is made from k, "power1" to "power6". The temporary Latin-1 bytes
            // live until the end of this statement, long enough for the lookup.
            const auto power = wholeNumber(t.cell(row, QStringLiteral("power%1").arg(k).toLatin1().constData()));
            if (!power) {
                problems << QStringLiteral("unique %1: power %2").arg(unique.name).arg(k);
                // Powers read before the gap are kept, and the unique is still stored.
                break;
            }
            unique.powers.push_back(*power);
        }
        // The order must follow the games array, because g picks both the column and the table. An
        // empty cell means the unique has no entry in that game.
        const char* columns[2] = {"idx_diablo", "idx_hellfire"};
        for (int g = 0; g < 2; ++g) {
            const auto idx = wholeNumber(t.cell(row, columns[g]));
            if (!idx)
                continue;
            if (*idx < 0 || *idx >= MaxUnique) {
                problems << QStringLiteral("unique %1: index").arg(unique.name);
                continue;
            }
            auto& list = out.games[static_cast<size_t>(g)].uniques;
            // Growing to the index plus one makes the write below valid; slots skipped on the way
            // hold no unique.
            if (static_cast<int>(list.size()) <= *idx)
                list.resize(static_cast<size_t>(*idx) + 1);
            list[static_cast<size_t>(*idx)] = unique;
        }
    }
}

void readSpells(const Tsv& t, GameTables& out, QStringList& problems)
{
    for (const QStringList& row : t.rows()) {
        const auto id = wholeNumber(t.cell(row, "value"));
        // The id is tested for a value first, so the comparisons do not read an empty optional.
        if (!id || *id < 0 || *id >= MaxSpell) {
            problems << QStringLiteral("spell %1: id").arg(t.cell(row, "value"));
            continue;
        }
        for (int g : gamesOf(t.cell(row, "game"))) {
            auto& list = out.games[static_cast<size_t>(g)].spells;
            // The list grows when needed and does not shrink, so rows may come in whatever order
            // of id.
            if (static_cast<int>(list.size()) <= *id)
                list.resize(static_cast<size_t>(*id) + 1);
            list[static_cast<size_t>(*id)] = t.cell(row, "name");
        }
    }
}

} // namespace

GameTables readGameTables(std::span<const char* const> powerTexts, std::span<const char* const> miscTexts,
                          std::span<const char* const> uniqueItems, std::span<const char* const> spells)
{
    GameTables out;
    QStringList problems;
    // The Tsv is a temporary that lasts for the call; the readers copy what they keep out of it.
    readPowers(Tsv(powerTexts), out, problems);
    readMisc(Tsv(miscTexts), out, problems);
    readUniques(Tsv(uniqueItems), out, problems);
    readSpells(Tsv(spells), out, problems);
    out.error = problems.join(QStringLiteral("; "));
    return out;
}

const GameTables& gameTables()
{
    // The tables are read on the first call and shared afterwards. If the power table came back
    // empty, error would report the absent fallback row.
    static const GameTables tables = readGameTables(embeddedTable("power_texts.tsv"), embeddedTable("misc_texts.tsv"),
                                                    embeddedTable("unique_items.tsv"), embeddedTable("spells.tsv"));
    return tables;
}

} // namespace vandrel::describe
