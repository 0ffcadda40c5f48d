// SPDX-License-Identifier: GPL-3.0-or-later
#include "programflags.h"

namespace Module1
{

bool IconHitX = false;
bool IconHitXY = false;

} // namespace Module1
