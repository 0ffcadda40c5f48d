// SPDX-License-Identifier: GPL-3.0-or-later
#include "commondialog.h"

#include "platform/forms/msgbox.h"
#include "platform/system/application.h"

namespace platform
{

HelpOutcome CommonDialog::ShowHelp()
{
    if (m_helpCommand != HELP_FINDER && m_helpCommand != HELP_CONTENTS)
        return HelpOutcome::UnknownCommand;
    const QString file = nativePath(m_helpFile);
    QString detail;
    const HelpOutcome outcome = openHelpTopics(file, &detail);
    // As a help viewer answers a file it cannot show: in a box of its own.
    const QString message = helpViewerMessage(outcome, file, detail);
    if (!message.isEmpty())
        MsgBox(message, vbExclamation, helpViewerTitle());
    return outcome;
}

} // namespace platform
