// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class frmNote;

namespace bench
{

// Prints how long the window stops answering while Print sends a note of
// `glyphs` glyphs (filled by fill): the longest gap between the turns of
// its event loop (a 1 ms timer) and the longest wait for the answer to a
// window manager's ping sent through the X server, with the load average.
void printPrintStall(frmNote &w, const std::function<void(frmNote &, int)> &fill,
                     int glyphs = 1000000);

} // namespace bench
