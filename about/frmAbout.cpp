// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAbout.h"

#include "about/frmMarquee.h"
#include "about/module1.h"
#include "about/sysinfo.h"
#include "platform/application.h"
#include "platform/fonts.h"

#include <cstdint>

using namespace platform;

QString frmAbout::KeySequence;

namespace
{

constexpr float ClientWidth = 5655, ClientHeight = 3630;
// The same picture as the editor's coloured About toolbar picture.
constexpr const char *IconPicture = ":/toolbar/imgAboutColor.ico";
constexpr std::uint32_t IconBackColor = 0x00C0C0C0;

const QString copyrightNotice = QStringLiteral("Copyright \u00A9 2026 The Scribalon developers");

const QString disclaimer = QStringLiteral(
    "Warning: this program is protected by copyright law and by international treaties. "
    "Copying or passing on this program, or any part of it, without permission may lead to "
    "civil and criminal penalties, and offenders will be prosecuted.");

constexpr std::uint32_t NoColor = 0xFFFFFFFF; // the window's text colour

// The labels: places and sizes in twips, font, text colour, design text.
struct LabelDesign {
    Label *frmAbout::*control;
    const char *name;
    float left, top, width, height;
    const char *family;
    double points;
    std::uint32_t foreColor;
    bool centred;
    QString text;
};

const LabelDesign labelDesigns[] = {
    {&frmAbout::lblTitle, "lblTitle", 1050, 150, 3885, 570, "Times New Roman", 27.75, 0x00000080,
     true, QStringLiteral("Scribalon")},
    {&frmAbout::lblVersion, "lblVersion", 1050, 780, 3885, 225, "Comic Sans MS", 9, NoColor, false,
     QStringLiteral("Version 2.0")},
    {&frmAbout::lblCopyright, "lblCopyright", 1065, 1050, 3900, 435, "Arial", 8.25, NoColor, false,
     QString()},
    {&frmAbout::lblDescription, "lblDescription", 1050, 1470, 3885, 780, "Comic Sans MS", 9,
     0x00000000, false,
     QStringLiteral("Create letters, notes and documents in phonetically correct Hieroglyphs. "
                    "Send letters in code to friends.")},
    {&frmAbout::lblDisclaimer, "lblDisclaimer", 225, 2325, 3900, 1230, "Arial", 8.25, 0x00000000,
     false, disclaimer},
};

// The etched separator: a grey line with a white one just below it. The
// white line is built first, so that the grey one lies over its upper half.
struct LineDesign {
    int index;
    float x1, y1, x2, y2;
    std::uint32_t color;
    int widthPixels;
};

const LineDesign lineDesigns[] = {
    {0, 240, 2280, 5450, 2280, 0x00FFFFFF, 2},
    {1, 225, 2265, 5450, 2265, 0x00808080, 1},
};

struct ButtonDesign {
    CommandButton *frmAbout::*control;
    const char *name;
    const char *caption;
    float left, top, width, height;
};

// In tab order: OK has the focus when the box opens.
const ButtonDesign buttonDesigns[] = {
    {&frmAbout::cmdOK, "cmdOK", "OK", 4245, 2640, 1260, 345},
    {&frmAbout::cmdSysInfo, "cmdSysInfo", "&System Info...", 4260, 3075, 1245, 345},
};

QString withoutAccessKey(const char *caption)
{
    return QString::fromLatin1(caption).remove(QLatin1Char('&'));
}

} // namespace

frmAbout::frmAbout() : Form(formName, ClientWidth, ClientHeight, BorderStyle::FixedDialog)
{
    setCaption(QStringLiteral("About Scribalon"));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));

    picIcon = new PictureBox(this, QStringLiteral("picIcon"), IconBackColor);
    place(picIcon, 240, 240, 540, 540);
    picIcon->setAutoSize(true);
    picIcon->setPicture(LoadPicture(IconPicture));
    picIcon->setScale(0, 0, 1, 1);
    picIcon->setAccessibleName(QStringLiteral("Scribalon icon"));

    for (const LabelDesign &d : labelDesigns) {
        auto *label = new Label(this, QString::fromLatin1(d.name), d.text);
        place(label, d.left, d.top, d.width, d.height);
        label->setFont(designFont(QString::fromLatin1(d.family), d.points));
        if (d.foreColor != NoColor)
            label->setForeColor(d.foreColor);
        if (d.centred)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        this->*d.control = label;
    }

    for (const LineDesign &d : lineDesigns)
        Line1[d.index] = new Line(this, QStringLiteral("Line1(%1)").arg(d.index), d.x1, d.y1, d.x2,
                                  d.y2, d.color, d.widthPixels);

    for (const ButtonDesign &d : buttonDesigns) {
        auto *button =
            new CommandButton(this, QString::fromLatin1(d.name), QString::fromLatin1(d.caption));
        place(button, d.left, d.top, d.width, d.height);
        button->setAccessibleName(withoutAccessKey(d.caption));
        this->*d.control = button;
    }
    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);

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
    lblVersion->setText(
        QStringLiteral("Version %1.%2.%3").arg(appMajor()).arg(appMinor()).arg(appRevision()));
    lblTitle->setText(appTitle());
    lblCopyright->setText(copyrightNotice);
    setKeyPreview(true);
}

void frmAbout::picIcon_MouseMove(int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Button);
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
    if (!Module1::IconHitX || !Module1::IconHitXY)
        return;
    const QString code = QString::fromLatin1(CreditsCode);
    // Key codes of letter keys are the codes of their capital letters.
    const bool codeLetter = KeyCode >= 'A' && KeyCode <= 'Z' && code.contains(QChar(KeyCode));
    if (codeLetter)
        KeySequence += QChar(KeyCode);
    else
        KeySequence.clear();
    if (KeySequence.size() > 3)
        KeySequence = KeySequence.right(3);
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
