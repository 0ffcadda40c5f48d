// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small program for tests that start programs: a shell script that, once a
// "go" file exists, records the path it was started by in a marker file.

#include <QFile>
#include <QStringList>
#include <QTest>

namespace toolscript
{

// Sets PATH for one test and puts the old one back.
class ScopedPath
{
public:
    explicit ScopedPath(const QString &path) : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~ScopedPath() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

inline QByteArray shellQuoted(const QString &text)
{
    QByteArray quoted = QFile::encodeName(text);
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

// Writes the script to path. It waits for goFile before it writes anything,
// so that a test can show that whoever started it did not wait for it; with
// no goFile it gives up after half a minute and writes nothing.
inline bool write(const QString &path, const QString &markerFile, const QString &goFile)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray marker = shellQuoted(markerFile);
    file.write("#!/bin/sh\n"
               "PATH=/usr/bin:/bin\n" // the test may have narrowed it
               "n=0\n"
               "while [ ! -e " +
               shellQuoted(goFile) +
               " ]; do\n"
               "  n=$((n + 1)); [ $n -gt 600 ] && exit 1; sleep 0.05\n"
               "done\n"
               "printf '%s\\n%s\\n' \"$0\" \"$#\" > " +
               marker + ".part && mv " + marker + ".part " + marker + "\n");
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The path a script was started by, as its marker file records it, with
// " + N arguments" added when it got any; empty when no marker came.
inline QString waitForMarker(const QString &markerFile, int timeoutMs = 20000)
{
    QFile marker(markerFile);
    (void)QTest::qWaitFor([&marker] { return marker.exists(); }, timeoutMs);
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QFile::decodeName(marker.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return QStringLiteral("(unreadable marker)");
    return lines[1] == QLatin1String("0")
               ? lines[0]
               : lines[0] + QStringLiteral(" + %1 arguments").arg(lines[1]);
}

} // namespace toolscript
