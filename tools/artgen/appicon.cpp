// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

#include <QPainter>
#include <QPainterPath>

namespace artgen
{

QImage drawProgramIcon(const SignPainter &signs, int size)
{
    // Drawn in a 128-unit square at four times the size (at most 1024
    // pixels), then brought down, so that every size shows the same design.
    const int big = std::min(size * 4, 1024);
    const qreal unit = big / 128.0;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(unit, unit);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(6, 6, 116, 116), 18, 18);
    p.setPen(QPen(QColor(128, 128, 0), 4));
    p.setBrush(QColor(0, 0, 128));
    p.drawPath(tile);
    p.setPen(QPen(QColor(255, 255, 0), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(13, 13, 102, 102), 13, 13);
    p.resetTransform();
    const QImage sign = signs.smooth(programIconSign, QSize(qRound(84 * unit), qRound(86 * unit)),
                                     QColor(255, 255, 0), QColor(0, 0, 0, 0),
                                     std::max(3 * unit, 6.0)); // at least 1.5 pixels thick
    p.drawImage(QPointF((big - sign.width()) / 2.0, (big - sign.height()) / 2.0), sign);
    p.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace artgen
