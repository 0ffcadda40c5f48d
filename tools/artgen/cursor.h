// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winimage.h"

namespace artgen
{

// The pointing hand of the hyperlink label: 32x32, black, white and clear,
// hot spot at the tip of the raised index finger.
IndexedImage handCursor();
inline constexpr QPoint handHotSpot{12, 9};

} // namespace artgen
