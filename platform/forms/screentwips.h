// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Places and sizes in the window designs are twips, 1/1440 inch; on screen
// they are device-independent pixels, at the primary screen's logical dpi.
// The rule itself is that of the controls (controls/twips.h).
namespace platform
{

float twipsPerPixelX();
float twipsPerPixelY();

int pixelsX(float twips);
int pixelsY(float twips);
float twipsX(int pixels);
float twipsY(int pixels);

// A design rectangle (Left, Top, Width, Height in twips) in pixels.
QRect designRect(float left, float top, float width, float height);

// The whole screen's size in twips.
float screenWidthTwips();
float screenHeightTwips();

} // namespace platform
