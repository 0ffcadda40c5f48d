// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

#include "palettes.h"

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

constexpr QRgb boltDark = qRgb(136, 72, 0);
constexpr QRgb boltLight = qRgb(200, 136, 56);

GlyphDesign letter(const char *holder, char32_t sign, const char *gardiner, QRgb ink, QRgb fill = 0)
{
    GlyphDesign d;
    d.holder = QString::fromLatin1(holder);
    d.letter = d.holder.back();
    d.sign = sign;
    d.gardiner = QString::fromLatin1(gardiner);
    d.ink = ink;
    d.fill = fill;
    return d;
}

GlyphDesign mark(const char *holder, char32_t sign, const char *gardiner, QRgb ink)
{
    GlyphDesign d = letter(holder, sign, gardiner, ink);
    d.letter = QChar();
    return d;
}

QList<GlyphDesign> makeDesigns()
{
    QList<GlyphDesign> t;
    t << letter("imgA", 0x1313F, "G1", c(Black), c(Olive));
    t.back().storage = GlyphStorage::Core8;
    t << letter("ImgB", 0x130C0, "D58", c(Maroon));
    t << letter("imgC", 0x1337F, "V13", c(Olive));
    t << letter("imgD", 0x130A7, "D46", c(Maroon), c(Red));
    t << letter("imgE", 0x133ED, "Z4", c(Green));
    t << letter("imgF", 0x13191, "I9", c(Black), c(Olive));
    t << letter("imgG", 0x133BC, "W11", c(Maroon), c(Red));
    t << letter("imgH", 0x13254, "O4", c(Navy), c(Blue));
    t << letter("imgI", 0x131CB, "M17", c(Green), c(Lime));
    t << letter("imgJ", 0x13193, "I10", c(Green), c(Yellow));
    t << letter("imgK", 0x133A1, "V31", c(Olive), c(Yellow));
    t << letter("imgL", 0x130ED, "E23", c(Maroon), c(Yellow));
    t << letter("imgM", 0x13153, "G17", c(Black), c(Grey));
    t << letter("imgN", 0x13216, "N35", c(Blue));
    t << letter("imgO", 0x1309D, "D36", c(Maroon), c(Red));
    t << letter("imgP", 0x132AA, "Q3", c(Navy), c(Blue));
    t << letter("imgQ", 0x1320E, "N29", c(Maroon), c(Yellow));
    t << letter("imgR", 0x1308B, "D21", c(Red), c(Red));
    t << letter("imgS", 0x132F4, "S29", c(Purple), c(Fuchsia));
    t.back().storage = GlyphStorage::Rgb24;
    t << letter("imgT", 0x133CF, "X1", c(Maroon), c(Yellow));
    t << letter("imgU", 0x13171, "G43", c(Black), c(Yellow));
    t << letter("imgV", 0x13362, "V1", c(Navy));
    t << letter("imgW", 0x13362, "V1", c(Green));
    t << letter("ImgX", 0x1312F, "F44", c(Grey), c(Silver));
    t << letter("imgY", 0x131CC, "M17a", c(Green), c(Lime));
    t << letter("imgZ", 0x13283, "O34", boltDark, boltLight);
    t.back().storage = GlyphStorage::Rgb24;

    t << mark("img0", 0x13124, "F35", c(Black));
    static const char32_t strokes[] = {0x133FA, 0x133FB, 0x133FC, 0x133FD, 0x133FE,
                                       0x133FF, 0x13400, 0x13401, 0x13402};
    static const char *const strokeNames[] = {"Z15",  "Z15a", "Z15b", "Z15c", "Z15d",
                                              "Z15e", "Z15f", "Z15g", "Z15h"};
    for (int i = 0; i < 9; ++i)
        t << mark(("img" + std::to_string(i + 1)).c_str(), strokes[i], strokeNames[i], c(Navy));
    t << mark("imgComma", 0x133EF, "Z5", c(Black));
    t.back().box = 14;
    t.back().onBase = true;
    t << mark("imgPeriod", 0x13212, "N33", c(Black));
    t.back().box = 8;
    t.back().onBase = true;

    GlyphDesign space;
    space.holder = "Image1_0";
    space.sign = 0;
    space.ink = c(White);
    space.storage = GlyphStorage::Rgb24;
    t << space;
    return t;
}

} // namespace

const QList<GlyphDesign> &glyphDesigns()
{
    static const QList<GlyphDesign> table = makeDesigns();
    return table;
}

QList<QRgb> boltShades()
{
    return {boltDark, boltLight};
}

std::vector<bool> backgroundMask(const QImage &glyph)
{
    const int w = glyph.width(), h = glyph.height();
    std::vector<bool> mask(std::size_t(w * h), false);
    std::vector<QPoint> stack;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || mask[std::size_t(y * w + x)])
            return;
        if ((glyph.pixel(x, y) & 0xffffff) != 0xffffff)
            return;
        mask[std::size_t(y * w + x)] = true;
        stack.push_back({x, y});
    };
    for (int i = 0; i < w; ++i) {
        visit(i, 0);
        visit(i, h - 1);
    }
    for (int i = 0; i < h; ++i) {
        visit(0, i);
        visit(w - 1, i);
    }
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
    QImage out(32, 32, QImage::Format_RGB32);
    out.fill(Qt::white);
    if (design.sign == 0)
        return out;
    const QImage ink = signs.ink(design.sign, design.box);
    const int left = (32 - ink.width()) / 2;
    const int top = design.onBase ? 31 - ink.height() : (32 - ink.height()) / 2;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if ((ink.pixel(x, y) & 0xffffff) != 0xffffff)
                out.setPixel(left + x, top + y,
                             design.accent && y < design.accentRow ? design.accent : design.ink);
    if (design.fill) {
        const std::vector<bool> outside = backgroundMask(out);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (out.pixel(x, y) == qRgb(255, 255, 255) && !outside[std::size_t(y * 32 + x)])
                    out.setPixel(x, y, design.fill);
    }
    return out;
}

} // namespace artgen
