// SPDX-License-Identifier: GPL-3.0-or-later
#include "warmup.h"

#include <fontconfig/fontconfig.h>

namespace platform
{

// Initialises fontconfig on one background thread, begun at most once and joined at the latest on
// destruction.
void StartupWork::toolkitStarted()
{
    if (!m_fontConfigurationBegun) {
        m_fontConfigurationBegun = true;
        m_fontConfiguration = std::thread([] { FcInit(); });
    }
}

StartupWork::~StartupWork()
{
    finishFontConfiguration();
}

void StartupWork::finishFontConfiguration()
{
    // Not joinable before the start or after a join, so a repeated call returns at once.
    if (m_fontConfiguration.joinable())
        m_fontConfiguration.join();
}

} // namespace platform
