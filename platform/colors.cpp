// SPDX-License-Identifier: GPL-3.0-or-later
#include "colors.h"

#include <QApplication>
#include <QPalette>

namespace platform
{

QColor vbColor(std::uint32_t value)
{
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFF) {
        case 4:
            return pal.color(QPalette::Window);
        case 8:
            return pal.color(QPalette::WindowText);
        // No desktop on this side names an inactive border colour: take
        // the classic one.
        case 11:
            return QColor(212, 208, 200);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace platform
