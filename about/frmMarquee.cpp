// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMarquee.h"

#include "about/module1.h"
#include "editor/glyphs.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <cstdint>

using namespace platform;

const QString frmMarquee::creditsText =
    QStringLiteral("Scribalon proudly presents the people and projects behind it:     "
                   "George Douros, author of the Aegyptus hieroglyph font     "
                   "The Qt Project     "
                   "OpenPrinting CUPS     "
                   "The Debian Project     "
                   "Craig Rozynski, Comic Neue     "
                   "Thank you all for your gifts!");

namespace
{

constexpr float ClientWidth = 4245, ClientHeight = 1290;
constexpr std::uint32_t WindowBackColor = 0x00E0E0E0;
constexpr std::uint32_t StripColor = 0x0000C000; // green

// The strip and the credits label inside it.
constexpr float StripLeft = 0, StripTop = 45, StripWidth = 4230, StripHeight = 300;
constexpr float LabelLeft = 435, LabelTop = -15;

// Scrolling: every tick the text moves this far left.
constexpr int TickMs = 25;
constexpr float StepTwips = 25;

// The row of glyphs between the strip and the Close button, spelling
// "SCRIBA", the scribe. Places in twips, each 480 x 480.
struct ImageDesign {
    const char *name;
    float left, top;
    const char *picture;
};

const ImageDesign imageDesigns[6] = {
    {"Image1", 135, 495, ":/glyphs/imgS.bmp"},  {"Image2", 675, 450, ":/glyphs/imgC.bmp"},
    {"Image3", 1350, 450, ":/glyphs/imgR.bmp"}, {"Image4", 2325, 435, ":/glyphs/imgI.bmp"},
    {"Image5", 2880, 390, ":/glyphs/ImgB.bmp"}, {"Image6", 3585, 405, ":/glyphs/imgA.bmp"},
};
constexpr float ImageSize = 480;
constexpr char ImageWord[] = "SCRIBA";

constexpr float ExitLeft = 1635, ExitTop = 870, ExitWidth = 1155, ExitHeight = 390;

} // namespace

frmMarquee::frmMarquee()
    : Form(formName, ClientWidth, ClientHeight, BorderStyle::FixedDialog), m_label1Left(LabelLeft)
{
    setCaption(QStringLiteral("Credits"));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setBackColor(WindowBackColor);

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), StripColor);
    place(Picture1, StripLeft, StripTop, StripWidth, StripHeight);
    Picture1->setScaleTwips();
    Picture1->setAccessibleName(QStringLiteral("Credits"));
    // The label lives in the strip's inner area, which clips it.
    Label1 = new Label(Picture1->innerArea(), QStringLiteral("Label1"), creditsText);
    Label1->setWordWrap(false);
    Label1->setBackColor(StripColor);
    Label1->setFont(designFont(QStringLiteral("Comic Sans MS"), 9.75));
    Label1->adjustSize(); // one line, as wide as the text
    setLabel1Left(LabelLeft);

    for (size_t i = 0; i < Image.size(); ++i) {
        const ImageDesign &d = imageDesigns[i];
        auto *image = new ImageBox(this, QString::fromLatin1(d.name));
        place(image, d.left, d.top, ImageSize, ImageSize);
        image->setPicture(LoadPicture(QString::fromLatin1(d.picture)));
        // Named by their glyphs, so that a screen reader spells the word too.
        image->setAccessibleName(editor::glyphName(editor::GlyphForCharacter(ImageWord[i])));
        Image[i] = image;
    }

    // Built after the glyphs, so that it lies over the two it overlaps.
    cmdMarqueeExit =
        new CommandButton(this, QStringLiteral("cmdMarqueeExit"), QStringLiteral("Close"), true);
    place(cmdMarqueeExit, ExitLeft, ExitTop, ExitWidth, ExitHeight);
    cmdMarqueeExit->setAccessibleName(cmdMarqueeExit->text());
    cmdMarqueeExit->setFocus();

    Timer1 = new Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(TickMs);

    Timer1->Tick = [this] { Timer1_Timer(); };
    // The timer stops with the window: the object itself goes only once the
    // event loop has control again, and it must not tick meanwhile.
    connect(this, &Form::hiddenOrUnloaded, Timer1, [this] {
        if (Forms::Loaded<frmMarquee>() != this)
            Timer1->stop();
    });
    cmdMarqueeExit->Click = [this] { cmdMarqueeExit_Click(); };
}

QStringList frmMarquee::resourceFiles()
{
    QStringList files;
    for (const ImageDesign &d : imageDesigns)
        files << QString::fromLatin1(d.picture);
    return files;
}

void frmMarquee::setLabel1Left(float twips)
{
    m_label1Left = twips;
    Label1->move(pixelsX(m_label1Left), pixelsY(LabelTop));
}

float frmMarquee::Label1Width() const
{
    return twipsX(Label1->width());
}

void frmMarquee::Form_Load()
{
    Module1::IconHitX = false;
    Module1::IconHitXY = false;
    CentreOnScreen(*this);
    Timer1->start();
}

void frmMarquee::Timer1_Timer()
{
    setLabel1Left(m_label1Left - StepTwips);
    // Once the whole text lies left of the strip, it enters again at the
    // right.
    if (m_label1Left < -Label1Width())
        setLabel1Left(twipsX(Picture1->width()));
}

void frmMarquee::cmdMarqueeExit_Click()
{
    Unload();
}
