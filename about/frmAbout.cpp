// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAbout.h"

#include "about/frmMarquee.h"
#include "about/programflags.h"
#include "about/sysinfo.h"
#include "platform/forms/design.h"
#include "platform/forms/fonts.h"
#include "platform/system/application.h"

#include <cstdint>

using namespace platform;

QString frmAbout::KeySequence;

namespace
{

// In twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, which makes the client area 377 by
// 242 pixels.
constexpr float ClientWidth = 5655, ClientHeight = 3630;
// The same picture as the editor's coloured About toolbar picture.
constexpr const char *IconPicture = ":/toolbar/imgAboutColor.ico";
constexpr std::uint32_t IconBackColor = 0x00C0C0C0;

const QString copyrightNotice = QStringLiteral("Copyright \u00A9 2026 The Scribalon developers");

// The licence notice: what the user may do with the program, and where the
// licence's text is.
const QString disclaimer = QStringLiteral(
    "Scribalon is free software under the GNU General Public License, version 3 or any later "
    "version: you may copy it, change it and pass it on under that licence. It comes with no "
    "warranty. The licence text is in /usr/share/common-licenses/GPL-3 on Debian, and in the "
    "package's copyright file.");

// The design, in the order the controls are built.
const PlaceDesign iconDesign = {.name = "picIcon", .place = {240, 240, 540, 540}};
const LabelDesign titleDesign = {.name = "lblTitle",
                                 .place = {1050, 150, 3885, 570},
                                 .caption = QStringLiteral("Scribalon"),
                                 .foreColor = 0x00000080,
                                 .font = {.family = "Times New Roman", .points = 27.75},
                                 .centred = true};
const LabelDesign versionDesign = {.name = "lblVersion",
                                   .place = {1050, 780, 3885, 225},
                                   .caption = QStringLiteral("Version 2.0"),
                                   .font = {.family = "Comic Sans MS", .points = 9}};
const LabelDesign copyrightDesign = {.name = "lblCopyright",
                                     .place = {1065, 1050, 3900, 435},
                                     .font = {.family = "Arial", .points = 8.25}};
const LabelDesign descriptionDesign = {
    .name = "lblDescription",
    .place = {1050, 1470, 3885, 780},
    .caption = QStringLiteral("Create letters, notes and documents in phonetically correct "
                              "Hieroglyphs. Send letters in code to friends."),
    .foreColor = 0x00000000,
    .font = {.family = "Comic Sans MS", .points = 9}};
// Copies disclaimer, so that constant must stay defined above this one: constants of one source
// file are initialised from top to bottom.
const LabelDesign disclaimerDesign = {.name = "lblDisclaimer",
                                      .place = {225, 2325, 3900, 1230},
                                      .caption = disclaimer,
                                      .foreColor = 0x00000000,
                                      .font = {.family = "Arial", .points = 8.25}};
// The etched separator: a grey line with a white one just below it. The
// white line is built first, so that the grey one lies over its upper half.
const LineDesign separatorDesigns[2] = {
    {.name = "Line1(0)",
     .from = {240, 2280},
     .to = {5450, 2280},
     .color = 0x00FFFFFF,
     .widthPixels = 2},
    {.name = "Line1(1)",
     .from = {225, 2265},
     .to = {5450, 2265},
     .color = 0x00808080,
     .widthPixels = 1},
};
// In tab order: OK has the focus when the box opens.
const ButtonDesign okDesign = {
    .name = "cmdOK", .place = {4245, 2640, 1260, 345}, .caption = QStringLiteral("OK")};
const ButtonDesign sysInfoDesign = {.name = "cmdSysInfo",
                                    .place = {4260, 3075, 1245, 345},
                                    .caption = QStringLiteral("&System Info...")};

} // namespace

frmAbout::frmAbout() : Form(formName, ClientWidth, ClientHeight, BorderStyle::FixedDialog)
{
    setCaption(QStringLiteral("About Scribalon"));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setupIcon();
    setupTexts();
    setupButtons();
    setupHandlers();
}

