// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting another program by its path, and looking a file up by its path.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace platform
{

// A program that cannot be started, or a path that cannot name a file.
class ProcessError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How a started program's window should first appear.
enum WindowStyle : int {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};

// Starts the program file at path (a native path) as a process of its own,
// with no arguments and never through a shell, and returns its process id
// without waiting for it. An X program places and focuses its own windows,
// so the window style is checked but has nothing to be passed to. Throws
// ProcessError when the program cannot be started or the style is not one of
// WindowStyle.
qint64 startProgram(const QString &path, int windowStyle = vbNormalFocus);

// Looks up path (a native path) as a normal file: not a folder and not a
// hidden (dot) file. Returns the file's name, without its folder, when there
// is one, else the empty text. Throws ProcessError for a path that cannot name
// a file at all: empty, holding a NUL, too long, or one the system refuses to
// look at.
QString lookUpFile(const QString &path);

} // namespace platform
