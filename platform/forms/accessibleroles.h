// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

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

// Marks a box whose inner parts (its viewport and scroll bars) read as part
// of it: the entry box, which is a text of its own to a screen reader.
void ReadsAsOneText(QWidget *box);

} // namespace platform
