// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace controls
{

// A colour as the stored descriptions and the control properties hold it:
// &H00BBGGRR& (red in the low byte, blue in the high one). A value with the
// high bit set, &H8000000n&, names the system colour with index n instead.
using OleColor = quint32;

constexpr OleColor oleRgb(int red, int green, int blue)
{
    return OleColor(red & 0xff) | OleColor(green & 0xff) << 8 | OleColor(blue & 0xff) << 16;
}

constexpr bool isSystemColor(OleColor color)
{
    return (color & 0x80000000u) != 0;
}

// The colour to draw with. System colours come from palette; an index that
// names no system colour gives black, as the system's own lookup does.
// Other values use their low 24 bits.
QColor toQColor(OleColor color, const QPalette &palette);

// The plain RGB value of a colour (alpha is dropped).
OleColor toOleColor(const QColor &color);

} // namespace controls
