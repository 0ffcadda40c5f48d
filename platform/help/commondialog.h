// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

#include "helpviewer.h"

namespace platform
{

// The common dialog control, as far as the program uses it: handing a help
// file and a help command to the help viewer.
class CommonDialog
{
public:
    // The help command that opens the viewer's Help Topics view.
    static constexpr qint16 HELP_FINDER = 11;
    // Opens the file's contents page; the viewer shows it in the same view.
    static constexpr qint16 HELP_CONTENTS = 3;

    void setHelpFile(const QString &helpFile) { m_helpFile = helpFile; }
    void setHelpCommand(qint16 helpCommand) { m_helpCommand = helpCommand; }

    // Hands HelpFile (a Windows-style path, made native here) and
    // HelpCommand to the help viewer and returns without waiting for it.
    // HELP_FINDER and HELP_CONTENTS open the Help Topics view, in the one
    // viewer window while it is open; any other command does nothing. When
    // the viewer cannot show the file (no viewer, the file missing or
    // unreadable, no database driver), a message box titled like the viewer
    // says what is missing and how to get it, and the call returns once the
    // user has closed it. The outcome says what happened.
    HelpOutcome ShowHelp();

private:
    QString m_helpFile;
    qint16 m_helpCommand = 0;
};

} // namespace platform
