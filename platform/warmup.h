// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Work that the first window needs and that does not need the toolkit runs
// on threads of its own while the toolkit starts: reading the system's font
// configuration (fontconfig's files and caches, the largest part of what the
// first measured text costs) and decoding the program icon's renderings.
namespace platform
{

class StartupWork
{
public:
    // Begins reading the font configuration; called on the main thread,
    // before the toolkit starts.
    StartupWork();
    // Waits for what is still running, so that no work outlives main().
    ~StartupWork();
    StartupWork(const StartupWork &) = delete;
    StartupWork &operator=(const StartupWork &) = delete;

    // Begins decoding the icon; called once the toolkit has started.
    void toolkitStarted();
    // Waits until the font configuration has been read. Called before the
    // first text is measured: the toolkit's font database is built on it.
    void finishFontConfiguration();

private:
    std::thread m_fontConfiguration;
};

} // namespace platform
