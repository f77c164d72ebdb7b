/*
 * Turns typed names into a wish and searches the seeds for those from which the generator makes
 * it. A Trial joins the cheap SeedFilter, the Maker and a WishWatcher: scan walks a stretch of the
 * search order, the filter drops most misfits, confirms runs the generator on the rest, and a
 * callback gets each match. The callback must read the item at once, because the next seed
 * overwrites the maker. searchSeeds gives each thread its own Trial and shares only atomics and a
 * best result under a mutex.
 */
#include "generate/SeedSearch.h"

#include "generate/Maker.h"
#include "generate/Quoted.h"
#include "generate/SeedFilter.h"
#include "generate/Tables.h"
#include "generate/WishScope.h"
#include "threads/UsableCores.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

namespace vandrel::generate {

namespace {

// Returns a view into the caller's text, so that text must outlive the result. The casts to
// unsigned char matter because std::isspace is undefined for negative values, which a plain char
// can hold.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    a = trimmed(a);
    b = trimmed(b);
    // The sizes are compared first, since std::equal would otherwise read past the end of a
    // shorter b.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <typename T, typename NameOf>
std::vector<int> named(const std::vector<T>& rows, std::string_view wanted, NameOf nameOf)
{
    // Collects all rows of that name, as a table may hold the same name more than once. Rows
    // without a name are passed over, so a blank wanted name finds nothing.
    std::vector<int> found;
    for (size_t k = 0; k < rows.size(); ++k)
        if (!nameOf(rows[k]).empty() && sameName(nameOf(rows[k]), wanted))
            found.push_back(static_cast<int>(k));
    return found;
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from one name to the other, letter case aside: a letter added,
// dropped, changed, or two neighbours swapped.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. The
    // edges are plain additions or removals, and the last cell is the answer.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two swapped neighbours count as one edit instead of two changes: "sowrd" is 1 away
            // from "sword".
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

bool holds(std::string_view name, std::string_view part)
{
    return std::search(name.begin(), name.end(), part.begin(), part.end(),
                       [](char x, char y) { return lower(x) == lower(y); })
        != name.end();
}

// The names of a table a mistyped name may mean, at most three: those that
// hold it whole (a part of a name typed), else those the fewest edits away,
// if that is at most a quarter of the name (one edit at least).
template <typename T, typename NameOf>
std::vector<std::string> nearestNames(const std::vector<T>& rows, std::string_view wanted, NameOf nameOf)
{
    constexpr std::size_t Most = 3;
    wanted = trimmed(wanted);
    if (wanted.empty())
        return {};
    // Repeated names are kept once, or one name could fill all the places in the answer.
    std::vector<std::string> names;
    for (const T& row : rows) {
        const std::string name(nameOf(row));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::vector<std::string> nearest;
    // One or two letters occur inside too many names to be a useful part, so such short input goes
    // straight to the edit distance.
    if (wanted.size() >= 3)
        for (const std::string& name : names)
            if (holds(name, wanted) && nearest.size() < Most)
                nearest.push_back(name);
    if (!nearest.empty())
        return nearest;
    std::size_t best = std::max<std::size_t>(1, wanted.size() / 4) + 1;
    for (const std::string& name : names) {
        const std::size_t d = editDistance(name, wanted);
        // A nearer name throws out those gathered before it; equally near ones join it in table
        // order while there is room.
        if (d < best) {
            best = d;
            nearest.clear();
        }
        if (d == best && nearest.size() < Most)
            nearest.push_back(name);
    }
    return nearest;
}

// "; did you mean "A", "B" or "C"?", or nothing.
std::string didYouMean(const std::vector<std::string>& names, std::string_view before = {})
{
    if (names.empty())
        return {};
    std::string text = "; did you mean ";
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += k + 1 == names.size() ? " or " : ", ";
        // The text in `before` goes inside the quotes, so a suffix is offered as it would be
        // typed, with its "of ".
        text += quoted(std::string(before) + names[k]);
    }
    return text + "?";
}

// "level 5", "levels 1 to 9", "levels 1 to 9 and 20 to 30".
std::string levelWords(const std::vector<std::pair<int, int>>& runs)
{
    // The singular is used only for one run of one level; two single levels read "levels 5 and 9".
    std::string text = runs.size() == 1 && runs.front().first == runs.front().second ? "level " : "levels ";
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k > 0)
            text += k + 1 == runs.size() ? " and " : ", ";
        text += std::to_string(runs[k].first);
        if (runs[k].second != runs[k].first)
            text += " to " + std::to_string(runs[k].second);
    }
    return text;
}

bool contains(const std::vector<int>& list, int v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Follows the generator's choices and stops it at the first that is not
// the wish's.
class WishWatcher final : public Watcher {
public:
    // Only a reference is kept, so the wish must outlive the watcher.
    explicit WishWatcher(const Wish& wish) : m_wish(wish) {}

    int prefixChosen = -1;
    int suffixChosen = -1;

    bool base(int index) override { return contains(m_wish.bases, index); }
    bool unique(int uid) override
    {
        // A seed whose drop turns unique makes no other item: the original
        // game would rebuild the unique from it, and the port drops that.
        if (m_wish.unique >= 0)
            return uid == m_wish.unique;
        return uid == -1;
    }
    bool prefix(int index) override
    {
        // Noted before the answer is given, so that confirms can later tell which prefix came, or
        // from a leftover -1 that none was reported.
        prefixChosen = index;
        return m_wish.prefixes.empty() || contains(m_wish.prefixes, index);
    }
    bool suffix(int index) override
    {
        suffixChosen = index;
        return m_wish.suffixes.empty() || contains(m_wish.suffixes, index);
    }

private:
    const Wish& m_wish;
};

// Powers whose higher roll makes the item worse.
bool worseWhenHigher(int power)
{
    static constexpr int Curses[] = {1, 3, 5, 7, 20, 22, 24, 26, 28, 29, 32, 34, 36, 39, 79, 80, 81, 82, 83};
    return std::find(std::begin(Curses), std::end(Curses), power) != std::end(Curses);
}

// Where a roll landed in its range, 1 at the best end; 0 for a fixed value.
double rollScore(int power, int value, int low, int high)
{
    // Also keeps the division below from dividing by zero.
    if (high <= low)
        return 0;
    // A 18 in the range 10 to 20 scores 0.8, or 0.2 for a power that is worse when higher.
    const double at = double(value - low) / double(high - low);
    return worseWhenHigher(power) ? 1 - at : at;
}

double scoreOf(const Maker& maker)
{
    // A plain sum over the rolls: an item with more ranged rolls can score higher than one with
    // fewer.
    double score = 0;
    for (int k = 0; k < maker.rollCount; ++k) {
        const Maker::Roll& r = maker.rolls[static_cast<size_t>(k)];
        score += rollScore(r.power, r.value, r.low, r.high);
    }
    return score;
}

int rangedRolls(const Maker& maker)
{
    // Each ranged roll adds at most 1 to scoreOf, so this count is the highest score the item at
    // hand could reach.
    int n = 0;
    for (int k = 0; k < maker.rollCount; ++k)
        n += maker.rolls[static_cast<size_t>(k)].high > maker.rolls[static_cast<size_t>(k)].low ? 1 : 0;
    return n;
}

// Runs the generator for one seed under the wish; the item when it is the
// wish's.
struct Trial {
    explicit Trial(const Wish& wish)
        : wish(wish), scope(scopeOf(wish)), maker(wish.rules, tablesFor(wish.rules)), watcher(wish),
          createInfo(createInfoOf(wish)), filter(wish, scope)
    {
        // The maker points at this object's own watcher, so a Trial must stay where it was built:
        // a copy or move would still refer to the old one.
        maker.watcher = &watcher;
        maker.uniqueOffset = scope.uniqueOffset;
        maker.asDropped = true;
    }

    // A reference as well: the wish must live as long as the Trial.
    const Wish& wish;
    // The order of the members counts: the filter is built from scope, and fastUnique reads scope,
    // wish and the maker's tables, so these must come first.
    WishScope scope;
    Maker maker;
    WishWatcher watcher;
    std::uint16_t createInfo;
    SeedFilter filter;

    std::uint64_t steps = 0;
    // Scores start at 0, so -1 means that nothing has been scored yet. The value carries over from
    // one scan to the next of the same Trial.
    double bestScore = -1;
    // A unique's rolls can be read from the seed alone when its powers take
    // one draw each.
    bool fastUnique = !scope.town && wish.unique >= 0 && uniqueRollsAlone();

    bool uniqueRollsAlone() const
    {
        // Reads wish.unique as an index, so it may be called only when that is not negative;
        // fastUnique tests this first.
        const Unique& u = maker.tables.uniques[static_cast<size_t>(wish.unique)];
        for (int k = 0; k < u.powerCount; ++k)
            if (const int p = u.powers[static_cast<size_t>(k)].power; p == 4 || p == 5 || p == 89)
                return false;
        return true;
    }

    // The score the unique's powers roll from a seed the filter let through:
    // the draws after the armour class, the bonus level, the unique roll and
    // the throw-away draw.
    double uniqueScore(std::uint32_t seed)
    {
        // A generator of its own leaves the maker and its counters untouched.
        GameRandom g(wish.rules.port());
        g.seed(seed);
        g.step();
        // The second bonus roll is drawn only when the first fails, so this must follow the same
        // condition as SeedFilter::dungeonMay. One draw too many or too few would shift every roll
        // after it.
        if (g.random(100) > 10)
            g.random(100);
        // The results are dropped on purpose: these draws only move the state on to the unique's
        // first power.
        g.random(100);
        g.random(10);
        const Unique& u = maker.tables.uniques[static_cast<size_t>(wish.unique)];
        double score = 0;
        for (int k = 0; k < u.powerCount; ++k) {
            const Power& p = u.powers[static_cast<size_t>(k)];
            // The powers must be rolled in table order, since each roll uses up the draw that
            // follows the one before it.
            score += rollScore(p.power, g.roll(p.param1, p.param2), p.param1, p.param2);
        }
        steps += g.steps();
        return score;
    }

    // Whether the generator makes the wish from a seed the filter let through.
    bool confirms(std::uint32_t seed)
    {
        // The Trial is reused from seed to seed, so without this a choice from the previous seed
        // could pass for one of this seed.
        watcher.prefixChosen = watcher.suffixChosen = -1;
        const std::uint64_t before = maker.rng.steps();
        const bool made = scope.town ? maker.town(scope.packedIndex, seed, createInfo)
                                     : maker.dungeon(scope.packedIndex, seed, createInfo);
        // Added before any of the returns below, so the work on rejected seeds is counted too. The
        // difference leaves out the steps of earlier seeds.
        steps += maker.rng.steps() - before;
        if (!made || maker.stopped || maker.outsideTables)
            return false;
        // From here on the finished item is checked, not just the choices the watcher saw on the
        // way.
        const Item& it = maker.item;
        if (!contains(wish.bases, it.baseIndex))
            return false;
        if (wish.unique >= 0)
            return it.quality == 2 && it.uniqueId == wish.unique;
        // The lists hold table indexes from 0 up, so a prefixChosen still at -1 fails here when a
        // prefix is wished for.
        if (!wish.prefixes.empty() && !contains(wish.prefixes, watcher.prefixChosen))
            return false;
        if (!wish.suffixes.empty() && !contains(wish.suffixes, watcher.suffixChosen))
            return false;
        // A wished affix needs an item of quality 1; with neither prefix nor suffix wished, the
        // quality does not matter.
        return (wish.prefixes.empty() && wish.suffixes.empty()) || it.quality == 1;
    }

    // Calls match(seed, step) for each seed of the steps [from, to) of the
    // search order that makes the wish.
    template <typename Match>
    void scan(std::uint32_t firstSeed, std::uint64_t from, std::uint64_t to, Match&& match)
    {
        // A step is a distance from firstSeed and a seed is the place it falls on, wrapping round
        // at SeedCount.
        while (from < to) {
            const std::uint64_t seed = (firstSeed + from) % SeedCount;
            // No piece crosses the wrap, as the filter takes only a rising run of seeds. Starting
            // 10 below SeedCount with 100 steps to do, the first piece has 10 seeds and the next
            // has 90 from seed 0. The cap of 2^20 also keeps the count within 32 bits.
            const std::uint64_t count = std::min({to - from, SeedCount - seed, std::uint64_t(1) << 20});
            filter.each(static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(count), steps,
                        [&](std::uint32_t s) {
                            // When only the best counts, a unique that rolls no better
                            // than the best so far is not made at all.
                            if (wish.best && bestScore >= 0 && fastUnique && uniqueScore(s) <= bestScore)
                                return;
                            // The filter only says that a seed may fit; the generator has the last
                            // word.
                            if (!confirms(s))
                                return;
                            if (wish.best)
                                bestScore = std::max(bestScore, scoreOf(maker));
                            // s - seed is the offset inside this piece, so the sum is the step of
                            // the whole search order. The maker still holds the item of s during
                            // this call.
                            match(s, from + (s - seed));
                        });
            from += count;
        }
    }

    Found found(std::uint32_t seed) const
    {
        // Valid only for the seed that confirms has just accepted: the seed is passed in, but the
        // other values are read from what the maker holds now.
        Found f;
        const Item& it = maker.item;
        PackedItem& p = f.packed;
        p.seed = seed;
        p.createInfo = createInfo;
        p.baseIndex = static_cast<std::uint16_t>(it.baseIndex);
        // Bit 0 tells whether the item is identified and the quality sits above it: an identified
        // item of quality 2 packs as 1 | 4 = 5.
        p.identifiedAndQuality = static_cast<std::uint8_t>(it.identified | (it.quality << 1));
        // These counts must fit one byte each; without the clamp 300 would wrap to 44 instead of
        // stopping at 255.
        p.durability = static_cast<std::uint8_t>(std::clamp(it.durability, 0, 255));
        p.maxDurability = static_cast<std::uint8_t>(std::clamp(it.maxDurability, 0, 255));
        p.charges = static_cast<std::uint8_t>(std::clamp(it.charges, 0, 255));
        p.maxCharges = static_cast<std::uint8_t>(std::clamp(it.maxCharges, 0, 255));
        // Bit 0 stands for Hellfire and the offset starts at bit 1, so offset 1 under Hellfire
        // gives 3. Without the port the flags are left alone.
        if (wish.rules.port())
            p.portFlags = static_cast<std::uint32_t>(scope.uniqueOffset << 1) | (wish.rules.hellfire() ? 1u : 0u);
        // The item handed out is rebuilt from the packed form, while the score comes from the
        // maker's own rolls.
        f.made = regenerate(p, wish.rules);
        f.score = scoreOf(maker);
        return f;
    }
};


} // namespace

std::optional<Source> sourceNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, Source> Names[] = {
        {"dungeon", Source::Dungeon}, {"unique-monster", Source::UniqueMonster}, {"smith", Source::Smith},
        {"premium", Source::Premium}, {"wirt", Source::Wirt},                    {"adria", Source::Adria},
        {"pepin", Source::Pepin}};
    // The comparison ignores letter case and outer blanks, so " Wirt " is accepted; an unknown
    // word gives no source.
    for (const auto& [word, source] : Names)
        if (sameName(word, name))
            return source;
    return std::nullopt;
}

