// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picture.h"

#include <QIcon>

namespace platform
{

// A window's icon from the program icon file's picture (32 px), with the
// program icon's other sizes from the resources beside it, so that the
// title bar, the task bar and the window switcher each find their size.
QIcon ProgramWindowIcon(const Picture &iconFilePicture);

// The sizes ProgramWindowIcon() adds, as ":/app/scribalon-<size>.png".
QList<int> programIconSizes();

} // namespace platform
