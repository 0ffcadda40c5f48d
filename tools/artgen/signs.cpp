// SPDX-License-Identifier: GPL-3.0-or-later
#include "signs.h"

#include "artwork.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <stdexcept>
#include <vector>

namespace artgen
{

namespace
{

// Draws single hieroglyphs in two ways. For line art, canvasAt() lets the font render a sign
// without antialiasing, and inkBounds() finds the ink that inkAt() cuts out and fittingSize()
// measures. For large artwork, smooth() strokes the sign's outline through smoothAt() and can
// colour its inside with fillEnclosed(). Both ways look for the size by stepping down until the
// ink fits.
QFont signFont(int pixelSize)
{
    QFont font(SignPainter::family());
    font.setPixelSize(pixelSize);
    // Filled outlines without antialiasing fall apart into dots; the
    // font's own aliased rendering keeps the thin strokes whole.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

QFont SignPainter::lineFont(int pixelSize)
{
    return signFont(pixelSize);
}

namespace
{

QString text(char32_t sign)
{
    return QString::fromUcs4(&sign, 1);
}

} // namespace

SignPainter::SignPainter()
{
    // Qt silently puts another font in place of one it cannot supply, so the family it really
    // resolved to is checked as well as the list.
    if (!QFontDatabase::families().contains(family()) ||
        QFontInfo(signFont(32)).family() != family())
        throw FontMissing("the hieroglyph font \"Aegyptus\" is not installed "
                          "(Debian package fonts-ancient-scripts)");
}

namespace
{

// The sign drawn by the font itself at a pixel size, on a canvas four times
// as wide, its origin at (pixelSize, 2 * pixelSize).
QImage canvasAt(char32_t sign, int pixelSize)
{
    const QFont font = signFont(pixelSize);
    // Without this test Qt could take a missing sign from a fallback font.
    if (!QRawFont::fromFont(font).supportsCharacter(sign))
        throw std::runtime_error("Aegyptus has no sign U+" +
                                 QString::number(uint(sign), 16).toUpper().toStdString());
    // Leaves one pixel size free left of the origin and two above it: at size 32 the canvas is 128
    // wide with the origin at (32, 64). Ink beyond the canvas is lost.
    const int side = pixelSize * 4;
    QImage canvas(side, side, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(pixelSize, pixelSize * 2), text(sign));
    p.end();
    // A space ends here too, so callers must handle the blank glyph themselves.
    if (inkBounds(canvas).isNull())
        throw std::runtime_error("sign U+" + QString::number(uint(sign), 16).toStdString() +
                                 " draws nothing");
    return canvas;
}

} // namespace

QImage SignPainter::inkAt(char32_t sign, int pixelSize) const
{
    const QImage canvas = canvasAt(sign, pixelSize);
    return canvas.copy(inkBounds(canvas));
}

QRect SignPainter::inkRectAt(char32_t sign, int pixelSize) const
{
    // Moves the rectangle from canvas to origin coordinates, where y is negative above the base
    // line: at size 32, (33, 40) becomes (1, -24).
    return inkBounds(canvasAt(sign, pixelSize)).translated(-pixelSize, -2 * pixelSize);
}

int SignPainter::fittingSize(char32_t sign, int box) const
{
    // The first size that fits on the way down is the largest one, up to a cap of twice the box.
    for (int size = box * 2; size >= 6; --size) {
        const QRect ink = inkRectAt(sign, size);
        if (ink.width() <= box && ink.height() <= box)
            return size;
    }
    throw std::runtime_error("sign does not fit its box");
}

QImage SignPainter::ink(char32_t sign, int box) const
{
    return inkAt(sign, fittingSize(sign, box));
}

namespace
{

// The sign's outline, filled and stroked with a pen of `weight` pixels so
// that its lines stay whole when the picture is brought down in size.
QImage smoothAt(char32_t sign, int pixelSize, QColor line, qreal weight)
{
    QFont font(SignPainter::family());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text(sign));
    // The stroke reaches half its weight beyond the outline; a full weight and the extra pixel
    // leave room for soft edges.
    const QRectF area = path.boundingRect().adjusted(-weight, -weight, weight, weight);
    QImage canvas(area.size().toSize() + QSize(2, 2), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-area.topLeft() + QPointF(1, 1));
    p.fillPath(path, line);
    p.strokePath(path, QPen(line, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.end();
    // inkBounds() would not do here: it ignores alpha and would take the clear background for ink.
    QRect bounds;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return canvas.copy(bounds);
}

// Paints the clear pixels that the lines enclose, and under the lines'
// soft edges, with `fill`.
QImage fillEnclosed(const QImage &lines, QColor fill)
{
    // The picture is cut to its ink, so lines may touch its edges. The added frame lets the flood
    // from the corner run all the way round them.
    const int w = lines.width() + 2, h = lines.height() + 2;
    std::vector<bool> outside(std::size_t(w * h), false);
    auto open = [&](int x, int y) { // in the frame one pixel wider all round
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return true;
        return qAlpha(lines.pixel(x - 1, y - 1)) < 128;
    };
    std::vector<QPoint> stack{{0, 0}};
    outside[0] = true;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // Only straight neighbours are followed, so the flood cannot slip through a line whose
        // pixels join diagonally.
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + d;
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                continue;
            auto i = std::size_t(n.y() * w + n.x());
            // Marking a pixel when it is pushed keeps it from entering the stack twice.
            if (!outside[i] && open(n.x(), n.y())) {
                outside[i] = true;
                stack.push_back(n);
            }
        }
    }
    QImage out(lines.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x)
            if (!outside[std::size_t((y + 1) * w + x + 1)])
                out.setPixel(x, y, fill.rgba());
    // The lines go on last, so their half-clear inner edges blend into the fill.
    QPainter p(&out);
    p.drawImage(0, 0, lines);
    return out;
}

} // namespace

QImage SignPainter::smooth(char32_t sign, QSize box, QColor line, QColor fill, qreal weight) const
{
    inkAt(sign, 32); // fails loudly for a sign the font lacks
    const QImage probe = smoothAt(sign, 200, line, weight);
    // The pen's weight does not shrink with the sign, so the proportion gives only a starting
    // size. A probe of 160 x 100 for a box of 80 x 80 gives 0.5, and the search starts at 102.
    const double scale =
        std::min(double(box.width()) / probe.width(), double(box.height()) / probe.height());
    for (int size = int(200 * scale) + 2; size > 4; --size) {
        const QImage image = smoothAt(sign, size, line, weight);
        if (image.width() <= box.width() && image.height() <= box.height())
            return fill.alpha() ? fillEnclosed(image, fill) : image;
    }
    throw std::runtime_error("sign does not fit its box");
}

QRect inkBounds(const QImage &image)
{
    // The limits start inside out, so `right` stays at -1 when no ink is found.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    // Both corners are inclusive: a single pixel gives a 1 x 1 rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace artgen
