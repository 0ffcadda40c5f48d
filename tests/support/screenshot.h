// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// What the X server shows of a window, in device pixels.
inline QImage screenOf(QWidget *w)
{
    return w->windowHandle()
        ->screen()
        ->grabWindow(w->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
