// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program-wide flags of the About box's hidden credits trigger. The
// pointer over the About icon sets them; the credits window clears them when
// it loads. They outlive the About box, so a box opened later in the same
// run finds them as they were left.
namespace Module1
{

// Set by a pointer movement over picIcon away from its leftmost column.
extern bool IconHitX;
// Set with IconHitX when the movement is also away from the top row.
extern bool IconHitXY;

} // namespace Module1
