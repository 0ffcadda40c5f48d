// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace bench
{

// Typing at device pixel ratios 1 and 2: each ratio is a process of its
// own (the ratio is fixed when the toolkit starts), this program started
// again with QT_SCALE_FACTOR and "--scale-keys RATIO". In that mode
// scaleKeys measures one round, prints its samples (each key's time, its
// Backspace's, the device pixels the two painted) for the section to read
// and returns 0; otherwise it does nothing and returns -1.
int scaleKeys(int argc, char **argv);
// The section of the main run: a few rounds of the two ratios in turn,
// then each ratio's medians over all its rounds, the pixels painted a key,
// and ratio 2 against 1.
void scaleKeysSection();

} // namespace bench
