// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signs.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <vector>

namespace artgen
{

// How a glyph picture is stored.
enum class GlyphStorage { Rle4, Core8, Rgb24 };

// One glyph holder of the editor: which sign it shows and in what colours.
struct GlyphDesign {
    QString holder;   // the holder's name, also the file's: "imgA", "ImgB"
    QChar letter;     // its palette letter, or null for digits and marks
    char32_t sign;    // a space for the blank glyph
    QString gardiner; // the sign's number in Gardiner's list, for people
    QRgb ink;
    QRgb fill = 0;   // inside the enclosed parts of the drawing, 0 for none
    QRgb accent = 0; // ink of the parts above `accentRow`, 0 for none
    int accentRow = 0;
    GlyphStorage storage = GlyphStorage::Rle4;
    int box = 30;        // the largest width and height of the ink
    bool onBase = false; // sits on the bottom line like a punctuation mark
};

const QList<GlyphDesign> &glyphDesigns();

// The shades of the door bolt; they lie just off the 16-colour palette.
QList<QRgb> boltShades();

// The 32x32 opaque picture on white.
QImage drawGlyph(const SignPainter &signs, const GlyphDesign &design);

// Pixels of the white background: white and reachable from the edge.
std::vector<bool> backgroundMask(const QImage &glyph);

} // namespace artgen
