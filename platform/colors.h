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

QColor vbColor(std::uint32_t value);

} // namespace platform
