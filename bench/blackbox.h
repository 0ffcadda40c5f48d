// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

// Keys typed through the X server, timed as a user sees them: each key is
// sent with XTest (XTestFakeKeyEvent, press and release) to the X server,
// which hands it to the window that holds the focus; the figure is the time
// from sending the press to the first XDamageNotify of the window inside an
// area of it (the part of the window that the key must repaint).
//
// Runs on a thread of its own with its own X connection, while the program
// under measurement keeps running its event loop; nothing of it touches a
// Qt object.
namespace bench
{

struct Area {
    int x = 0, y = 0, width = 0, height = 0; // in the window's coordinates
};

struct BlackBoxKeys {
    std::vector<double> type;      // the character key, ms
    std::vector<double> backspace; // Backspace after it, ms
    int timeouts = 0;              // key pairs that repainted nothing within a second (five end it)
};

// Whether the X server has the XTest and Damage extensions.
bool blackBoxAvailable();

// Gives the window the focus, then types the character key (an X keysym)
// and Backspace in turn, samples times each after a few to warm up.
BlackBoxKeys typeThroughServer(unsigned long window, Area area, unsigned long keysym, int samples);

} // namespace bench
