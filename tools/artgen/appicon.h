#pragma once

#include "signs.h"

#include <QImage>

namespace artgen
{

// The program icon: the scribe's palette, water pot and pen case on a
// lapis tile with a gold rim. Drawn smoothly at any size, clear around.
QImage drawProgramIcon(const SignPainter &signs, int size);

} // namespace artgen
