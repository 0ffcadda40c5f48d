// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace platform
{

// A uniform pseudo-random generator with a fixed start, so that every run,
// on every build and platform, draws the same sequence: the classic 24-bit
// linear congruential generator of BASIC's Rnd.
class UniformRandom
{
public:
    // The next number r, 0 <= r < 1.
    float next();

private:
    std::uint32_t m_state = 0x50000;
};

// The program's own generator, never seeded.
float Rnd();

} // namespace platform
