// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

namespace platform
{

namespace
{

// Opens a connection to the server DISPLAY names and closes it at once. xcb_connect never returns
// null, even on failure: the error state tells whether a server answered, and a failed connection
// has to be disconnected as well to free it.
bool xServerAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

// The compositor's socket, found as libwayland finds it.
bool waylandCompositorAnswers(const QString &display)
{
    QString path = display;
    if (!QDir::isAbsolutePath(path)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        // "wayland-0" with the runtime directory /run/user/1000 becomes /run/user/1000/wayland-0;
        // an absolute WAYLAND_DISPLAY is used as it is.
        path = runtime + QLatin1Char('/') + display;
    }
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // A name as long as the array is refused too: the zeroed address must keep at least one byte
    // after the name as its terminator.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

QString xProblem(const QString &display)
{
    return display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                             : QStringLiteral("cannot open the X display '%1'").arg(display);
}

QString waylandProblem(const QString &display)
{
    return display.isEmpty()
               ? QStringLiteral("WAYLAND_DISPLAY is not set")
               : QStringLiteral("cannot connect to the Wayland display '%1'").arg(display);
}

} // namespace

WindowSystem chooseWindowSystem()
{
    const QString x = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const bool xOk = !x.isEmpty() && xServerAnswers();
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    // When the user chose the platform, the answer leaves it empty and only reports whether that
    // display can be reached.
    if (requested == "xcb")
        return {{}, xOk ? QString() : QStringLiteral("no display: %1").arg(xProblem(x))};
    const bool waylandOk = !wayland.isEmpty() && waylandCompositorAnswers(wayland);
    // A value with a semicolon is a list of fallbacks, so "wayland;xcb" is not judged by the
    // Wayland display alone and goes on to the next test.
    if (requested.startsWith("wayland") && !requested.contains(';'))
        return {{},
                waylandOk ? QString()
                          : QStringLiteral("no display: %1").arg(waylandProblem(wayland))};
    if (!requested.isEmpty())
        return {}; // another platform of the user's (offscreen, a list): Qt's business
    if (xOk)
        return {"xcb", {}};
    if (waylandOk)
        return {"wayland", {}};
    if (x.isEmpty() && wayland.isEmpty())
        return {{}, QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set")};
    return {{}, QStringLiteral("no display: %1, %2").arg(xProblem(x), waylandProblem(wayland))};
}

PlatformRequest::PlatformRequest(const QByteArray &platform)
{
    // Set only where the variable was absent, so that removing it again restores the environment
    // exactly.
    if (!platform.isEmpty() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        m_set = qputenv("QT_QPA_PLATFORM", platform);
}

void PlatformRequest::restore()
{
    if (m_set)
        qunsetenv("QT_QPA_PLATFORM");
    // Makes a second call harmless: the destructor calls this again after an explicit restore.
    m_set = false;
}

} // namespace platform
