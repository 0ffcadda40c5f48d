// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows of another program on the X server, found as a user's tools
// find them: by the program's process and the window's title (xdotool).
#include "run.h"

#include <QString>
#include <QStringList>
#include <QTest>

// The visible windows of process pid (of any process, if 0) titled exactly
// title, as they are now. The title is a regular expression for xdotool,
// anchored here at both ends.
inline QStringList windowsTitled(const QString &title, qint64 pid = 0)
{
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--all"),
                             QStringLiteral("--onlyvisible")};
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << QLatin1Char('^') + title + QLatin1Char('$');
    const QString found = run(QStringLiteral("xdotool"), arguments);
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
}

// The first visible window of process pid titled exactly title, as soon as
// there is one; empty when none came within timeoutMs.
inline QString waitForWindow(const QString &title, qint64 pid, int timeoutMs = 20000)
{
    QString window;
    (void)QTest::qWaitFor(
        [&] {
            window = windowsTitled(title, pid).value(0);
            return !window.isEmpty();
        },
        timeoutMs);
    return window;
}
