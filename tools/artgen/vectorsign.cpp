// SPDX-License-Identifier: GPL-3.0-or-later
#include "vectorsign.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTransform>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace artgen
{

namespace
{

// Path operations flatten curves at a fixed tolerance: they work this many
// times larger than the cell, so the fills' edges stay smooth on paper.
constexpr qreal Fine = 64;
// The smallest enclosed part that is filled, in square units of the cell.
constexpr qreal SmallestPart = 3;
// How far a fill's stored edge may lie from the exact one, in units.
constexpr qreal Tolerance = 0.01;
// How much wider the outline's lines are drawn than the font has them.
constexpr qreal LineWeight = 0.6;

// The font's unhinted outline of the sign at a pixel size, its origin at
// `origin`.
QPainterPath outlineOf(char32_t sign, qreal pixelSize, QPointF origin)
{
    QFont font(SignPainter::family());
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&sign, 1));
    if (glyphs.size() != 1 || glyphs.first() == 0)
        throw std::runtime_error("Aegyptus has no single glyph for U+" +
                                 QString::number(uint(sign), 16).toUpper().toStdString());
    QPainterPath path = raw.pathForGlyph(glyphs.first());
    path.translate(origin);
    path.setFillRule(Qt::WindingFill);
    return path;
}

double distanceToLine(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs(ab.x() * (a.y() - p.y()) - ab.y() * (a.x() - p.x())) / length;
}

// The points of a closed contour that it cannot do without: none left out
// lies farther than `tolerance` from the line that replaces it.
QPolygonF thinned(const QPolygonF &contour, qreal tolerance)
{
    QPolygonF ring = contour;
    if (ring.size() > 1 && ring.first() == ring.last())
        ring.removeLast();
    if (ring.size() < 4)
        return ring;
    std::vector<bool> keep(std::size_t(ring.size()), false);
    // Split at the first point and the one farthest from it.
    qsizetype far = 0;
    for (qsizetype i = 1; i < ring.size(); ++i)
        if (QLineF(ring[0], ring[i]).length() > QLineF(ring[0], ring[far]).length())
            far = i;
    keep[0] = keep[std::size_t(far)] = true;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, far}, {far, ring.size()}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        const QPointF a = ring[from], b = ring[to % ring.size()];
        qsizetype worst = -1;
        double worstDistance = tolerance;
        for (qsizetype i = from + 1; i < to; ++i) {
            const double d = distanceToLine(ring[i], a, b);
            if (d > worstDistance) {
                worstDistance = d;
                worst = i;
            }
        }
        if (worst < 0)
            continue;
        keep[std::size_t(worst)] = true;
        spans.push_back({from, worst});
        spans.push_back({worst, to});
    }
    QPolygonF out;
    for (qsizetype i = 0; i < ring.size(); ++i)
        if (keep[std::size_t(i)])
            out << ring[i];
    return out;
}

// The path's union as contours of as few points as stay within the
// tolerance, even-odd filled.
QPainterPath thinned(const QPainterPath &path)
{
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &contour : path.simplified().toSubpathPolygons()) {
        const QPolygonF fewer = thinned(contour, Tolerance * Fine);
        if (fewer.size() >= 3) {
            out.addPolygon(fewer);
            out.closeSubpath();
        }
    }
    return out;
}

