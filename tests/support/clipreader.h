// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// Another program pasting from the clipboard: clip_read (beside the test
// executables; see tests/support/clipread.cpp) asks for one type and
// checks the bytes' form. Its lines are waited for with the event loop
// running, so that this program can answer it.
class ClipReader
{
public:
    ClipReader(const QString &type, const QString &file, bool hold = false)
    {
        QStringList args;
        if (hold)
            args << QStringLiteral("--hold");
        args << type << file;
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/clip_read"),
                        args);
    }
    ~ClipReader()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for a line that starts with prefix; false if the program ended
    // or a minute went by first.
    bool waitForLine(const QString &prefix)
    {
        return QTest::qWaitFor(
                   [&] {
                       readLines();
                       return !line(prefix).isNull() || m_process.state() == QProcess::NotRunning;
                   },
                   60000) &&
               !line(prefix).isNull();
    }
    // Lets a holding reader go on.
    void release() { m_process.write("\n"); }
    // Waits for the end: true when the program read and checked the bytes.
    bool finish()
    {
        if (!QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, 120000))
            return false;
        readLines();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // The first line that starts with prefix, null when none came.
    QString line(const QString &prefix) const
    {
        for (const QString &l : m_lines)
            if (l.startsWith(prefix))
                return l;
        return QString();
    }
    QString output() const { return m_lines.join(QLatin1Char('\n')); }

private:
    void readLines()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (m_process.state() == QProcess::NotRunning)
            for (const QByteArray &l : m_process.readAll().split('\n'))
                if (!l.isEmpty())
                    m_lines << QString::fromLocal8Bit(l).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
};
