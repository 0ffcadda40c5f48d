// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>

// A daemon a test starts for itself: a child of the test process that the
// kernel kills when the test process dies, however it dies (a crash, a
// timeout's SIGKILL), and that is stopped at the end of the scope otherwise.
// The program must stay in the foreground (exec the daemon, not fork it
// away): the tie is to the child itself.
class OwnedDaemon
{
public:
    OwnedDaemon() = default;
    OwnedDaemon(const OwnedDaemon &) = delete;
    OwnedDaemon &operator=(const OwnedDaemon &) = delete;
    ~OwnedDaemon() { stop(); }

    bool start(const QString &program, const QStringList &arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        return m_process.waitForStarted();
    }

    // SIGTERM, and SIGKILL after five seconds.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};
