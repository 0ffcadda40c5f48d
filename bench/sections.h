// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmark is a list of sections run one after another in one process
// under one X server (scripts/bench.sh). Each prints its own table to
// standard output and never fails on a figure. A new measurement is a
// function in a file of its own in bench/, declared here and named by one
// line in the list in scribalon_bench.cpp; `scribalon_bench --only NAME`
// runs that section alone.
namespace bench
{

struct Section {
    const char *name;
    void (*run)();
};

// Keystrokes in process and through the X server, with the floor and the
// QTextEdit anchor (scribalon_bench.cpp).
void keystrokes();
// Repainting a screenful at 100,000 glyphs (scribalon_bench.cpp).
void painting();
// Printing 10,000 glyphs (scribalon_bench.cpp).
void printing();
// Resident memory, measured in a process of its own (scribalon_bench.cpp).
void memory();
// The longest stall of the window during a Print of 1,000,000 glyphs
// (printstall.cpp, run from scribalon_bench.cpp).
void printStall();
// Copy as Picture at 100,000 and 1,000,000 glyphs (copypicture.cpp).
void copyPicture();
// Typing at device pixel ratios 1 and 2 (scalekeys.cpp).
void scaleKeysSection();
// Start-up against an empty Qt window (scribalon_bench.cpp).
void startup();

} // namespace bench
