// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

#include <cmath>

namespace controls
{

// Places and sizes of controls are held in twips, 1/1440 inch. The one
// rule between twips and pixels, for the controls and for the program's
// windows (platform/forms/screentwips.h) alike: at 96 dpi a pixel is 15
// twips, and a place in twips goes to the nearest pixel, a half away from
// zero.
constexpr double twipsPerInch = 1440.0;

inline double pixelsToTwips(double pixels, double logicalDpi)
{
    return pixels * twipsPerInch / logicalDpi;
}

inline int twipsToPixels(double twips, double logicalDpi)
{
    return int(std::lround(twips * logicalDpi / twipsPerInch));
}

// The nearest whole number, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4), independent of the floating-point rounding mode.
inline qint32 roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double rest = value - below;
    double result = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        result = below + 1.0;
    return qint32(result);
}

} // namespace controls