double signedArea(const QPolygonF &polygon)
{
    double area = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

// Everything the outline's ink surrounds, ink included: each contour of
// the outline's union taken as solid.
QPainterPath silhouette(const QPainterPath &outline)
{
    QPainterPath solid;
    solid.setFillRule(Qt::WindingFill);
    for (QPolygonF contour : outline.simplified().toSubpathPolygons()) {
        if (signedArea(contour) < 0)
            std::reverse(contour.begin(), contour.end());
        solid.addPolygon(contour);
        solid.closeSubpath();
    }
    return solid;
}

// The parts the (emboldened) ink encloses, reaching a little under the ink around them
// (so that no seam of white shows between fill and line) but never past
// the ink's outer edge.
QPainterPath enclosed(const QPainterPath &outline)
{
    const QPainterPath solid = silhouette(outline);
    // A speck the ink shuts in is no part to colour: at the size of a
    // glyph it would show as a stray dot of fill.
    QPainterPath holes;
    holes.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &contour : solid.subtracted(outline).simplified().toSubpathPolygons()) {
        if (std::abs(signedArea(contour)) >= SmallestPart * Fine * Fine) {
            holes.addPolygon(contour);
            holes.closeSubpath();
        }
    }
    if (holes.isEmpty())
        return {};
    QPainterPathStroker rim;
    rim.setWidth(0.5 * Fine);
    rim.setJoinStyle(Qt::RoundJoin);
    QPainterPath reach = holes.united(rim.createStroke(holes));
    return thinned(reach.intersected(solid));
}

// The outline's lines made `LineWeight` wider, half on each side: the
// font draws them thin for large sizes, the glyphs show them as lines of
// about a pixel.
QPainterPath emboldened(const QPainterPath &outline)
{
    QPainterPathStroker pen;
    pen.setWidth(LineWeight * Fine);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return thinned(outline.united(pen.createStroke(outline)));
}

QString number(qreal v)
{
    QString s = QString::number(std::round(v * 1000) / 1000, 'f', 3);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QByteArray pathData(const QPainterPath &path)
{
    QString d;
    QPointF start;
    bool open = false;
    auto point = [&](QPointF p) { d += number(p.x()) + ' ' + number(p.y()); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open)
                d += 'Z';
            d += 'M';
            point(e);
            start = e;
            open = true;
            break;
        case QPainterPath::LineToElement:
            // The line back to the start is the close itself.
            if (QPointF(e) == start && (i + 1 == path.elementCount() ||
                                        path.elementAt(i + 1).type == QPainterPath::MoveToElement))
                break;
            d += 'L';
            point(e);
            break;
        case QPainterPath::CurveToElement:
            d += 'C';
            point(e);
            d += ' ';
            point(path.elementAt(i + 1));
            d += ' ';
            point(path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        d += 'Z';
    return d.toLatin1();
}

QByteArray colour(QRgb c)
{
    return QColor(c).name().toLatin1();
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A part of fill of fewer pixels than the smallest filled part, shut in by
// ink, is drawn in ink.
void fillSpecksWithInk(QImage &image, const SignDrawing &d)
{
    const QRgb fill = d.fill & 0xffffff;
    std::vector<bool> seen(32 * 32, false);
    for (int y0 = 0; y0 < 32; ++y0)
        for (int x0 = 0; x0 < 32; ++x0) {
            if (seen[std::size_t(y0 * 32 + x0)] || (image.pixel(x0, y0) & 0xffffff) != fill)
                continue;
            std::vector<QPoint> part{{x0, y0}}, stack{{x0, y0}};
            seen[std::size_t(y0 * 32 + x0)] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (QPoint n :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= 32 || n.y() >= 32 ||
                        seen[std::size_t(n.y() * 32 + n.x())] ||
                        (image.pixel(n) & 0xffffff) != fill)
                        continue;
                    seen[std::size_t(n.y() * 32 + n.x())] = true;
                    part.push_back(n);
                    stack.push_back(n);
                }
            }
            if (qreal(part.size()) < SmallestPart)
                for (QPoint p : part)
                    image.setPixel(p, d.ink);
        }
}

} // namespace

