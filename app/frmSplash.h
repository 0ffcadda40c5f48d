// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/forms/forms.h"
#include "platform/forms/plaincontrols.h"
#include "platform/forms/timer.h"

// The start screen: the product's name and version, a blurb whose colour
// changes every two seconds, the website button, the way into the editor
// and the way out of the program.
class frmSplash : public platform::Form
{
public:
    static constexpr const char *formName = "frmSplash";
    frmSplash();

    // The maker's website, opened by cmdInternet and shown, without its
    // scheme, as its caption.
    static const QString WebsiteURL;

    platform::ImageBox *Image1;
    platform::Label *Label3, *Label4, *lblBlurb;
    platform::Line *Line1;
    platform::CommandButton *cmdInternet, *cmdExit, *cmdToProgram;
    platform::Timer *Timer1;
    platform::Border *imgSplashLogo;

    static QStringList resourceFiles();

protected:
    void Form_Load() override;

private:
    void setupPictures();
    void setupTexts();
    void setupButtons();
    void setupTabOrder();
    void setupHandlers();

    void Timer1_Timer();
    void cmdInternet_Click();
    void cmdToProgram_Click();
    void cmdExit_Click();
};
