// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace platform
{

// The vector form of a picture of the program's artwork: the drawing the
// picture was rendered from, in the units of its 32 x 32 square. A glyph's
// form is the hieroglyph font's outline of its sign in the ink colour, the
// parts it encloses filled beneath, on a white square; a palette icon's is
// the same on nothing. A toolbar picture's is the coloured shapes it was
// painted from, on nothing.
//
// Copies share one loaded form. Everything here may be used on any thread
// at once: it reads the resources, paints with QPainter on what the caller
// gives and makes images, never pixmaps or widgets.
class VectorSign
{
public:
    VectorSign() = default;

    // The side of the square, in the drawing's units (the picture's pixels).
    static constexpr int Side = 32;

    // The form of a picture of the resources, named as the picture is: in
    // the picture's own folder (":/toolbar/imgNewColor.ico" has
    // ":/toolbar/imgNewColor.svg"), or else among the signs
    // (":/glyphs/imgA.bmp" and ":/palette/imgTA.ico" have ":/signs/imgA.svg"
    // and ":/signs/imgTA.svg"). Null when the picture has none. Each file is
    // read once.
    static VectorSign forPicture(const QString &picturePath);
    // The form in a file of this program's SVG (":/signs/imgA.svg").
    static VectorSign load(const QString &svgPath);

    bool isNull() const { return !d; }
    // Whether it lies on a white square (glyphs) or on nothing (icons).
    bool isOpaque() const;
    // The sign's character (U+13000 block), 0 for the blank glyph.
    char32_t codePoint() const;
    QColor ink() const;
    QColor fillColor() const;
    // In the square's units; empty for the blank glyph, and the fill for a
    // sign without one.
    QPainterPath outline() const;
    QPainterPath fill() const;

    // Draws the form scaled to `target` (its square, in the painter's
    // coordinates), smoothly: the white square if it has one, then each
    // of its paths in its colour, in the file's order (a sign's fill
    // beneath its outline).
    void draw(QPainter &painter, const QRectF &target) const;
    // The same, on white paper, but each part drawn as a glyph of the
    // program's sign font (a PDF keeps each glyph once however often it is
    // drawn, and the outline's glyph then reads as the sign's character,
    // see glyphTexts()); as draw() if that font cannot be loaded.
    void drawAsText(QPainter &painter, const QRectF &target) const;
    // The form at `pixels` x `pixels` (premultiplied ARGB), smooth.
    QImage render(int pixels) const;
    // The SVG file's text.
    QByteArray svg() const;

    // drawAsText() draws each part as a glyph of the program's sign font,
    // which stands at a code of the private use area: what each code
    // stands for as text (the sign's character, a space for the blank
    // glyph, nothing for a fill).
    static QHash<char16_t, QString> glyphTexts();

    struct Data;

private:
    explicit VectorSign(std::shared_ptr<const Data> data) : d(std::move(data)) {}
    std::shared_ptr<const Data> d;
};

} // namespace platform