std::uint16_t createInfoOf(const Wish& wish)
{
    // The level has the low six bits to itself, so it may not pass 63: a level of 70 is stored as
    // 63.
    const int level = std::clamp(wish.level, 0, 63);
    namespace cf = create_flag;
    std::uint16_t flags = 0;
    switch (wish.source) {
    case Source::Dungeon: flags = cf::Uper1; break;
    case Source::UniqueMonster: flags = cf::Uper15 | cf::OnlyGood; break;
    case Source::Smith: flags = cf::Smith; break;
    case Source::Premium: flags = cf::SmithPremium; break;
    case Source::Wirt: flags = cf::Boy; break;
    case Source::Adria: flags = cf::Witch; break;
    case Source::Pepin: flags = cf::Healer; break;
    }
    if (wish.unique >= 0)
        flags |= create_flag::Unique;
    return static_cast<std::uint16_t>(level | flags);
}

namespace {

// The wish the names make, before the game's rules are asked.
std::variant<Wish, std::string> wishByNames(const Rules& rules, Source source, int level, std::string_view base,
                                            std::string_view prefix, std::string_view suffix, std::string_view unique,
                                            bool best)
{
    const Tables& t = tablesFor(rules);
    // A failed lookup returns its message in place of the wish, so only the first name that fails
    // is reported.
    Wish wish;
    wish.rules = rules;
    wish.source = source;
    wish.level = level;
    wish.best = best;
    auto quote = [](std::string_view s) { return quoted(trimmed(s)); };
    const char* game = rules.hellfire() ? "Hellfire" : "Diablo";
    auto baseName = [](const BaseItem& b) { return b.name; };
    auto affixName = [](const Affix& a) { return a.name; };
    auto uniqueName = [](const Unique& u) { return u.name; };
    wish.bases = named(t.bases, base, baseName);
    if (wish.bases.empty())
        return quote(base) + " is no base item of " + game + didYouMean(nearestNames(t.bases, base, baseName));
    // A blank name leaves the list empty, which the watcher and confirms read as "whatever comes
    // will do". The base has no such choice: a blank one is an error.
    if (!trimmed(prefix).empty()) {
        wish.prefixes = named(t.prefixes, prefix, affixName);
        if (wish.prefixes.empty())
            return quote(prefix) + " is no prefix of " + game + didYouMean(nearestNames(t.prefixes, prefix, affixName));
    }
    if (!trimmed(suffix).empty()) {
        // The table's names are looked up without the leading "of ", so "of the zodiac" is
        // searched as "the zodiac". The length test makes sure something remains after the cut.
        std::string_view name = trimmed(suffix);
        if (name.size() > 3 && sameName(name.substr(0, 3), "of "))
            name.remove_prefix(3);
        wish.suffixes = named(t.suffixes, name, affixName);
        if (wish.suffixes.empty())
            return quote(suffix) + " is no suffix of " + game + didYouMean(nearestNames(t.suffixes, name, affixName), "of ");
    }
    if (!trimmed(unique).empty()) {
        const std::vector<int> uniques = named(t.uniques, unique, uniqueName);
        if (uniques.empty())
            return quote(unique) + " is no unique item of " + game + didYouMean(nearestNames(t.uniques, unique, uniqueName));
        // A wish holds one unique, so of several rows with this name the first is taken; bases and
        // affixes keep all of theirs.
        wish.unique = uniques.front();
    }
    return wish;
}

} // namespace

