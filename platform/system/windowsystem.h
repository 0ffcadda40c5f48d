// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The window system the program runs on, chosen before the application
// object exists, so that a missing display is one clear message instead of
// Qt's abort.
//
// X first: the windows place themselves (centred, the start screen back
// where it was), which a Wayland client cannot do, so on a Wayland desktop
// the program runs on its X server (XWayland) and natively on Wayland only
// where no X server answers. The user's own QT_QPA_PLATFORM wins.
namespace platform
{

struct WindowSystem {
    // The Qt platform to ask for ("xcb", "wayland"); empty to leave Qt's
    // choice as it is.
    QByteArray platform;
    // Why the program cannot show a window; empty when it can.
    QString problem;
};

// Looks at the environment and at which display servers answer.
WindowSystem chooseWindowSystem();

// Asks Qt for the chosen platform while it exists, then gives the
// environment back as it was, so that programs started later (the help
// viewer, a browser) make their own choice.
class PlatformRequest
{
public:
    explicit PlatformRequest(const QByteArray &platform);
    ~PlatformRequest() { restore(); }
    // Once the application object exists.
    void restore();
    PlatformRequest(const PlatformRequest &) = delete;
    PlatformRequest &operator=(const PlatformRequest &) = delete;

private:
    bool m_set = false;
};

} // namespace platform
