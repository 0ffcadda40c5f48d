// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

#include <QFont>
#include <QPainterPath>

#include <stdexcept>

namespace artgen
{

namespace
{

QByteArray number(qreal value)
{
    QByteArray text = QByteArray::number(value, 'f', 2);
    // The decimal point stops this loop, so the zeros of a whole number survive: 100.00 shrinks to
    // "100." and then to "100".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A tiny negative value such as -0.001 is rounded to -0.00 and trimmed to "-0", which is
    // written as plain 0.
    return text == "-0" ? "0" : text;
}

QByteArray point(QPointF p)
{
    return number(p.x()) + ' ' + number(p.y());
}

// SVG path data of a painter path: moves, lines and cubic curves.
QByteArray pathData(const QPainterPath &path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A move starts a new outline, so the one before it is closed with Z first. The last
            // outline gets its Z at the return.
            d += (d.isEmpty() ? "M" : "ZM") + point(e);
        } else if (e.isLineTo()) {
            d += 'L' + point(e);
        } else if (e.isCurveTo()) {
            // Qt stores a cubic curve as three elements in a row: two control points and the end
            // point. All three are written here and the two extra ones skipped.
            d += 'C' + point(e) + ' ' + point(path.elementAt(i + 1)) + ' ' +
                 point(path.elementAt(i + 2));
            i += 2;
        }
    }
    return d + 'Z';
}

} // namespace

QByteArray programIconSvg()
{
    // The drawing of drawProgramIcon() in its 128-unit square: the tile, its
    // gold rim, and the sign filled and outlined 3 units thick in a box of
    // 84 x 86 units, centred.
    constexpr qreal weight = 3;
    // The pixel size only sets the precision of the outline, as the result is scaled to fit below.
    // Hinting is off so that the shapes are not bent to a pixel grid.
    QFont font(SignPainter::family());
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath sign;
    sign.addText(QPointF(0, 0), font, QString::fromUcs4(&programIconSign, 1));
    const QRectF bounds = sign.boundingRect();
    // An empty outline would also make the divisions below divide by zero.
    if (bounds.isEmpty())
        throw std::runtime_error("the font has no outline of the program icon's sign");
    // The stroke reaches half its width beyond the outline on every side, so the outline itself
    // gets 81 x 83 units. The smaller ratio fits both directions and keeps the proportions.
    const qreal scale = std::min((84 - weight) / bounds.width(), (86 - weight) / bounds.height());
    // QTransform applies the last call first: the sign's centre moves to the origin, is scaled
    // there, and then goes to the middle of the square at (64, 64).
    QTransform place;
    place.translate(64, 64);
    place.scale(scale, scale);
    place.translate(-bounds.center().x(), -bounds.center().y());

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
           "viewBox=\"0 0 128 128\">\n"
           "  <title>Scribalon</title>\n"
           "  <rect x=\"6\" y=\"6\" width=\"116\" height=\"116\" rx=\"18\" ry=\"18\" "
           "fill=\"#000080\" stroke=\"#808000\" stroke-width=\"4\"/>\n"
           "  <rect x=\"13\" y=\"13\" width=\"102\" height=\"102\" rx=\"13\" ry=\"13\" "
           "fill=\"none\" stroke=\"#ffff00\" stroke-width=\"6\"/>\n"
           "  <path fill=\"#ffff00\" fill-rule=\"evenodd\" stroke=\"#ffff00\" stroke-width=\"" +
           number(weight) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"\n"
           "        d=\"" +
           pathData(place.map(sign)) + "\"/>\n</svg>\n";
}

} // namespace artgen
