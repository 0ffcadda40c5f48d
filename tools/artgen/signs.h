// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

namespace artgen
{

// Draws hieroglyph signs from the Aegyptus font as one-pixel line art.
class SignPainter
{
public:
    // Throws FontMissing when Aegyptus is not installed.
    SignPainter();

    // The sign in black on white, at the largest pixel size whose ink fits a
    // box of `box` x `box` pixels, cut to its ink. Throws when the font has
    // no such sign.
    QImage ink(char32_t sign, int box) const;
    // The same at a given pixel size, cut to its ink.
    QImage inkAt(char32_t sign, int pixelSize) const;
    // The pixel size that ink() draws at, and where that ink lies around
    // the glyph's origin on its base line.
    int fittingSize(char32_t sign, int box) const;
    QRect inkRectAt(char32_t sign, int pixelSize) const;

    // The sign drawn smoothly for large artwork: its lines `weight` pixels
    // thick in `line`, the parts they enclose in `fill` (or left clear), on
    // a clear background, at the largest size whose ink fits `box`, cut to
    // its ink.
    QImage smooth(char32_t sign, QSize box, QColor line, QColor fill, qreal weight) const;

    static QString family() { return QStringLiteral("Aegyptus"); }
    // The font that ink() draws with: aliased, fully hinted.
    static QFont lineFont(int pixelSize);
};

// The rectangle of non-white pixels; null for a blank picture.
QRect inkBounds(const QImage &image);

} // namespace artgen
