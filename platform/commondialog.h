// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QtGlobal>

#include "platform/helpviewer.h"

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

    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString &helpFile) { m_helpFile = helpFile; }
    qint16 helpCommand() const { return m_helpCommand; }
    void setHelpCommand(qint16 helpCommand) { m_helpCommand = helpCommand; }

    // Hands HelpFile (a Windows-style path, made native here) and
    // HelpCommand to the help viewer and returns without waiting for it.
    // HELP_FINDER and HELP_CONTENTS open the Help Topics view; any other
    // command does nothing. Nothing is shown to the user when the file is
    // missing or no viewer can be started: the outcome says what happened.
    HelpOutcome ShowHelp();

private:
    QString m_helpFile;
    qint16 m_helpCommand = 0;
};

} // namespace platform
