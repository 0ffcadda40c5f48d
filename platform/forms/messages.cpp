// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform
{

namespace
{
// Keeps one table from integer handles to widgets and delivers a message as a synchronous event to
// the widget under its handle; the event's result field becomes the sender's answer.
QHash<HWND, QPointer<QWidget>> &windows()
{
    static QHash<HWND, QPointer<QWidget>> table;
    return table;
}
HWND g_nextHandle = 0x10000;
} // namespace

QEvent::Type WindowMessageEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

HWND registerWindow(QWidget *control)
{
    const HWND handle = g_nextHandle++;
    windows().insert(handle, control);
    QObject::connect(control, &QObject::destroyed, [handle] { windows().remove(handle); });
    return handle;
}

std::intptr_t SendMessage(HWND window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    QWidget *target = windows().value(window);
    if (!target)
        return 0;
    // sendEvent takes no ownership, so the event can live on the stack; result stays 0 when the
    // control sets nothing.
    WindowMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}

} // namespace platform
