// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

#include "palettes.h"
#include "signtable.h"
#include "vectorsign.h"

#include <QPainter>

#include <stdexcept>
#include <vector>

namespace artgen
{

namespace
{

QRgb c(Classic colour)
{
    return classic16().at(colour);
}

// paletteIcon() puts these same two shades into the icon's colour table through boltShades(), and
// it throws if the drawing uses a colour the table lacks.
constexpr QRgb boltDark = qRgb(136, 72, 0);
constexpr QRgb boltLight = qRgb(200, 136, 56);

// The holder's last character becomes the letter, so "imgA" gives A, and the whole holder name
// looks up the sign. The default fill of 0 has zero alpha.
GlyphDesign letter(const char *holder, const char *gardiner, QRgb ink, QRgb fill = 0)
{
    GlyphDesign d;
    d.holder = QString::fromLatin1(holder);
    d.letter = d.holder.back();
    d.sign = tableSign(d.holder);
    d.gardiner = QString::fromLatin1(gardiner);
    d.ink = ink;
    d.fill = fill;
    return d;
}

// Clears the letter that letter() took from the name, such as the 'a' of "imgComma". addGlyphs()
// draws no palette icon for a design without a letter.
GlyphDesign mark(const char *holder, const char *gardiner, QRgb ink)
{
    GlyphDesign d = letter(holder, gardiner, ink);
    d.letter = QChar();
    return d;
}

// The order matters to addGlyphs(): it numbers the glyphs as they come, two per design, so imgA
// gets 0xE000 and ImgB 0xE002. It also reuses V's drawing for W's icon, so V has to come before W.
QList<GlyphDesign> makeDesigns()
{
    QList<GlyphDesign> t;
    t << letter("imgA", "G1", c(Black), c(Olive));
    // t.back() is the design just appended, so such a line must directly follow the one it
    // adjusts.
    t.back().storage = GlyphStorage::Core8;
    t << letter("ImgB", "D58", c(Maroon));
    t << letter("imgC", "V13", c(Olive));
    t << letter("imgD", "D46", c(Maroon), c(Red));
    t << letter("imgE", "Z4", c(Green));
    t << letter("imgF", "I9", c(Black), c(Olive));
    t << letter("imgG", "W11", c(Maroon), c(Red));
    t << letter("imgH", "O4", c(Navy), c(Blue));
    t << letter("imgI", "M17", c(Green), c(Lime));
    t << letter("imgJ", "I10", c(Green), c(Yellow));
    t << letter("imgK", "V31", c(Olive), c(Yellow));
    t << letter("imgL", "E23", c(Maroon), c(Yellow));
    t << letter("imgM", "G17", c(Black), c(Grey));
    t << letter("imgN", "N35", c(Blue));
    t << letter("imgO", "D36", c(Maroon), c(Red));
    t << letter("imgP", "Q3", c(Navy), c(Blue));
    t << letter("imgQ", "N29", c(Maroon), c(Yellow));
    t << letter("imgR", "D21", c(Red), c(Red));
    t << letter("imgS", "S29", c(Purple), c(Fuchsia));
    t.back().storage = GlyphStorage::Rgb24;
    t << letter("imgT", "X1", c(Maroon), c(Yellow));
    t << letter("imgU", "G43", c(Black), c(Yellow));
    t << letter("imgV", "V1", c(Navy));
    t << letter("imgW", "V1", c(Green));
    t << letter("ImgX", "F44", c(Grey), c(Silver));
    t << letter("imgY", "M17a", c(Green), c(Lime));
    t << letter("imgZ", "O34", boltDark, boltLight);
    t.back().storage = GlyphStorage::Rgb24;

    t << mark("img0", "F35", c(Black));
    static const char *const strokeNames[] = {"Z15",  "Z15a", "Z15b", "Z15c", "Z15d",
                                              "Z15e", "Z15f", "Z15g", "Z15h"};
    // The names start at img1 and the array at 0, so img1 takes Z15 and img9 takes Z15h.
    for (int i = 0; i < 9; ++i)
        t << mark(("img" + std::to_string(i + 1)).c_str(), strokeNames[i], c(Navy));
    t << mark("imgComma", "Z5", c(Black));
    t.back().box = 14;
    t.back().onBase = true;
    t << mark("imgPeriod", "N33", c(Black));
    t.back().box = 8;
    t.back().onBase = true;

    // Built by hand because it has neither a letter nor a Gardiner code.
    GlyphDesign space;
    space.holder = "Image1_0";
    space.sign = tableSign(space.holder);
    space.ink = c(White);
    space.storage = GlyphStorage::Rgb24;
    t << space;
    return t;
}

} // namespace

const QList<GlyphDesign> &glyphDesigns()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<GlyphDesign> table = makeDesigns();
    return table;
}

QList<QRgb> boltShades()
{
    return {boltDark, boltLight};
}

// Flood fill from the picture's edges, with one flag per pixel at y * width + x. White areas
// enclosed by the sign are not reached and stay false, so paletteIcon() leaves them opaque.
std::vector<bool> backgroundMask(const QImage &glyph)
{
    const int w = glyph.width(), h = glyph.height();
    std::vector<bool> mask(std::size_t(w * h), false);
    std::vector<QPoint> stack;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || mask[std::size_t(y * w + x)])
            return;
        // Only red, green and blue are compared. Alpha is ignored.
        if ((glyph.pixel(x, y) & 0xffffff) != 0xffffff)
            return;
        // Marked before it is pushed, so a pixel enters the stack at most once and the fill ends.
        mask[std::size_t(y * w + x)] = true;
        stack.push_back({x, y});
    };
    // The four edges are the starting points. Corners are visited twice, and the mask turns the
    // second visit away.
    for (int i = 0; i < w; ++i) {
        visit(i, 0);
        visit(i, h - 1);
    }
    for (int i = 0; i < h; ++i) {
        visit(0, i);
        visit(w - 1, i);
    }
    // An explicit stack takes the place of recursion, so a large background cannot exhaust the
    // call stack.
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    return mask;
}

QImage drawGlyph(const SignPainter &signs, const GlyphDesign &design)
{
    return rasterise(drawSign(signs, design));
}

} // namespace artgen
