// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>
#include <cstdint>

// Colours as the window designs write them: &H00BBGGRR& (blue in the high
// byte), or with the high bit set &H8000000n&, the system colour n.
namespace platform
{

enum SystemColor : std::uint32_t {
    vbMenuBar = 0x80000004,       // menu background
    vbWindowText = 0x80000008,    // window text
    vbInactiveBorder = 0x8000000B // border of an inactive window
};

// The colour to draw with, by the controls' rule (controls/olecolor.h),
// system colours from the application's palette.
QColor vbColor(std::uint32_t value);

// The windows are drawn for a light desktop: black and navy drawings on
// light grey, glyphs on white paper. Under a dark palette (its windows
// darker than their text) the program takes its style's standard light
// palette instead, from now on and whenever the desktop's palette changes,
// so that the system colours resolve to the light values the designs were
// drawn for and every drawing keeps its contrast. For the GUI thread, once
// the application object exists.
void KeepLightPalette();

} // namespace platform
