// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class QObject;

namespace platform
{

// Runs work on a thread of its own and returns when it has ended, rethrowing
// what it threw. Meanwhile this thread goes on with its events: windows
// repaint and answer the window manager. The user's input waits until the
// work is done and is then handled in order, so nothing typed or clicked
// meanwhile is lost and nothing can change under the work.
void runAside(const std::function<void()> &work);

// Runs work on a thread of its own and hands its result to then on the
// thread of context, unless context is gone by then.
void runAsideThen(QObject *context, std::function<int()> work, std::function<void(int)> then);

} // namespace platform
