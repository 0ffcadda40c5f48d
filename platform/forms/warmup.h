// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Work that the first window needs runs on a thread of its own while the
// first window is built and mapped: reading the system's font configuration
// (fontconfig's files and caches, the largest part of what the first
// measured text costs). It begins once the toolkit has started: run while
// the toolkit starts, it slowed the toolkit's own start (both load and map
// many files) by more than it saved.
namespace platform
{

class StartupWork
{
public:
    // Nothing begins yet; made before the toolkit starts, so that it waits
    // for its work on every way out of main().
    StartupWork() = default;
    // Waits for what is still running, so that no work outlives main().
    ~StartupWork();
    StartupWork(const StartupWork &) = delete;
    StartupWork &operator=(const StartupWork &) = delete;

    // Begins reading the font configuration; called once the toolkit has
    // started.
    void toolkitStarted();
    // Waits until the font configuration has been read. Called before the
    // first text is measured (the toolkit's font database is built on it):
    // after the first window is shown, before its first paint.
    void finishFontConfiguration();

private:
    std::thread m_fontConfiguration;
    bool m_fontConfigurationBegun = false;
};

} // namespace platform
