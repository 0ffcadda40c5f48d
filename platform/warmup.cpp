// SPDX-License-Identifier: GPL-3.0-or-later
#include "warmup.h"

#include "windowicon.h"

#include <fontconfig/fontconfig.h>

namespace platform
{

// Runs FcInit() on its own thread from construction and starts icon decoding in toolkitStarted();
// the destructor waits for both.
StartupWork::StartupWork() : m_fontConfiguration([] { FcInit(); }) {}

void StartupWork::toolkitStarted()
{
    beginProgramIcon();
}

StartupWork::~StartupWork()
{
    finishFontConfiguration();
    finishProgramIcon();
}

void StartupWork::finishFontConfiguration()
{
    // Joining twice would throw; after an earlier call this is false, so the destructor's call
    // does nothing.
    if (m_fontConfiguration.joinable())
        m_fontConfiguration.join();
}

} // namespace platform
