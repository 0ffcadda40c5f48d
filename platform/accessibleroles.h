// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform
{

// What the program's windows and controls are to assistive technology:
// windows are frames, or dialogs when they have a dialog frame (and so are
// message boxes); image controls are images named by their tool tip; frames
// are groups; lines, borders and the inner parts of a text box or a picture
// box are no objects of their own, nor is a picture that lies out of the
// user's sight (the editor's picture holders). The application lists an
// open popup menu beside its windows, as the menu's parent. Installed once,
// by the first window.
void installAccessibleRoles();

} // namespace platform
