// SPDX-License-Identifier: GPL-3.0-or-later
#include "screentwips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform
{

namespace
{
float dpiX()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? float(s->logicalDotsPerInchX()) : 96.0f;
}
float dpiY()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? float(s->logicalDotsPerInchY()) : 96.0f;
}
} // namespace

float twipsPerPixelX()
{
    return 1440.0f / dpiX();
}
float twipsPerPixelY()
{
    return 1440.0f / dpiY();
}

int pixelsX(float twips)
{
    return int(std::lround(twips / twipsPerPixelX()));
}
int pixelsY(float twips)
{
    return int(std::lround(twips / twipsPerPixelY()));
}
float twipsX(int pixels)
{
    return float(pixels) * twipsPerPixelX();
}
float twipsY(int pixels)
{
    return float(pixels) * twipsPerPixelY();
}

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
