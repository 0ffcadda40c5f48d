// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "version.h"

#include <QCoreApplication>
#include <QDir>

namespace platform
{

QString appTitle()
{
    return QStringLiteral("Scribalon");
}
int appMajor()
{
    return scribalon::version::major;
}
int appMinor()
{
    return scribalon::version::minor;
}
int appRevision()
{
    return scribalon::version::revision;
}

QString appPath()
{
    // Overridable so that a test can stand for a program in another folder.
    const QByteArray forced = qgetenv("SCRIBALON_APP_PATH");
    if (!forced.isEmpty())
        return QString::fromLocal8Bit(forced);
    return QCoreApplication::applicationDirPath();
}

QString nativePath(const QString &windowsStylePath)
{
    QString p = windowsStylePath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(p);
}

} // namespace platform
