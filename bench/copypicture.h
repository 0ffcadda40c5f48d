// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmNote;

namespace bench
{

// Copy as Picture of 100,000 and 1,000,000 glyphs, read by another X client
// (clip_read) as PNG and as SVG: the menu item's time, each reading's time
// and size, the most memory it took beyond the note, and the longest time
// the GUI thread did not turn its event loop meanwhile. Prints a table.
void printCopyAsPicture(frmNote &w);

} // namespace bench
