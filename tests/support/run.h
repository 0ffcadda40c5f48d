// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
