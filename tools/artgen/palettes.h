// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>

namespace artgen
{

// The classic 16-colour palette in the Windows order: black, maroon, green,
// olive, navy, purple, teal, silver, grey, red, lime, yellow, blue,
// fuchsia, aqua, white.
const QList<QRgb> &classic16();

enum Classic : int {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};

// 256 colours: the 16 classic ones, a 6x6x6 colour cube and 24 greys.
const QList<QRgb> &palette256();

// Black and the greys of palette256(), white included; for the
// black-and-white toolbar pictures.
QList<QRgb> greysOf(const QList<QRgb> &table);

} // namespace artgen
