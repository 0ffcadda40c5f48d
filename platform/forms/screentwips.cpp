// SPDX-License-Identifier: GPL-3.0-or-later
#include "screentwips.h"

#include "controls/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform
{

namespace
{
// Converts between design twips and pixels at the primary screen's logical dpi, read afresh on
// each call and separately for the two axes. Without a primary screen the conversions assume 96
// dpi, while the screen's size comes out as 0.
double dpiX()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double dpiY()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

float twipsPerPixelX()
{
    return float(controls::pixelsToTwips(1, dpiX()));
}
float twipsPerPixelY()
{
    return float(controls::pixelsToTwips(1, dpiY()));
}

int pixelsX(float twips)
{
    return controls::twipsToPixels(twips, dpiX());
}
int pixelsY(float twips)
{
    return controls::twipsToPixels(twips, dpiY());
}
float twipsX(int pixels)
{
    return float(controls::pixelsToTwips(pixels, dpiX()));
}
float twipsY(int pixels)
{
    return float(controls::pixelsToTwips(pixels, dpiY()));
}

// Width and height are converted on their own, not as the distance between converted edges: at 96
// dpi, left 150 and width 1500 give x = 10 and width 100.
QRect designRect(float left, float top, float width, float height)
{
    return QRect(pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height));
}

float screenWidthTwips()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? twipsX(s->geometry().width()) : 0.0f;
}

float screenHeightTwips()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? twipsY(s->geometry().height()) : 0.0f;
}

} // namespace platform
