#pragma once

#include "form/Platform.h"

#include <cstdint>

namespace vandrel {

// A 24-bit linear congruential generator with a fixed start state, bit-exact on
// every platform (unlike the standard library's distributions).  Its constants
// are those of the classic BASIC Rnd, so the first seeds match what players of
// the original tool are used to seeing.
class FixedRandom final : public RandomSource {
public:
    double next() override
    {
        m_state = (m_state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return static_cast<double>(m_state) / 16777216.0;
    }

private:
    std::uint32_t m_state = 0x50000u;
};

} // namespace vandrel
