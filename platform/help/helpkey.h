// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

namespace platform
{

// Makes F1, pressed in any window of the program, run openHelp instead of
// reaching the focused control. A later call replaces the action; an empty
// function gives F1 back to the controls. Needs the application object.
// A window's key preview turned on later still sees F1 before it opens
// the help.
void installHelpKey(std::function<void()> openHelp);

} // namespace platform
