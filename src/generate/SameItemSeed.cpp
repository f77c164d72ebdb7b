#include "generate/SameItemSeed.h"

#include "generate/Compare.h"
#include "generate/Regenerate.h"
#include "generate/SeedSearch.h"
#include "threads/UsableCores.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vandrel::generate {

namespace {

void putSeed(std::vector<std::uint8_t>& record, std::uint32_t seed)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[i] = std::uint8_t(seed >> (8 * i));
}

// What the names say of an item: the same names are the same affixes.
bool sameShape(const Item& a, const Item& b)
{
    return a.baseIndex == b.baseIndex && a.quality == b.quality && a.uniqueId == b.uniqueId
        && a.name.view() == b.name.view() && a.identifiedName.view() == b.identifiedName.view();
}

// Judges seeds for one record: the same item, as the game makes it.
class Judge {
public:
    Judge(std::span<const std::uint8_t> record, const Rules& rules, bool portRecord)
        : m_own(record.begin(), record.end()), m_rules(rules), m_port(portRecord)
    {
        const Verdict before = verify(m_own);
        m_wasGenuine = before.genuine();
        // An edited item keeps its own members in the save; what its seed
        // still decides is what the game names it, compared by what the game
        // makes.
        m_packed = packedOf(decodeRecord(m_own, rules.game));
        m_reference = regenerate(m_packed, rules);
        m_nothingToKeep = before.outcome != Outcome::Made || before.ear || m_reference.outcome != Outcome::Made;
    }

    bool wasGenuine() const { return m_wasGenuine; }
    bool nothingToKeep() const { return m_nothingToKeep; }
    std::uint32_t oldSeed() const { return m_packed.seed; }
    const std::vector<std::uint8_t>& record() const { return m_own; }

    // `scratch` is a copy of the record of the caller's own, for its thread.
    bool keeps(std::uint32_t seed, std::vector<std::uint8_t>& scratch) const
    {
        if (m_nothingToKeep)
            return true;
        if (m_wasGenuine) {
            putSeed(scratch, seed);
            return verify(scratch).genuine();
        }
        PackedItem p = m_packed;
        p.seed = seed;
        const Regenerated r = regenerate(p, m_rules);
        return r.outcome == Outcome::Made && sameShape(r.generated, m_reference.generated);
    }

private:
    Verdict verify(std::span<const std::uint8_t> r) const { return m_port ? verifyPortRecord(r, m_rules) : verifyRecord(r, m_rules); }

    std::vector<std::uint8_t> m_own;
    Rules m_rules;
    bool m_port;
    bool m_wasGenuine = false;
    bool m_nothingToKeep = false;
    PackedItem m_packed;
    Regenerated m_reference;
};

} // namespace

bool makesSameItem(std::span<const std::uint8_t> record, const Rules& rules, bool portRecord, std::uint32_t seed)
{
    const Judge judge(record, rules, portRecord);
    std::vector<std::uint8_t> scratch = judge.record();
    return judge.keeps(seed, scratch);
}

SameItemSeed sameItemSeed(std::span<const std::uint8_t> record, const Rules& rules, const SameItemSearch& search)
{
    SameItemSeed result;
    const Judge judge(record, rules, search.portRecord);
    result.wasGenuine = judge.wasGenuine();
    const bool nothingToKeep = judge.nothingToKeep();
    auto fits = [&](std::uint32_t seed, std::vector<std::uint8_t>& scratch) {
        if (seed == 0 || seed == judge.oldSeed() || (search.taken && search.taken(seed)))
            return false;
        return judge.keeps(seed, scratch);
    };

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(search.seconds));
    const std::uint32_t first = randomFirstSeed();
    constexpr std::uint64_t Chunk = 1 << 12;
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> found{SeedCount};
    auto worker = [&] {
        std::vector<std::uint8_t> scratch = judge.record();
        for (;;) {
            const std::uint64_t c = next.fetch_add(1);
            if (c * Chunk >= SeedCount || c * Chunk > found.load() || Clock::now() > deadline)
                return;
            for (std::uint64_t step = c * Chunk; step < std::min(SeedCount, (c + 1) * Chunk); ++step) {
                const auto seed = std::uint32_t((first + step) % SeedCount);
                if (!fits(seed, scratch))
                    continue;
                // The earliest step wins, whichever thread finds it.
                std::uint64_t seen = found.load();
                while (step < seen && !found.compare_exchange_weak(seen, step)) {
                }
                break;
            }
        }
    };
    // An item whose seed does not matter is settled at the first seed; no
    // time at all is no search.
    if (search.seconds <= 0 && !nothingToKeep)
        return result;
    // An item whose seed does not matter is settled at the first seed.
    const unsigned threads = nothingToKeep ? 1 : std::max(1u, threads::usableCores());
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < threads; ++k)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    if (const std::uint64_t step = found.load(); step < SeedCount)
        result.seed = std::uint32_t((first + step) % SeedCount);
    return result;
}

} // namespace vandrel::generate
