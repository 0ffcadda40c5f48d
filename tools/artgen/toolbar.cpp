// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolbar.h"

#include "vectorsign.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <stdexcept>

namespace artgen
{

namespace
{

constexpr int canvas = 128;               // drawn at four times the icon size
constexpr char32_t bird = 0x1313F;        // G1
constexpr char32_t walkingLegs = 0x130BB; // D54

// Colours of one look. The black-and-white look uses black and greys only.
struct Inks {
    QColor line;
    QColor main;
    QColor second;
    QColor light; // a highlight on the main colour
};

Inks inksFor(const QString &button, Look look)
{
    const bool colour = look == Look::Colour;
    const QColor black(0, 0, 0);
    if (button == "New")
        return colour
                   ? Inks{QColor(0, 0, 102), QColor(0, 51, 204), QColor(255, 204, 0),
                          QColor(102, 153, 255)}
                   : Inks{black, QColor(85, 85, 85), QColor(204, 204, 204), QColor(153, 153, 153)};
    if (button == "Print")
        return colour ? Inks{QColor(0, 51, 51), QColor(0, 128, 128), {}, QColor(0, 204, 204)}
                      : Inks{black, QColor(102, 102, 102), {}, QColor(170, 170, 170)};
    if (button == "Help")
        return colour ? Inks{QColor(102, 51, 0), QColor(255, 204, 0), {}, QColor(255, 255, 153)}
                      : Inks{black, QColor(170, 170, 170), {}, QColor(221, 221, 221)};
    if (button == "About")
        return colour ? Inks{QColor(0, 0, 102), QColor(0, 102, 255), {}, QColor(102, 204, 255)}
                      : Inks{black, QColor(102, 102, 102), {}, QColor(187, 187, 187)};
    if (button == "Exit")
        return colour ? Inks{black, QColor(255, 0, 0), QColor(255, 255, 0), {}}
                      : Inks{black, QColor(128, 128, 128), QColor(192, 192, 192), {}};
    throw std::invalid_argument("no toolbar button " + button.toStdString());
}

// Paints on the large canvas and keeps what it paints as filled paths in
// their colours, in order: the picture's vector form.
class Canvas
{
public:
    explicit Canvas(QPainter &painter) : p(painter) {}

    void strokePath(const QPainterPath &path, const QPen &pen)
    {
        p.strokePath(path, pen);
        record(QPainterPathStroker(pen).createStroke(path), pen.color());
    }
    // The path filled with `brush`, then its edge drawn with `pen`.
    void drawPath(const QPainterPath &path, const QPen &pen, const QColor &brush)
    {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawPath(path);
        record(path, brush);
        record(QPainterPathStroker(pen).createStroke(path), pen.color());
    }
    void fillRect(const QRectF &r, const QColor &colour)
    {
        p.fillRect(r, colour);
        QPainterPath path;
        path.addRect(r);
        record(path, colour);
    }
    // A sign's image at `at`, and its paths: what its lines surround in
    // `fill`, the lines over it in `line`.
    void drawSign(QPointF at, const SmoothSign &sign, const QColor &line, const QColor &fill)
    {
        p.drawImage(at, sign.image);
        if (!sign.solid.isEmpty())
            record(sign.solid.translated(at), fill);
        record(sign.lines.translated(at), line);
    }

