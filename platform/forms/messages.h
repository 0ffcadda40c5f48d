// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QEvent>
#include <cstdint>

class QWidget;

// Window messages sent synchronously to a control by its window handle:
// the control has processed the message, and raised whatever events it
// raises for it, before SendMessage returns.
namespace platform
{

using HWND = std::int32_t;

enum WindowMessage : unsigned {
    EM_EMPTYUNDOBUFFER = 0x00CD,
    WM_KEYDOWN = 0x0100,
    WM_PASTE = 0x0302,
    WM_UNDO = 0x0304,
};

// The event a control receives for a message; it sets result.
class WindowMessageEvent : public QEvent
{
public:
    static QEvent::Type eventType();
    WindowMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(eventType()), message(message), wParam(wParam), lParam(lParam)
    {
    }
    const unsigned message;
    const std::uintptr_t wParam;
    const std::intptr_t lParam;
    std::intptr_t result = 0;
};

// Gives a control a window handle; the handle is released when the control
// is destroyed.
HWND registerWindow(QWidget *control);

// Sends the message and waits until it is processed. A handle that names
// no control gives 0.
std::intptr_t SendMessage(HWND window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam);

} // namespace platform