std::variant<Wish, std::string> wishFromNames(const Rules& rules, Source source, int level, std::string_view base,
                                              std::string_view prefix, std::string_view suffix,
                                              std::string_view unique, bool best)
{
    auto wish = wishByNames(rules, source, level, base, prefix, suffix, unique, best);
    // The names may all exist and still make no item together, which the rules decide only now.
    if (const Wish* w = std::get_if<Wish>(&wish))
        if (auto why = whyImpossible(*w))
            return *why;
    return wish;
}

std::variant<Wish, std::string> explainedWish(const Rules& rules, Source source, int level, std::string_view base,
                                              std::string_view prefix, std::string_view suffix,
                                              std::string_view unique, bool best)
{
    auto wish = wishByNames(rules, source, level, base, prefix, suffix, unique, best);
    const Wish* w = std::get_if<Wish>(&wish);
    if (!w)
        return wish;
    // Unlike wishFromNames, a refusal here also names the levels at which the same wish would
    // work, if there are some. They are looked up only after the wish has failed.
    auto why = whyImpossible(*w);
    if (!why)
        return wish;
    if (const auto runs = levelsThatMake(*w); !runs.empty())
        *why += "; the game makes it at " + levelWords(runs);
    return *why;
}

std::optional<std::string> whyImpossible(const Wish& wish)
{
    // Works out the whole scope anew on each call and keeps only its reason; an empty result means
    // the wish can be made.
    return scopeOf(wish).impossible;
}

