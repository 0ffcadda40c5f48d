// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The program's identity and whereabouts, fixed when it is built.
namespace platform
{

// "Scribalon": the title of message boxes shown without one of their own.
QString appTitle();
// "Version" numbers as the About box shows them, from the build.
int appMajor();
int appMinor();
int appRevision();
// The program's icon, as every window shows it in its title bar.
constexpr const char *ProgramIconResource = ":/app/scribalon.ico";

// The folder of the running program file, without a trailing separator.
QString appPath();
// Turns a path written with backslashes (as the window designs write their
// file names) into this platform's native form.
QString nativePath(const QString &windowsStylePath);

} // namespace platform
