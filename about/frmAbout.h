// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/forms/forms.h"
#include "platform/forms/plaincontrols.h"

// The About box: the program's name, version, copyright notice and a legal
// warning, with OK and a way to the system-information tool. It also holds
// the hidden way to the credits window: once the pointer has moved over the
// icon, typing the three letters of CreditsCode in a row opens it.
class frmAbout : public platform::Form
{
public:
    static constexpr const char *formName = "frmAbout";
    frmAbout();

    // The three capital letters that open the credits window.
    static constexpr const char *CreditsCode = "KMT";
    // The letters of CreditsCode typed last in a row, at most three. It lives
    // for the whole run, across showings of the box; only the key handler
    // changes it.
    static QString KeySequence;

    // The controls, for the window's own handlers and for tests.
    platform::PictureBox *picIcon;
    platform::Label *lblTitle, *lblVersion, *lblCopyright, *lblDescription, *lblDisclaimer;
    platform::Line *Line1[2];
    platform::CommandButton *cmdOK, *cmdSysInfo;

    // Every resource the window loads, for the start-up check.
    static QStringList resourceFiles();

protected:
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    void setupIcon();
    void setupTexts();
    void setupButtons();
    void setupHandlers();

    void picIcon_MouseMove(int button, int Shift, float X, float Y);
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Shows the credits window modally over the box.
    void credits();
};
