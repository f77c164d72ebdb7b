#pragma once

#include <cstdint>

namespace vandrel::generate {

// The games' random generator: one 32-bit state stepped as Borland C's
// generator does.  Every draw is counted, so that a test can tell a missing
// throw-away draw from a wrong value.
class GameRandom {
public:
    static constexpr std::uint32_t Multiplier = 0x015A4E35u;

    // The originals shift the value right by 16 for every range below 0xFFFF,
    // the port only up to 0x7FFF; generation never asks for more than that.
    explicit GameRandom(bool port = false) : m_shiftBelow(port ? 0x8000 : 0xFFFF) {}

    void seed(std::uint32_t seed) { m_state = seed; }
    std::uint32_t state() const { return m_state; }
    std::uint64_t steps() const { return m_steps; }

    // One step: the new state read as a signed number made non-negative;
    // 0x80000000 has no positive counterpart and stays negative.
    std::int32_t step()
    {
        m_state = m_state * Multiplier + 1u;
        ++m_steps;
        const auto v = static_cast<std::int32_t>(m_state);
        return v == INT32_MIN ? v : (v < 0 ? -v : v);
    }

    // A number below `range`; a range of 0 or less draws nothing and gives 0.
    // The one negative step value gives a negative result, as in the games.
    std::int32_t random(std::int32_t range)
    {
        if (range <= 0)
            return 0;
        const std::int32_t raw = step();
        return (range < m_shiftBelow ? (raw >> 16) : raw) % range;
    }

    // low + random(high - low + 1): no draw when high < low.
    std::int32_t roll(std::int32_t low, std::int32_t high) { return low + random(high - low + 1); }

private:
    std::uint32_t m_state = 0;
    std::uint64_t m_steps = 0;
    std::int32_t m_shiftBelow;
};

} // namespace vandrel::generate
