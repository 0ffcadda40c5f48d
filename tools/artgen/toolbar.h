// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signs.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

namespace artgen
{

// The two looks of a toolbar picture: at rest and under the pointer.
enum class Look { Colour, BlackAndWhite };

// One filled shape of a picture's vector form, in the picture's pixels.
struct ToolbarLayer {
    QPainterPath path; // nonzero filled
    QColor colour;
};

struct ToolbarPicture {
    QImage image;               // 32 x 32, on a clear background
    QList<ToolbarLayer> layers; // what it was drawn from, bottom first
};

// The picture of the button with this caption (editor/toolbartable.h),
// drawn smoothly at four times the size and brought down to 32x32, with the
// shapes it was drawn from.
ToolbarPicture drawToolbarPicture(const SignPainter &signs, const QString &button, Look look);

// The shapes as SVG: a 32 x 32 square of clear background, one <path>
// for each layer in its colour.
QByteArray toolbarSvg(const QList<ToolbarLayer> &layers, const QString &title);

} // namespace artgen
