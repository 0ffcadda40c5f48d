// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphs.h"
#include "signs.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>

namespace artgen
{

// A glyph's one drawing, in the units of its 32 x 32 cell: the font's
// outline of the sign in the ink colour, and beneath it the parts that the
// outline encloses in the fill colour. Everything else of a glyph (its
// bitmap, its palette icon, the program's vector form) is made from it.
struct SignDrawing {
    char32_t sign = U' ';
    QRgb ink = 0;
    QRgb fill = 0; // 0: nothing is filled
    // The font's glyph for `sign` at `pixelSize` with its base line's
    // origin at `origin`; `outline` is that glyph's outline.
    int pixelSize = 0;
    QPointF origin;
    QPainterPath outline;
    QPainterPath filled; // empty when `fill` is 0
};

SignDrawing drawSign(const SignPainter &signs, const GlyphDesign &design);

// The drawing at 32 x 32 on white, one pixel a unit, without smoothing: the
// font's own rendering of the outline, the enclosed parts filled, and a
// pixel of fill that would touch the white outside drawn in ink, so that
// the outline stays closed.
QImage rasterise(const SignDrawing &drawing);

// The drawing as SVG, on a white square or (`opaque` false) on nothing.
// `glyph` is the code of the outline's glyph in the sign font, the fill's
// is the next one.
QByteArray signSvg(const SignDrawing &drawing, const QString &title, bool opaque, char16_t glyph);

// The family and file of the font that holds every glyph's outline and
// fill as glyphs of its own (signfont.h), for paper.
inline const char *SignFontFamily = "Scribalon Signs";
inline const char *SignFontFile = "signs/signs.ttf";

} // namespace artgen
