// SPDX-License-Identifier: GPL-3.0-or-later
#include "palettes.h"

namespace artgen
{

// Builds the artwork's colour tables, each made on first use and kept for the whole run.
// palette256() starts from a copy of classic16(), so the first sixteen indices give the same
// colour in both.
const QList<QRgb> &classic16()
{
    static const QList<QRgb> table = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return table;
}

const QList<QRgb> &palette256()
{
    static const QList<QRgb> table = [] {
        QList<QRgb> t = classic16();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    t.append(qRgb(r * 51, g * 51, b * 51));
        // The ramp runs from 255 / 25 = 10 to 6120 / 25 = 244, leaving out black and white.
        for (int i = 1; i <= 24; ++i) {
            const int v = i * 255 / 25;
            t.append(qRgb(v, v, v));
        }
        return t;
    }();
    return table;
}

QList<QRgb> greysOf(const QList<QRgb> &table)
{
    // Some greys occur twice in palette256(), such as 51 in cube and ramp; the first one keeps its
    // place.
    QList<QRgb> out;
    for (QRgb c : table)
        if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && !out.contains(c))
            out.append(c);
    return out;
}

} // namespace artgen
