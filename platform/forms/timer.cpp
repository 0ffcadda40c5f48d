// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer.h"

namespace platform
{

// Forwards each timeout to the handler Tick holds at that moment; an empty one is skipped.
Timer::Timer(QObject *parent, const QString &name) : QTimer(parent)
{
    setObjectName(name);
    connect(this, &QTimer::timeout, this, [this] {
        if (Tick)
            Tick();
    });
}

} // namespace platform
