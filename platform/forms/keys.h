// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <Qt>

class QKeyEvent;

// Keys and characters as the windows' handlers see them: 16-bit virtual key
// codes for key-downs, character codes for characters. Both are decided on
// the key and the modifiers, never on the event's text, which differs
// between real X keys and synthesised ones (Ctrl+H: "\x08" or "h").
namespace platform
{

enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_APPS = 93, // the context menu key
    VK_F1 = 112,
    VK_F10 = 121,
};

// Shift state bits of a key event.
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The virtual key code of a key event, 0 for a key that has none.
int virtualKeyCode(const QKeyEvent *event);
// The shift state of a key event.
int shiftState(Qt::KeyboardModifiers modifiers);
// The characters a key event types, as character codes, in order: none for
// keys that type nothing (arrows, Delete, F1, modifiers), the letter's
// control character for Ctrl with a letter, 8 for Backspace, 13 for Enter.
QList<int> characterCodes(const QKeyEvent *event);

} // namespace platform