void frmAbout::setupIcon()
{
    picIcon = new PictureBox(this, QString::fromLatin1(iconDesign.name), IconBackColor);
    place(picIcon, iconDesign);
    picIcon->setAutoSize(true);
    picIcon->setPicture(LoadPicture(IconPicture));
    // Makes the mouse coordinates span 0 to 1 each way over the picture. picIcon_MouseMove tests
    // its limits in these units, so another scale changes which part of the icon counts.
    picIcon->setScale(0, 0, 1, 1);
    picIcon->setAccessibleName(QStringLiteral("Scribalon icon"));
}

void frmAbout::setupTexts()
{
    lblTitle = build(this, titleDesign);
    lblVersion = build(this, versionDesign);
    lblCopyright = build(this, copyrightDesign);
    lblDescription = build(this, descriptionDesign);
    lblDisclaimer = build(this, disclaimerDesign);
    for (int i = 0; i < 2; ++i)
        Line1[i] = build(this, separatorDesigns[i]);
}

void frmAbout::setupButtons()
{
    cmdOK = build(this, okDesign);
    cmdSysInfo = build(this, sysInfoDesign);
    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();
    // One button is both default and cancel, so Escape closes the box just as OK does.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
}

void frmAbout::setupHandlers()
{
    picIcon->MouseMove = [this](int b, int s, float x, float y) { picIcon_MouseMove(b, s, x, y); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdSysInfo->Click = [this] { cmdSysInfo_Click(); };
}

QStringList frmAbout::resourceFiles()
{
    return {QString::fromLatin1(IconPicture)};
}

void frmAbout::Form_Load()
{
    CentreOnScreen(*this);
    // Replaces the shorter design caption: 2, 0 and 0 give "Version 2.0.0".
    lblVersion->setText(
        QStringLiteral("Version %1.%2.%3").arg(appMajor()).arg(appMinor()).arg(appRevision()));
    lblTitle->setText(appTitle());
    lblCopyright->setText(copyrightNotice);
    // A button has the focus, so the form needs key preview for Form_KeyDown to see the letters.
    setKeyPreview(true);
}

// Sets flags but never clears them: they stay set when the pointer leaves the icon, until
// frmMarquee loads. At X 0.5 and Y 0 only IconHitX is set; at X 0.5 and Y 0.5 both are.
void frmAbout::picIcon_MouseMove(int button, int Shift, float X, float Y)
{
    Q_UNUSED(button);
    Q_UNUSED(Shift);
    if (X > 0 && X < 60) {
        Module1::IconHitX = true;
        if (Y > 0 && Y < 60)
            Module1::IconHitXY = true;
    }
}

void frmAbout::Form_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Leaves KeySequence untouched, so letters kept from an earlier showing still count once the
    // flags are set again.
    if (!Module1::IconHitX || !Module1::IconHitXY)
        return;
    const QString code = QString::fromLatin1(CreditsCode);
    // Key codes of letter keys are the codes of their capital letters.
    const bool codeLetter = KeyCode >= 'A' && KeyCode <= 'Z' && code.contains(QChar(KeyCode));
    // A key that is no letter of the code, such as a digit or X, starts the sequence over.
    if (codeLetter)
        KeySequence += QChar(KeyCode);
    else
        KeySequence.clear();
    // Keeps the latest three letters, so a false start does no harm: K, K, M, T grows to "KKMT",
    // is cut to "KMT" and matches.
    if (KeySequence.size() > 3)
        KeySequence = KeySequence.right(3);
    // The letters stay after a match, but loading the credits window clears both flags, so further
    // keys are ignored until the pointer crosses the icon again.
    if (KeySequence == code)
        credits();
}

void frmAbout::cmdOK_Click()
{
    Unload();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::credits()
{
    Forms::Get<frmMarquee>().ShowModal(this);
}
