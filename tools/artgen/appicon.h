// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signs.h"

#include <QImage>

namespace artgen
{

// The sign at the heart of the program icon: Y3, the scribe's outfit.
inline constexpr char32_t programIconSign = 0x133DE;

// The program icon: the scribe's palette, water pot and pen case on a
// lapis tile with a gold rim. Drawn smoothly at any size, clear around.
QImage drawProgramIcon(const SignPainter &signs, int size);

// The same drawing as scalable vector graphics, the sign from the font's
// own outline (appicon_svg.cpp).
QByteArray programIconSvg();

} // namespace artgen