SignDrawing drawSign(const SignPainter &signs, const GlyphDesign &design)
{
    SignDrawing d;
    d.sign = design.sign;
    d.ink = design.ink;
    if (design.sign == U' ')
        return d;
    d.fill = design.fill;
    d.pixelSize = signs.fittingSize(design.sign, design.box);
    // Placed as the font's own rendering of its ink fits the cell: centred,
    // or on the bottom line for a punctuation mark.
    const QRect ink = signs.inkRectAt(design.sign, d.pixelSize);
    const int left = (32 - ink.width()) / 2;
    const int top = design.onBase ? 31 - ink.height() : (32 - ink.height()) / 2;
    d.origin = QPointF(left - ink.left(), top - ink.top());
    const QPainterPath bold =
        emboldened(outlineOf(design.sign, d.pixelSize * Fine, d.origin * Fine));
    const QTransform down = QTransform::fromScale(1 / Fine, 1 / Fine);
    d.outline = down.map(bold);
    if (d.fill)
        d.filled = down.map(enclosed(bold));
    return d;
}

QImage rasterise(const SignDrawing &d)
{
    QImage out(32, 32, QImage::Format_RGB32);
    out.fill(Qt::white);
    if (d.sign == U' ')
        return out;
    QImage lines(32, 32, QImage::Format_RGB32);
    lines.fill(Qt::white);
    QPainter p(&lines);
    p.setFont(SignPainter::lineFont(d.pixelSize));
    p.setPen(Qt::black);
    p.drawText(d.origin, QString::fromUcs4(&d.sign, 1));
    p.end();
    QImage inside(32, 32, QImage::Format_RGB32);
    inside.fill(Qt::white);
    if (d.fill) {
        QPainter f(&inside);
        f.fillPath(d.filled, Qt::black);
    }
    auto isInk = [&](int x, int y) { return (lines.pixel(x, y) & 0xffffff) != 0xffffff; };
    auto isFill = [&](int x, int y) { return (inside.pixel(x, y) & 0xffffff) != 0xffffff; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (isInk(x, y))
                out.setPixel(x, y, d.ink);
            else if (isFill(x, y))
                out.setPixel(x, y, d.fill);
    if (!d.fill)
        return out;
    // White that the ink shuts in at this size is filled too; fill that
    // meets the outside white closes the line there instead.
    const std::vector<bool> outside = backgroundMask(out);
    auto isOutside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && outside[std::size_t(y * 32 + x)];
    };
    QImage closed = out;
    fillSpecksWithInk(closed, d);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = out.pixel(x, y) & 0xffffff;
            if (c == 0xffffff && !isOutside(x, y))
                closed.setPixel(x, y, d.fill);
            else if (c == (d.fill & 0xffffff) && !isInk(x, y) &&
                     (isOutside(x - 1, y) || isOutside(x + 1, y) || isOutside(x, y - 1) ||
                      isOutside(x, y + 1)))
                closed.setPixel(x, y, d.ink);
        }
    return closed;
}

QByteArray signSvg(const SignDrawing &d, const QString &title, bool opaque, char16_t glyph)
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                     "width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    svg += "<title>" + escaped(title) + "</title>\n";
    if (opaque)
        svg += "<rect id=\"paper\" width=\"32\" height=\"32\" fill=\"#ffffff\"/>\n";
    // Each part is also a glyph of the sign font, whose em is twice this square
    // and whose base line is its bottom edge; the outline's glyph stands
    // for the sign's character.
    const QByteArray font = QByteArray("\" data-font=\"") + SignFontFamily + "\" data-glyph=\"";
    if (d.fill)
        svg += "<path id=\"fill\" fill=\"" + colour(d.fill) + "\" fill-rule=\"" +
               (d.filled.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") + font +
               QByteArray::number(glyph + 1, 16).toUpper() + "\" d=\"" + pathData(d.filled) +
               "\"/>\n";
    svg += "<path id=\"outline\" fill=\"" + colour(d.ink) + "\" fill-rule=\"" +
           (d.outline.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") + font +
           QByteArray::number(glyph, 16).toUpper() + "\" data-codepoint=\"" +
           QByteArray::number(uint(d.sign), 16).toUpper() + "\" d=\"" + pathData(d.outline) +
           "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace artgen