    const QList<ToolbarLayer> &layers() const { return m_layers; }

private:
    void record(const QPainterPath &path, const QColor &colour)
    {
        QPainterPath filled = path;
        filled.setFillRule(Qt::WindingFill);
        m_layers.append({filled, colour});
    }
    QPainter &p;
    QList<ToolbarLayer> m_layers;
};

// A thick line with a dark edge: the edge first, the colour over it.
void edgedStroke(Canvas &p, const QPainterPath &path, const Inks &inks, qreal width, QColor colour)
{
    p.strokePath(path, QPen(inks.line, width + 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void edgedShape(Canvas &p, const QPainterPath &path, const Inks &inks, QColor colour)
{
    p.drawPath(path, QPen(inks.line, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), colour);
}

QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 3)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

void drawSign(Canvas &p, const SignPainter &signs, char32_t sign, QRectF box, const Inks &inks,
              QColor fill)
{
    const SmoothSign drawn = signs.smoothSign(sign, box.size().toSize(), inks.line, fill, 4);
    const QImage &image = drawn.image;
    const QPointF at = box.center() - QPointF(image.width(), image.height()) / 2;
    p.drawSign(QPointF(qRound(at.x()), box.bottom() - image.height()), drawn, inks.line, fill);
}

// A standing bird inside a square frame, the frame's upper right corner
// marked off by a small angle.
void drawNew(Canvas &p, const SignPainter &signs, const Inks &inks)
{
    QPainterPath frame;
    frame.addRect(QRectF(12, 12, 104, 104));
    edgedStroke(p, frame, inks, 9, inks.main);
    QPainterPath angle;
    angle.moveTo(86, 12);
    angle.lineTo(86, 42);
    angle.lineTo(116, 42);
    edgedStroke(p, angle, inks, 6, inks.main);
    drawSign(p, signs, bird, QRectF(16, 18, 72, 94), inks, inks.second);
}

// A double horizontal bar with two pegs on top and one below its middle.
void drawPrint(Canvas &p, const SignPainter &, const Inks &inks)
{
    edgedShape(p, rect(28, 20, 14, 36, 6), inks, inks.main);
    edgedShape(p, rect(86, 20, 14, 36, 6), inks, inks.main);
    edgedShape(p, rect(57, 84, 14, 34, 6), inks, inks.main);
    edgedShape(p, rect(8, 50, 112, 18), inks, inks.main);
    edgedShape(p, rect(8, 68, 112, 18), inks, inks.main);
    p.fillRect(QRectF(14, 55, 100, 4), inks.light);
    p.fillRect(QRectF(14, 73, 100, 4), inks.light);
}

// A pavilion: three columns carrying two arches, on a base.
void drawHelp(Canvas &p, const SignPainter &, const Inks &inks)
{
    const qreal columns[] = {22, 64, 106};
    QPainterPath arches;
    for (int i = 0; i < 2; ++i) {
        const qreal left = columns[i], right = columns[i + 1];
        const qreal radius = (right - left) / 2;
        arches.moveTo(left, 56);
        arches.arcTo(QRectF(left, 56 - radius, 2 * radius, 2 * radius), 180, -180);
    }
    edgedStroke(p, arches, inks, 10, inks.main);
    for (qreal x : columns)
        edgedShape(p, rect(x - 7, 50, 14, 54, 2), inks, inks.main);
    edgedShape(p, rect(6, 102, 116, 16), inks, inks.main);
    p.fillRect(QRectF(12, 107, 104, 4), inks.light);
}

// Three rows of zigzag water ripples.
void drawAbout(Canvas &p, const SignPainter &, const Inks &inks)
{
    for (qreal y : {30.0, 64.0, 98.0}) {
        QPainterPath zigzag;
        zigzag.moveTo(10, y + 8);
        for (int i = 0; i < 6; ++i) {
            zigzag.lineTo(19 + i * 18, y - 8);
            zigzag.lineTo(28 + i * 18, y + 8);
        }
        edgedStroke(p, zigzag, inks, 9, inks.main);
        if (inks.light.isValid())
            p.strokePath(zigzag.translated(0, -1), QPen(inks.light, 2));
    }
}

// A pair of walking legs under a bar tied in the middle.
void drawExit(Canvas &p, const SignPainter &signs, const Inks &inks)
{
    drawSign(p, signs, walkingLegs, QRectF(14, 40, 100, 82), inks, inks.second);
    edgedShape(p, rect(8, 14, 112, 18, 4), inks, inks.main);
    QPainterPath tie; // the cord round the middle, with its two ends hanging
    tie.addRect(QRectF(57, 8, 14, 30));
    edgedShape(p, tie, inks, inks.main);
    QPainterPath ends;
    ends.moveTo(60, 38);
    ends.lineTo(52, 50);
    ends.moveTo(68, 38);
    ends.lineTo(76, 50);
    edgedStroke(p, ends, inks, 4, inks.main);
}

} // namespace

ToolbarPicture drawToolbarPicture(const SignPainter &signs, const QString &button, Look look)
{
    const Inks inks = inksFor(button, look);
    QImage big(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter painter(&big);
    painter.setRenderHint(QPainter::Antialiasing);
    Canvas p(painter);
    if (button == "New")
        drawNew(p, signs, inks);
    else if (button == "Print")
        drawPrint(p, signs, inks);
    else if (button == "Help")
        drawHelp(p, signs, inks);
    else if (button == "About")
        drawAbout(p, signs, inks);
    else
        drawExit(p, signs, inks);
    painter.end();
    // The vector form in the picture's units: a quarter of the canvas.
    const QTransform down = QTransform::fromScale(32.0 / canvas, 32.0 / canvas);
    QList<ToolbarLayer> layers;
    for (const ToolbarLayer &layer : p.layers())
        layers.append({down.map(layer.path), layer.colour});
    return {big.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32),
            layers};
}

QByteArray toolbarSvg(const QList<ToolbarLayer> &layers, const QString &title)
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                     "width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    svg += "<title>" + title.toHtmlEscaped().toUtf8() + "</title>\n";
    for (const ToolbarLayer &layer : layers)
        svg += "<path fill=\"" + layer.colour.name().toLatin1() + "\" fill-rule=\"nonzero\" d=\"" +
               svgPathData(layer.path) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace artgen
