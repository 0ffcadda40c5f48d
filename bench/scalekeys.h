// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace bench
{

// Typing at device pixel ratios 1 and 2: each ratio is a process of its
// own (the ratio is fixed when the toolkit starts), this program started
// again with QT_SCALE_FACTOR and "--scale-keys RATIO". In that mode it
// measures, prints one line and returns 0; as the main run it starts both,
// prints their lines and returns -1 so that the main run goes on. Under
// "--startup" and "--memory" it does nothing and returns -1.
int scaleKeys(int argc, char **argv);

} // namespace bench
