// SPDX-License-Identifier: GPL-3.0-or-later
#include "commondialog.h"

#include "platform/application.h"

namespace platform
{

// Sends both known help commands down one call to the viewer and returns other commands without
// reading the path.
HelpOutcome CommonDialog::ShowHelp()
{
    switch (m_helpCommand) {
    case HELP_FINDER:
    case HELP_CONTENTS:
        return openHelpTopics(nativePath(m_helpFile));
    default:
        return HelpOutcome::UnknownCommand;
    }
}

} // namespace platform
