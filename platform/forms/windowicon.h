// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace platform
{

// A window's icon: the program icon file's picture (32 px) with the program
// icon's other sizes from the resources beside it, so that the title bar,
// the task bar and the window switcher each find their size. The pictures
// are decoded once a program, when first asked for (at the latest when a
// window is created); that throws MissingResource when the icon file cannot
// be read.
QIcon ProgramWindowIcon();

// Starts decoding the program icon's pictures on a thread of its own, so
// that the first window waits only for what is left of it. Called once the
// toolkit has started: the icon file's reader draws, and the toolkit's
// image readers are not to be used while it starts.
void beginProgramIcon();
// Waits until that decoding is done; at once when it was not begun.
void finishProgramIcon();

// The sizes ProgramWindowIcon() adds, as ":/app/scribalon-<size>.png".
QList<int> programIconSizes();

} // namespace platform
