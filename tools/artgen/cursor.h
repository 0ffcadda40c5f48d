// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handrows.h"
#include "winimage.h"

namespace artgen
{

// The pointing hand of the hyperlink label (handRows): 32x32, black, white
// and clear, hot spot handHotSpot.
IndexedImage handCursor();

} // namespace artgen
