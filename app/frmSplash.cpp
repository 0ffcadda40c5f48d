// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSplash.h"

#include "platform/forms/colors.h"
#include "platform/forms/design.h"
#include "platform/forms/fonts.h"
#include "platform/system/application.h"
#include "platform/system/random.h"
#include "platform/system/shell.h"

#include <cmath>

using namespace platform;

// Shows the start screen, recolours its blurb at random on a timer, and leads on to the note
// window, the website or the program's end. The constructor builds the controls from the tables
// below and wires them up; the timer runs only from Form_Load on. WebsiteURL is both the address
// opened and the source of the website button's caption, so it must stay defined above that
// button's design, which reads it during static initialisation.
const QString frmSplash::WebsiteURL = QStringLiteral("https://scribalon.example");

namespace
{

// In twips: 443 by 326 pixels at 96 dpi, where a pixel is 15 twips.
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
    // The mask keeps any index inside the table by wrapping it: 16 gives entry 0 and -1 gives
    // entry 15.
    return colors[index & 15];
}

// The design, in the order the controls are built: the border image lies
// under every other control.
const PlaceDesign borderDesign = {.name = "imgSplashLogo", .place = {15, 0, 6705, 4950}};
const ImageDesign iconDesign = {
    .name = "Image1", .place = {330, 180, 480, 480}, .picture = ProgramIconResource};
const LabelDesign titleDesign = {.name = "Label3",
                                 .place = {945, 105, 2355, 450},
                                 .caption = QStringLiteral("Scribalon "),
                                 .transparent = true,
                                 .foreColor = 0x0080C0FF,
                                 .font = {.family = "Arial", .points = 21.75, .bold = true}};
const LineDesign ruleDesign = {
    .name = "Line1", .from = {945, 705}, .to = {5610, 705}, .color = 0x000000C0, .widthPixels = 4};
const LabelDesign versionDesign = {.name = "Label4",
                                   .place = {960, 750, 2295, 255},
                                   .caption = QStringLiteral("Version 2.0"),
                                   .transparent = true,
                                   .foreColor = 0x000080FF};
// Copies blurb, which must therefore be defined above. The font size here holds only until
// Form_Load sets another.
const LabelDesign blurbDesign = {.name = "lblBlurb",
                                 .place = {750, 2145, 5115, 615},
                                 .caption = blurb,
                                 .transparent = true,
                                 .foreColor = vbInactiveBorder,
                                 .font = {.family = "MS Sans Serif", .points = 8.25, .bold = true}};
// The website's address without its scheme.
const ButtonDesign internetDesign = {
    .name = "cmdInternet",
    .place = {1980, 3675, 2895, 345},
    .caption = hostOf(frmSplash::WebsiteURL),
    .font = {.family = "Arial", .points = 9.75, .bold = true, .underline = true}};
const ButtonDesign exitDesign = {.name = "cmdExit",
                                 .place = {1605, 4065, 1530, 375},
                                 .caption = QStringLiteral("Exit"),
                                 .font = {.family = "Arial", .points = 11.25}};
const ButtonDesign toProgramDesign = {.name = "cmdToProgram",
                                      .place = {3465, 4065, 1680, 375},
                                      .caption = QStringLiteral("To Scribalon"),
                                      .font = {.family = "Arial", .points = 11.25}};

} // namespace

frmSplash::frmSplash() : Form(formName, ClientWidth, ClientHeight)
{
    setCaption(QStringLiteral("Scribalon Version 2.0"));
    setupPictures();
    setupTexts();
    setupButtons();
    // Has to exist before setupHandlers(), which assigns its Tick.
    Timer1 = new Timer(this, QStringLiteral("Timer1"));
    setupTabOrder();
    setupHandlers();
}

// Runs before the other setup steps because a widget created later is stacked above its earlier
// siblings; built last, the border would cover the texts and buttons.
void frmSplash::setupPictures()
{
    imgSplashLogo = new Border(this, QString::fromLatin1(borderDesign.name));
    place(imgSplashLogo, borderDesign);
    Image1 = build(this, iconDesign);
    Image1->setAccessibleName(QStringLiteral("Scribalon icon"));
}

void frmSplash::setupTexts()
{
    Label3 = build(this, titleDesign);
    Line1 = build(this, ruleDesign);
    Label4 = build(this, versionDesign);
    lblBlurb = build(this, blurbDesign);
}

void frmSplash::setupButtons()
{
    cmdInternet = build(this, internetDesign);
    cmdExit = build(this, exitDesign);
    // Escape on the start screen therefore ends the whole program, through cmdExit_Click.
    setCancelButton(cmdExit);
    cmdToProgram = build(this, toProgramDesign);
}

void frmSplash::setupTabOrder()
{
    // Exit, then To Scribalon, then the website.
    setTabOrder(cmdExit, cmdToProgram);
    // Each call places its second button right after its first, so the chain is built from the
    // front. Creation order alone would put the website first.
    setTabOrder(cmdToProgram, cmdInternet);
    cmdExit->setFocus();
}

void frmSplash::setupHandlers()
{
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
    // In milliseconds: the blurb keeps its design colour for the first two seconds, then may
    // change at each tick.
    Timer1->start(2000);
    // Works on a copy of the label's font, which takes effect only through setFont(). The result
    // is 8 points instead of the design's 8.25.
    QFont f = lblBlurb->font();
    f.setFamily(fontFamilyFor(QStringLiteral("MS Sans Serif")));
    f.setBold(true);
    f.setPointSizeF(8);
    lblBlurb->setFont(f);
}

void frmSplash::Timer1_Timer()
{
    // Takes back the hourglass that cmdToProgram_Click sets; no other code here does.
    setMousePointer(MousePointer::Default);
    const float r = Rnd();
    // For r from 0 up to but not including 1 this gives 10 to 15: 0 gives 10, 0.5 gives 13 and
    // 0.99 gives 15. These are the palette's last six entries, so the blurb never turns black,
    // grey or the blue of entry 9. The same colour can come up twice running.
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
    // Hidden rather than unloaded, so this form and its state remain while the note window is in
    // use.
    Hide();
    Forms::Get("frmNote").Show();
}

void frmSplash::cmdExit_Click()
{
    // Both windows are unloaded before End() finishes the program, so their unloading is not left
    // to it. End() is called on Forms and not on this object, so nothing here uses the form after
    // its own Unload().
    Forms::Unload("frmNote");
    Unload();
    Forms::End();
}
