// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace platform
{

// Message box styles: the button set in the low bits (the program shows
// only boxes with one OK), the icon above it.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1 };

// Shows a modal message box over the active window and waits for it. An
// empty title gives the application title. The box's object name is
// "MsgBox", so tests can find and answer it.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

} // namespace platform
