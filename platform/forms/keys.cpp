// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys.h"

#include <QKeyEvent>

namespace platform
{

// Translates Qt key events into numeric key codes, a mask of modifier keys and the codes of the
// characters typed. Form's event filter passes the results of virtualKeyCode() and shiftState() to
// Form_KeyDown. characterCodes() works separately from them, on the same kind of event. None of
// the three changes the event or keeps state between calls.
int virtualKeyCode(const QKeyEvent *event)
{
    const int key = event->key();
    // Letters give the capital's code whether or not Shift is held: Key_C gives 'A' + 2 = 67.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    // Counts on the function key codes being consecutive: Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab. Both are the same key, and shiftState() tells them apart.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return VK_APPS;
    // Punctuation keys of a US keyboard.
    case Qt::Key_Semicolon:
    // Qt names a key by the character it types, so one key arrives under two names, without and
    // with Shift. Both must give the same code.
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    // Shifted digits name the digit key.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        // Zero stands for a key without a code here; Form_KeyDown is still called with it.
        return 0;
    }
}

// The masks add up, so Shift and Ctrl together give ShiftMask | CtrlMask. Other modifiers, such as
// Meta or the keypad flag, are left out.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        s |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        s |= AltMask;
    return s;
}

// An empty list means that the key types nothing.
QList<int> characterCodes(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // These keys are settled before the text is looked at, because the filter at the end would
    // drop their control characters.
    switch (key) {
    case Qt::Key_Backspace:
        return {8};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {ctrl ? 10 : 13};
    case Qt::Key_Escape:
        return {27};
    case Qt::Key_Tab:
        return ctrl ? QList<int>{} : QList<int>{9};
    default:
        break;
    }
    // With Alt held as well, the key falls through to its text: Windows reports AltGr as Ctrl+Alt,
    // and AltGr types ordinary characters on many keyboards.
    if (ctrl && !alt) {
        // Ctrl+A to Ctrl+Z give 1 to 26, so Ctrl+C gives 1 + 2 = 3.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return {1 + (key - Qt::Key_A)};
        switch (key) {
        case Qt::Key_BracketLeft:
            return {27};
        case Qt::Key_Backslash:
            return {28};
        case Qt::Key_BracketRight:
            return {29};
        case Qt::Key_AsciiCircum:
            return {30};
        case Qt::Key_Underscore:
            return {31};
        default:
            // Any other key with Ctrl types nothing, even if its event carries text.
            return {};
        }
    }
    // Printable characters: the text is the same for real and synthesised
    // keys here. Control characters in it (Delete's "\x7f") type nothing.
    QList<int> codes;
    // Goes by UTF-16 units: a character outside the basic plane gives two codes, its surrogates in
    // order.
    for (QChar c : event->text()) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            codes.append(c.unicode());
    }
    return codes;
}

} // namespace platform
