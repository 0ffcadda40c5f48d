// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signs.h"

#include <QImage>
#include <QList>
#include <QString>

namespace artgen
{

// The two looks of a toolbar picture: at rest and under the pointer.
enum class Look { Colour, BlackAndWhite };

struct ToolbarButton {
    QString name;     // "New": files imgNewColor.ico, imgNewBW.ico, cmdNew.ico
    int bitsPerPixel; // 8, or 4 for Exit
};

const QList<ToolbarButton> &toolbarButtons();

// The picture, drawn smoothly at four times the size and brought down to
// 32x32, on a clear background.
QImage drawToolbarPicture(const SignPainter &signs, const QString &button, Look look);

} // namespace artgen
