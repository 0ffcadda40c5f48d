// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace bench
{

// Typing at device pixel ratios 1 and 2: each ratio is a process of its
// own (the ratio is fixed when the toolkit starts), this program started
// again with QT_SCALE_FACTOR and "--scale-keys RATIO". In that mode
// scaleKeys measures, prints one line and returns 0; otherwise it does
// nothing and returns -1.
int scaleKeys(int argc, char **argv);
// The section of the main run: starts the two measuring processes and
// prints their lines.
void scaleKeysSection();

} // namespace bench
