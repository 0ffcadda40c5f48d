// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSplash.h"

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/random.h"
#include "platform/shell.h"

#include <cmath>

using namespace platform;

const QString frmSplash::WebsiteURL = QStringLiteral("https://scribalon.example");

namespace
{

constexpr float ClientWidth = 6645, ClientHeight = 4890;
constexpr std::uint32_t WindowBackColor = 0x00695F55; // RGB(85, 95, 105)

const QString blurb = QStringLiteral(
    "Scribalon brings the signs that the scribes of the Nile carved on temple walls for three "
    "thousand years to your desktop. "
    "Type and Print in the colorful picture writing of the Ancient Egyptians!");

// The classic 16-colour palette (&H00BBGGRR&), from whose bright half the
// blurb takes its colours.
std::uint32_t classicColor(int index)
{
    static constexpr std::uint32_t colors[16] = {
        0x00000000, 0x00800000, 0x00008000, 0x00808000, 0x00000080, 0x00800080,
        0x00008080, 0x00C0C0C0, 0x00808080, 0x00FF0000, 0x0000FF00, 0x00FFFF00,
        0x000000FF, 0x00FF00FF, 0x0000FFFF, 0x00FFFFFF,
    };
    return colors[index & 15];
}

} // namespace

frmSplash::frmSplash() : Form(formName, ClientWidth, ClientHeight)
{
    setCaption(QStringLiteral("Scribalon Version 2.0"));
    const Picture icon = LoadPicture(ProgramIconResource);

    // The border image lies under every other control.
    imgSplashLogo = new Border(this, QStringLiteral("imgSplashLogo"));
    place(imgSplashLogo, 15, 0, 6705, 4950);

    Image1 = new ImageBox(this, QStringLiteral("Image1"));
    place(Image1, 330, 180, 480, 480);
    Image1->setPicture(icon);
    Image1->setAccessibleName(QStringLiteral("Scribalon icon"));

    Label3 = new Label(this, QStringLiteral("Label3"), QStringLiteral("Scribalon "));
    place(Label3, 945, 105, 2355, 450);
    Label3->setTransparent(true);
    Label3->setForeColor(0x0080C0FF);
    Label3->setFont(designFont(QStringLiteral("Arial"), 21.75, true));

    Line1 = new Line(this, QStringLiteral("Line1"), 945, 705, 5610, 705, 0x000000C0, 4);

    Label4 = new Label(this, QStringLiteral("Label4"), QStringLiteral("Version 2.0"));
    place(Label4, 960, 750, 2295, 255);
    Label4->setTransparent(true);
    Label4->setForeColor(0x000080FF);

    lblBlurb = new Label(this, QStringLiteral("lblBlurb"), blurb);
    place(lblBlurb, 750, 2145, 5115, 615);
    lblBlurb->setTransparent(true);
    lblBlurb->setForeColor(vbInactiveBorder);
    lblBlurb->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    lblBlurb->setWordWrap(true);

    const QString address = hostOf(WebsiteURL);
    cmdInternet = new CommandButton(this, QStringLiteral("cmdInternet"), address);
    place(cmdInternet, 1980, 3675, 2895, 345);
    cmdInternet->setFont(designFont(QStringLiteral("Arial"), 9.75, true, true));

    cmdExit = new CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    place(cmdExit, 1605, 4065, 1530, 375);
    cmdExit->setFont(designFont(QStringLiteral("Arial"), 11.25));
    setCancelButton(cmdExit);

    cmdToProgram =
        new CommandButton(this, QStringLiteral("cmdToProgram"), QStringLiteral("To Scribalon"));
    place(cmdToProgram, 3465, 4065, 1680, 375);
    cmdToProgram->setFont(designFont(QStringLiteral("Arial"), 11.25));

    for (CommandButton *b : {cmdInternet, cmdExit, cmdToProgram})
        b->setAccessibleName(b->text());

    Timer1 = new Timer(this, QStringLiteral("Timer1"));

    // Tab order: Exit, then To Scribalon, then the website.
    setTabOrder(cmdExit, cmdToProgram);
    setTabOrder(cmdToProgram, cmdInternet);
    cmdExit->setFocus();

    Timer1->Tick = [this] { Timer1_Timer(); };
    cmdInternet->Click = [this] { cmdInternet_Click(); };
    cmdToProgram->Click = [this] { cmdToProgram_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
}

QStringList frmSplash::resourceFiles()
{
    return {QString::fromLatin1(ProgramIconResource)};
}

void frmSplash::Form_Load()
{
    CentreOnScreen(*this);
    setBackColor(WindowBackColor);
    Timer1->start(2000);
    QFont f = lblBlurb->font();
    f.setFamily(fontFamilyFor(QStringLiteral("MS Sans Serif")));
    f.setBold(true);
    f.setPointSizeF(8);
    lblBlurb->setFont(f);
}

void frmSplash::Timer1_Timer()
{
    setMousePointer(MousePointer::Default);
    const float r = Rnd();
    const int index = int(std::floor(r * 6 + 10));
    lblBlurb->setForeColor(classicColor(index));
}

void frmSplash::cmdInternet_Click()
{
    OpenAddress(WebsiteURL);
}

void frmSplash::cmdToProgram_Click()
{
    setMousePointer(MousePointer::Hourglass);
    Hide();
    Forms::Get("frmNote").Show();
}

void frmSplash::cmdExit_Click()
{
    Forms::Unload("frmNote");
    Unload();
    Forms::End();
}
