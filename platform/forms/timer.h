// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QTimer>
#include <functional>

namespace platform
{

// A window's timer control: not visible; while it runs, its Timer event
// (the handler Tick) is raised every interval.
class Timer : public QTimer
{
public:
    Timer(QObject *parent, const QString &name);
    std::function<void()> Tick;
};

} // namespace platform
