// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMarquee.h"

#include "about/programflags.h"
#include "editor/glyphs.h"
#include "platform/forms/colors.h"
#include "platform/forms/design.h"
#include "platform/forms/fonts.h"
#include "platform/forms/screentwips.h"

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

// Scrolling: every tick the text moves this far left.
constexpr int TickMs = 25;
constexpr float StepTwips = 25;

// The design, in the order the controls are built. The credits label lives
// in the strip's inner area, which clips it; its place is relative to it.
const PlaceDesign stripDesign = {.name = "Picture1", .place = {0, 45, 4230, 300}};
constexpr float LabelLeft = 435, LabelTop = -15;
// The row of glyphs between the strip and the Close button, spelling
// "SCRIBA", the scribe.
const ImageDesign imageDesigns[6] = {
    {.name = "Image1", .place = {135, 495, 480, 480}, .picture = ":/glyphs/imgS.bmp"},
    {.name = "Image2", .place = {675, 450, 480, 480}, .picture = ":/glyphs/imgC.bmp"},
    {.name = "Image3", .place = {1350, 450, 480, 480}, .picture = ":/glyphs/imgR.bmp"},
    {.name = "Image4", .place = {2325, 435, 480, 480}, .picture = ":/glyphs/imgI.bmp"},
    {.name = "Image5", .place = {2880, 390, 480, 480}, .picture = ":/glyphs/ImgB.bmp"},
    {.name = "Image6", .place = {3585, 405, 480, 480}, .picture = ":/glyphs/imgA.bmp"},
};
constexpr char ImageWord[] = "SCRIBA";
// Built after the glyphs, so that it lies over the two it overlaps.
const ButtonDesign exitDesign = {.name = "cmdMarqueeExit",
                                 .place = {1635, 870, 1155, 390},
                                 .caption = QStringLiteral("Close"),
                                 .graphical = true};

} // namespace

frmMarquee::frmMarquee()
    : Form(formName, ClientWidth, ClientHeight, BorderStyle::FixedDialog), m_label1Left(LabelLeft)
{
    setCaption(QStringLiteral("Credits"));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setBackColor(WindowBackColor);
    setupStrip();
    setupGlyphs();
    setupButton();
    setupTimer();
}

void frmMarquee::setupStrip()
{
    Picture1 = new PictureBox(this, QString::fromLatin1(stripDesign.name), StripColor);
    place(Picture1, stripDesign);
    Picture1->setScaleTwips();
    Picture1->setAccessibleName(QStringLiteral("Credits"));
    Label1 = new Label(Picture1->innerArea(), QStringLiteral("Label1"), creditsText);
    Label1->setWordWrap(false);
    Label1->setBackColor(StripColor);
    Label1->setFont(designFont(QStringLiteral("Comic Sans MS"), 9.75));
    Label1->adjustSize(); // one line, as wide as the text
    setLabel1Left(LabelLeft);
}

void frmMarquee::setupGlyphs()
{
    for (size_t i = 0; i < Image.size(); ++i) {
        Image[i] = build(this, imageDesigns[i]);
        // Named by their glyphs, so that a screen reader spells the word too.
        Image[i]->setAccessibleName(editor::glyphName(editor::GlyphForCharacter(ImageWord[i])));
    }
}

void frmMarquee::setupButton()
{
    cmdMarqueeExit = build(this, exitDesign);
    cmdMarqueeExit->setFocus();
    cmdMarqueeExit->Click = [this] { cmdMarqueeExit_Click(); };
}

void frmMarquee::setupTimer()
{
    Timer1 = new Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(TickMs);
    Timer1->Tick = [this] { Timer1_Timer(); };
    // The timer stops with the window: the object itself goes only once the
    // event loop has control again, and it must not tick meanwhile.
    connect(this, &Form::hiddenOrUnloaded, Timer1, [this] {
        if (Forms::Loaded<frmMarquee>() != this)
            Timer1->stop();
    });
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
