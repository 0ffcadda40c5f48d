// SPDX-License-Identifier: GPL-3.0-or-later
#include "process.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform
{

namespace
{

[[noreturn]] void fail(const QString &what)
{
    // The message is stored as UTF-8, so whoever reads what() must decode it as that.
    throw ProcessError(what.toStdString());
}

} // namespace

qint64 startProgram(const QString &path, int windowStyle)
{
    // The styles are listed one by one because they are not a full range: 5 lies between two valid
    // styles and is refused.
    switch (windowStyle) {
    case vbHide:
    case vbNormalFocus:
    case vbMinimizedFocus:
    case vbMaximizedFocus:
    case vbNormalNoFocus:
    case vbMinimizedNoFocus:
        break;
    default:
        fail(QStringLiteral("invalid window style %1").arg(windowStyle));
    }
    if (path.isEmpty())
        fail(QStringLiteral("no program to start"));
    qint64 pid = 0;
    if (!QProcess::startDetached(path, QStringList(), QString(), &pid))
        fail(QStringLiteral("cannot start \"%1\"").arg(path));
    return pid;
}

QString lookUpFile(const QString &path)
{
    // A NUL would end the C string handed to stat early, and a shorter path would be looked up
    // instead.
    if (path.isEmpty() || path.contains(QChar(0)))
        fail(QStringLiteral("\"%1\" is not a file name").arg(path));
    struct stat status {
    };
    // stat follows symbolic links, so a link to a normal file counts as one, and a dangling link
    // counts as absent.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Saved at once, since later calls may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return QString();
        fail(QStringLiteral("cannot look up \"%1\": %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    const QString name = QFileInfo(path).fileName();
    if (!S_ISREG(status.st_mode) || name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

} // namespace platform
