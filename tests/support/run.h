// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a command-line program to its end, at most a minute, and gives its
// standard output without the white space around it; empty when it could
// not start or did not end in time. exitCode, when given, receives the
// program's exit code (-1 when it did not end normally).
inline QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    const bool ended = p.waitForFinished(60000);
    if (exitCode)
        *exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (!ended)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Waits until the program that owns an X window has handled every event the
// X server queued for it so far: its first events after a window is mapped,
// the focus given to it (wm_ping, beside the test executables). False when
// the program did not answer within ten seconds.
inline bool eventsHandled(const QString &window)
{
    int exitCode = -1;
    run(QCoreApplication::applicationDirPath() + QStringLiteral("/wm_ping"), {window}, &exitCode);
    return exitCode == 0;
}