std::optional<Found> trySeed(const Wish& wish, std::uint32_t seed)
{
    if (whyImpossible(wish))
        return std::nullopt;
    Trial trial(wish);
    std::optional<Found> found;
    // A scan of the single step 0, which is the seed itself. The new Trial has no best score yet,
    // so wish.best cannot cause the seed to be skipped.
    trial.scan(seed, 0, 1, [&](std::uint32_t s, std::uint64_t) { found = trial.found(s); });
    return found;
}

ScanResult scanSeeds(const Wish& wish, std::uint32_t firstSeed, std::uint64_t count, bool filtered)
{
    ScanResult result;
    if (whyImpossible(wish))
        return result;
    Trial trial(wish);
    // An empty filter passes each seed on to the generator, which allows the filter's matches and
    // steps to be compared with a full run.
    if (!filtered)
        trial.filter = SeedFilter();
    // Counts across the whole stretch, seed 0 included, and goes round again if count exceeds
    // SeedCount. When only the best counts, a fast unique that rolls no better than an earlier one
    // is not counted.
    trial.scan(firstSeed, 0, count, [&](std::uint32_t, std::uint64_t) { ++result.matches; });
    result.steps = trial.steps;
    return result;
}

std::optional<Found> searchSeeds(const Wish& wish, const SearchLimits& limits, SearchControl* control)
{
    if (whyImpossible(wish))
        return std::nullopt;
    // Stands in when the caller passes no control, so the workers need not test for null.
    SearchControl own;
    SearchControl& ctl = control ? *control : own;
    using Clock = std::chrono::steady_clock;
    // Zero or less means no limit in practice: 1e9 seconds are over 31 years.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(limits.seconds > 0 ? limits.seconds : 1e9));
    // Capped so that the search never comes back to a seed it has already visited.
    const std::uint64_t total = std::min(limits.seeds, SeedCount);
    constexpr std::uint64_t Chunk = 1 << 16;
    // Rounded up so the last, shorter chunk counts: 100000 seeds make 2 chunks, the second ending
    // at 100000.
    const std::uint64_t chunks = (total + Chunk - 1) / Chunk;
    std::atomic<std::uint64_t> nextChunk{0};
    // The first search stops at the earliest chunk that holds a match, so the
    // seed it gives does not depend on the threads' timing.
    std::atomic<std::uint64_t> firstMatchChunk{chunks};
    // Guards best and bestStep, which must change together.
    std::mutex mutex;
    std::optional<Found> best;
    std::uint64_t bestStep = 0;
    std::atomic<bool> perfect{false};

    auto worker = [&] {
        // One per thread, since a scan changes the maker, the watcher and the step count.
        Trial trial(wish);
        for (;;) {
            // Chunks are handed out in rising order, so when a thread gets one beyond the first
            // match, all earlier ones are already taken. The stop conditions are tested only
            // between chunks: a chunk once begun is finished even after a cancel or the deadline.
            const std::uint64_t c = nextChunk.fetch_add(1);
            if (c >= chunks || c > firstMatchChunk.load() || ctl.cancel.load() || perfect.load()
                || Clock::now() > deadline)
                return;
            const std::uint64_t end = std::min(total, (c + 1) * Chunk);
            bool matched = false;
            trial.scan(limits.firstSeed, c * Chunk, end, [&](std::uint32_t seed, std::uint64_t step) {
                // scan cannot be broken off, so after the first match the rest of the chunk is
                // ignored here. Seed 0 is never given as a result.
                if (matched || seed == 0)
                    return;
                Found f = trial.found(seed);
                const int ranged = rangedRolls(trial.maker);
                // The item is built before the lock is taken, so threads wait for each other only
                // during the comparison.
                std::lock_guard lock(mutex);
                // Equal scores go to the earlier step, and a first search keeps the earliest step
                // of all.
                const bool better = wish.best ? !best || f.score > best->score || (f.score == best->score && step < bestStep)
                                              : !best || step < bestStep;
                if (better) {
                    best = std::move(f);
                    bestStep = step;
                }
                if (!wish.best) {
                    matched = true;
                    // Lowers the shared value to c unless it is already as low. With 7 stored and
                    // c = 4 it writes 4; if another thread gets 3 in first, the failed exchange
                    // reloads seen as 3 and the loop ends.
                    std::uint64_t seen = firstMatchChunk.load();
                    while (c < seen && !firstMatchChunk.compare_exchange_weak(seen, c)) {
                    }
                } else if (ranged == 0 || best->score >= ranged) {
                    perfect = true;
                }
            });
            ctl.seedsDone.fetch_add(end - c * Chunk);
            // The exchange sets the Trial's count back to 0, so that the next chunk does not add
            // the same steps again.
            ctl.steps.fetch_add(std::exchange(trial.steps, 0));
        }
    };
    const unsigned cores = threads::usableCores();
    const unsigned count = limits.threads > 0 ? static_cast<unsigned>(limits.threads) : cores;
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; with a count of 1 no thread is created.
    for (unsigned k = 1; k < count; ++k)
        threads.emplace_back(worker);
    worker();
    // The workers refer to locals of this function, so all must have ended before it returns;
    // after that best can be read without the lock.
    for (std::thread& t : threads)
        t.join();
    return best;
}

std::uint32_t randomFirstSeed()
{
    std::random_device device;
    // Both ends are included; 0 is left out, in keeping with searchSeeds, which passes over that
    // seed.
    return std::uniform_int_distribution<std::uint32_t>(1, std::uint32_t(SeedCount - 1))(device);
}

} // namespace vandrel::generate
