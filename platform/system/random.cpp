// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

namespace platform
{

float UniformRandom::next()
{
    // Unsigned overflow drops only bits above the 24 kept, so the mask gives the exact remainder.
    m_state = (m_state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return float(m_state) / 16777216.0f;
}

float Rnd()
{
    static UniformRandom generator;
    return generator.next();
}

} // namespace platform
