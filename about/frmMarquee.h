// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/forms/forms.h"
#include "platform/forms/plaincontrols.h"
#include "platform/forms/timer.h"

#include <array>

// The credits window: one long line of credits that runs from right to left
// through a green strip, above a row of glyphs and a Close button. The About
// box opens it through its hidden key sequence; loading it disarms that
// trigger again.
class frmMarquee : public platform::Form
{
public:
    static constexpr const char *formName = "frmMarquee";
    frmMarquee();

    // The credits, one line.
    static const QString creditsText;

    // The controls, for the window's own handlers and for tests.
    platform::PictureBox *Picture1;
    platform::Label *Label1; // inside Picture1's inner area
    platform::Timer *Timer1;
    std::array<platform::ImageBox *, 6> Image{}; // Image1 .. Image6
    platform::CommandButton *cmdMarqueeExit;

    // Label1's left edge and width in twips, relative to the strip's inner
    // area. The left edge is kept here exactly; the label's pixel position
    // follows it.
    float Label1Left() const { return m_label1Left; }
    void setLabel1Left(float twips);
    float Label1Width() const;

    // Every resource the window loads, for the start-up check.
    static QStringList resourceFiles();

protected:
    void Form_Load() override;

private:
    void setupStrip();
    void setupGlyphs();
    void setupButton();
    void setupTimer();

    void Timer1_Timer();
    void cmdMarqueeExit_Click();

    float m_label1Left;
};
